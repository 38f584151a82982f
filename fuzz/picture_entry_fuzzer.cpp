// libFuzzer target: any bytes at all, read as a stored picture entry, are either refused with
// an EGraphicsError or give a bitmap whose every row can be read.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/graphics/bitmap_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto bitmap = ReadPictureEntry(std::span(data, size));
        unsigned sum = 0;
        for (int y = 0; y < bitmap->Height(); ++y)
            for (int i = 0; i < bitmap->BytesPerLine(); ++i)
                sum += bitmap->ScanLine(y)[i];
        asm volatile("" : : "r"(sum));  // the reads must happen
    } catch (const EGraphicsError&) {
    }
    return 0;
}
