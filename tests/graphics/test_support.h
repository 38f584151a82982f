/*
 * Helpers shared by the graphics tests: reading a whole file into bytes, and a brute-force
 * nearest-entry search that the faster matchers are held against.
 */
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/graphics/palette.h"

inline std::vector<std::uint8_t> ReadFileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector, not an error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The reference answer: a plain scan of every entry, first smallest distance wins.
inline std::uint8_t BruteForceNearest(const TPalette& palette, int r, int g, int b) {
    int best = 0;
    // -1 means no entry has been seen yet. The largest squared distance, 3 × 255² = 195075, fits
    // easily in a long.
    long bestDistance = -1;
    for (int i = 0; i < 256; ++i) {
        const auto& e = palette[static_cast<std::size_t>(i)];
        const long d = long{e.Red - r} * (e.Red - r) + long{e.Green - g} * (e.Green - g) +
                       long{e.Blue - b} * (e.Blue - b);
        // The strict < keeps the first entry of equal distance, so a tie goes to the lowest index.
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<std::uint8_t>(best);
}
