# Shared by the scripts in this folder: installs Debian packages that are missing.
# shellcheck shell=bash

# Packages the build needs, the tests, and the program at run time.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev)
TEST_PACKAGES=(googletest libgtest-dev libbenchmark-dev clang-format clang libclang-rt-14-dev xvfb xauth
    desktop-file-utils dpkg-dev file dbus-daemon)
RUN_PACKAGES=(qt6-qpa-plugins fonts-dejavu-core fonts-noto-cjk)

ensure_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends \
        "${missing[@]}"
}

project_root() {
    cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd
}
