#pragma once

#include <cstdint>

// A colour value: red in the lowest byte, then green, then blue; the top byte is 0 for
// every colour this program uses.
using TColor = std::uint32_t;

constexpr TColor RGBToColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return TColor{red} | (TColor{green} << 8) | (TColor{blue} << 16);
}
constexpr std::uint8_t RedOf(TColor color) {
    return static_cast<std::uint8_t>(color);
}
constexpr std::uint8_t GreenOf(TColor color) {
    return static_cast<std::uint8_t>(color >> 8);
}
constexpr std::uint8_t BlueOf(TColor color) {
    return static_cast<std::uint8_t>(color >> 16);
}

constexpr TColor clBlack = RGBToColor(0, 0, 0);
constexpr TColor clWhite = RGBToColor(255, 255, 255);
// What a read outside the bitmap gives.
constexpr TColor clInvalid = 0xFFFFFFFFu;

// One pixel of the 24-bit form, in the byte order the row storage keeps: blue, green, red.
struct TRGBTriple {
    std::uint8_t Blue;
    std::uint8_t Green;
    std::uint8_t Red;
    friend bool operator==(const TRGBTriple&, const TRGBTriple&) = default;
};
static_assert(sizeof(TRGBTriple) == 3 && alignof(TRGBTriple) == 1);

// One entry of a palette or of a bitmap's colour table.
struct TPaletteEntry {
    std::uint8_t Red;
    std::uint8_t Green;
    std::uint8_t Blue;
    friend bool operator==(const TPaletteEntry&, const TPaletteEntry&) = default;
};

constexpr TColor ColorOf(TPaletteEntry entry) {
    return RGBToColor(entry.Red, entry.Green, entry.Blue);
}
