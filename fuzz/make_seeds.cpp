// Writes the fuzzer's seed corpus: the stored picture entry made from a bitmap file, and
// variants of it that stop at or change each field the reader checks.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& d, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i)
        d[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

bool Write(const std::string& folder, const std::string& name, const Bytes& bytes) {
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_seeds BITMAP_FILE FOLDER\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (file.size() < 54) {
        std::fprintf(stderr, "make_seeds: cannot read %s\n", argv[1]);
        return 1;
    }
    // A small picture keeps the fuzzer fast: the top-left 5 x 3 pixels of the photo, as a
    // file of its own, plus the whole stored entry.
    Bytes small(54 + 3 * 16);
    std::copy(file.begin(), file.begin() + 54, small.begin());
    Put32(small, 2, static_cast<std::uint32_t>(small.size()));
    Put32(small, 18, 5);
    Put32(small, 22, 3);
    Put32(small, 34, 48);
    for (std::size_t row = 0; row < 3; ++row)
        std::copy_n(file.begin() + 54 + static_cast<std::ptrdiff_t>((303 + row) * 772), 15,
                    small.begin() + 54 + static_cast<std::ptrdiff_t>(row * 16));

    const auto entry = [](const Bytes& bitmap) {
        Bytes e = {7, 'T', 'B', 'i', 't', 'm', 'a', 'p', 0, 0, 0, 0};
        Put32(e, 8, static_cast<std::uint32_t>(bitmap.size()));
        e.insert(e.end(), bitmap.begin(), bitmap.end());
        return e;
    };
    const std::string folder = argv[2];
    bool ok = Write(folder, "photo", entry(file)) && Write(folder, "small", entry(small));
    const Bytes base = entry(small);
    for (std::size_t cut : {0u, 1u, 8u, 11u, 12u, 13u, 26u, 40u, 65u, 66u, 80u})
        ok = ok && Write(folder, "cut-" + std::to_string(cut),
                         Bytes(base.begin(), base.begin() + static_cast<std::ptrdiff_t>(cut)));
    // One field changed at a time: type, sizes, header size, width, height, planes, bits,
    // compression, image size, pixel offset.
    const std::pair<std::size_t, std::uint32_t> fields[] = {
        {12, 0x4142}, {14, 1}, {26, 108}, {30, 0}, {30, 0x7FFFFFFF}, {34, 0xFFFFFFFD},
        {38, 2},      {40, 8}, {42, 1},   {46, 7}, {22, 60}};
    int n = 0;
    for (auto [at, value] : fields) {
        Bytes changed = base;
        Put32(changed, at, value);
        ok = ok && Write(folder, "field-" + std::to_string(n++), changed);
    }
    if (!ok) {
        std::fprintf(stderr, "make_seeds: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
