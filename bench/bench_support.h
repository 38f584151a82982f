#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/bitmap_file.h"

// The stored photograph, read from the resources folder.
inline const TBitmap& Photo() {
    static const std::unique_ptr<TBitmap> photo = [] {
        std::ifstream in(PIXEL_ACCESS_PHOTO, std::ios::binary);
        const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in),
                                             std::istreambuf_iterator<char>()};
        return ReadBitmapFile(file);
    }();
    return *photo;
}

// A 3840 x 2160 picture in which nearly every pixel has a colour of its own: a smooth
// gradient with noise on top, so colours spread over the whole cube and neighbours differ.
inline const TBitmap& FourK() {
    static const std::unique_ptr<TBitmap> picture = [] {
        auto bitmap = std::make_unique<TBitmap>(3840, 2160);
        std::uint32_t state = 2463534242u;
        for (int y = 0; y < 2160; ++y) {
            std::uint8_t* row = bitmap->ScanLine(y);
            for (int x = 0; x < 3840; ++x) {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                row[3 * x] = static_cast<std::uint8_t>(x * 255 / 3839 + (state & 31));
                row[3 * x + 1] = static_cast<std::uint8_t>(y * 255 / 2159 + ((state >> 8) & 31));
                row[3 * x + 2] = static_cast<std::uint8_t>(state >> 16);
            }
        }
        return bitmap;
    }();
    return *picture;
}

inline const TBitmap& Picture(int which) {
    return which == 0 ? Photo() : FourK();
}
