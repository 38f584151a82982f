// Writes the stored picture entry for a bitmap file: the graphic class name "TBitmap" as a
// length byte and 7 characters, the file's length as 4 bytes little-endian, then the file.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_picture_entry BITMAP_FILE ENTRY_FILE\n");
        // Usage errors exit with 2; read and write errors exit with 1.
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<char> file{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
    // A missing file and an empty one are refused alike, so no entry is ever written with a zero
    // length.
    if (!in.is_open() || file.empty()) {
        std::fprintf(stderr, "make_picture_entry: cannot read %s\n", argv[1]);
        return 1;
    }
    // The length is written low byte first: 70000 bytes, which is 0x11170, is written as 0x70,
    // 0x11, 0x01, 0x00.
    const auto length = static_cast<std::uint32_t>(file.size());
    // The leading 7 is the length of the class name that follows it.
    const char header[12] = {7,
                             'T',
                             'B',
                             'i',
                             't',
                             'm',
                             'a',
                             'p',
                             static_cast<char>(length & 0xFF),
                             static_cast<char>((length >> 8) & 0xFF),
                             static_cast<char>((length >> 16) & 0xFF),
                             static_cast<char>((length >> 24) & 0xFF)};
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(header, sizeof header);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    // Checking the stream's state after both writes catches a failed open as well as a failed
    // write.
    if (!out) {
        std::fprintf(stderr, "make_picture_entry: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
