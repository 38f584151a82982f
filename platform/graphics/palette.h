#pragma once

#include <array>
#include <cstddef>

#include "color.h"

// The 256-entry colour table of the 8-bit form.
using TPalette = std::array<TPaletteEntry, 256>;

// The stock default palette: the 20 static colours of the system.
inline constexpr std::array<TPaletteEntry, 20> kDefaultPalette = {{
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
}};

namespace detail {
constexpr TPalette MakeHalftonePalette() {
    TPalette palette{};
    std::size_t i = 0;
    for (std::size_t k = 0; k < 10; ++k)
        palette[i++] = kDefaultPalette[k];
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                palette[i++] = {static_cast<std::uint8_t>(51 * r),
                                static_cast<std::uint8_t>(51 * g),
                                static_cast<std::uint8_t>(51 * b)};
    // Greys at round(255 * k / 21), k = 1 .. 20, in integer arithmetic.
    for (int k = 1; k <= 20; ++k) {
        const auto level = static_cast<std::uint8_t>((2 * 255 * k + 21) / 42);
        palette[i++] = {level, level, level};
    }
    for (std::size_t k = 10; k < 20; ++k)
        palette[i++] = kDefaultPalette[k];
    return palette;
}
}  // namespace detail

// The halftone palette of the 8-bit form, always the same: the default palette's first ten
// entries, a 6 x 6 x 6 colour cube (index 10 + 36 r + 6 g + b), 20 greys, then the default
// palette's last ten entries, so every default colour survives the 8-bit form exactly.
inline constexpr TPalette kHalftonePalette = detail::MakeHalftonePalette();
