#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs is there, then
# builds the Debian package and checks what it holds and depends on.
#   check_install.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
expected=(bin/pixel-access share/applications/pixel-access.desktop)
for size in 16 24 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/pixel-access.png")
done
for file in "${expected[@]}"; do
    [ -f "$work/prefix/$file" ] || { echo "missing after install: $file"; exit 1; }
done
[ -x "$work/prefix/bin/pixel-access" ] || { echo "bin/pixel-access is not executable"; exit 1; }
desktop-file-validate "$work/prefix/share/applications/pixel-access.desktop"
grep -q '^Name\[zh_TW\]=像素存取$' "$work/prefix/share/applications/pixel-access.desktop"

(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(find "$work/package" -maxdepth 1 -name 'pixel-access_*.deb' | head -n 1)
[ -n "$deb" ] || { echo "no package was built"; exit 1; }
listing=$(dpkg -c "$deb")
for file in "${expected[@]}"; do
    grep -q "\./usr/$file\$" <<<"$listing" || { echo "missing from the package: $file"; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 fonts-noto-cjk qt6-qpa-plugins; do
    grep -q "$needed" <<<"$depends" || { echo "the package does not depend on $needed: $depends"; exit 1; }
done
echo "install and package hold ${#expected[@]} files; Depends: $depends"
