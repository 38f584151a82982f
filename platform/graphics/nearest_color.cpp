#include "nearest_color.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace {

constexpr int kCellSize = 4;

int Squared(int v) {
    return v * v;
}

int Distance(const TPaletteEntry& e, int red, int green, int blue) {
    return Squared(e.Red - red) + Squared(e.Green - green) + Squared(e.Blue - blue);
}

// Distance from a channel value to the nearest and farthest point of [lo, lo + size - 1].
int AxisMin(int c, int lo, int size) {
    const int hi = lo + size - 1;
    return c < lo ? lo - c : (c > hi ? c - hi : 0);
}
int AxisMax(int c, int lo, int size) {
    return std::max(c - lo, lo + size - 1 - c);
}

int MinDistance(const TPaletteEntry& e, int red, int green, int blue, int size) {
    return Squared(AxisMin(e.Red, red, size)) + Squared(AxisMin(e.Green, green, size)) +
           Squared(AxisMin(e.Blue, blue, size));
}
int MaxDistance(const TPaletteEntry& e, int red, int green, int blue, int size) {
    return Squared(AxisMax(e.Red, red, size)) + Squared(AxisMax(e.Green, green, size)) +
           Squared(AxisMax(e.Blue, blue, size));
}

}  // namespace

TNearestColor::TNearestColor(const TPalette& palette)
    : cells_(std::size_t{1} << 18), answers_(256) {
    std::iota(answers_.begin(), answers_.end(), std::uint8_t{0});
    // A repeated colour never wins over its first entry, so only first entries compete.
    std::array<std::uint8_t, 256> distinct{};
    int count = 0;
    for (std::size_t i = 0; i < 256; ++i)
        if (std::find(palette.begin(), palette.begin() + static_cast<std::ptrdiff_t>(i),
                      palette[i]) == palette.begin() + static_cast<std::ptrdiff_t>(i))
            distinct[static_cast<std::size_t>(count++)] = static_cast<std::uint8_t>(i);
    Build(palette, distinct.data(), count, 0, 0, 0, 256);
}

// Keeps only the candidates that can be nearest somewhere in the box: an entry whose nearest
// point of the box is farther than another entry's farthest point never wins there. Ties
// survive the pruning, and candidates stay in index order, so the lowest index wins them.
void TNearestColor::Build(const TPalette& palette, const std::uint8_t* candidates, int count,
                          int red, int green, int blue, int size) {
    int bound = 1 << 30;
    for (int i = 0; i < count; ++i)
        bound = std::min(bound, MaxDistance(palette[candidates[i]], red, green, blue, size));
    std::array<std::uint8_t, 256> kept{};
    int keptCount = 0;
    for (int i = 0; i < count; ++i)
        if (MinDistance(palette[candidates[i]], red, green, blue, size) <= bound)
            kept[static_cast<std::size_t>(keptCount++)] = candidates[i];

    if (keptCount == 1) {
        FillUniform(red, green, blue, size, kept[0]);
        return;
    }
    if (size > kCellSize) {
        const int half = size / 2;
        for (int dr = 0; dr < 2; ++dr)
            for (int dg = 0; dg < 2; ++dg)
                for (int db = 0; db < 2; ++db)
                    Build(palette, kept.data(), keptCount, red + dr * half, green + dg * half,
                          blue + db * half, half);
        return;
    }

    std::array<std::uint8_t, 64> block{};
    for (int r = 0; r < kCellSize; ++r)
        for (int g = 0; g < kCellSize; ++g)
            for (int b = 0; b < kCellSize; ++b) {
                std::uint8_t best = kept[0];
                int bestDistance = Distance(palette[best], red + r, green + g, blue + b);
                for (int i = 1; i < keptCount; ++i) {
                    const std::uint8_t index = kept[static_cast<std::size_t>(i)];
                    const int d = Distance(palette[index], red + r, green + g, blue + b);
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = index;
                    }
                }
                block[static_cast<std::size_t>((r << 4) | (g << 2) | b)] = best;
            }
    if (std::all_of(block.begin(), block.end(), [&](std::uint8_t a) { return a == block[0]; })) {
        FillUniform(red, green, blue, size, block[0]);
        return;
    }
    const auto offset = static_cast<std::uint32_t>(answers_.size());
    answers_.insert(answers_.end(), block.begin(), block.end());
    cells_[(std::size_t(red) >> 2 << 12) | (std::size_t(green) >> 2 << 6) |
           (std::size_t(blue) >> 2)] = offset | (63u << kMaskShift);
}

void TNearestColor::FillUniform(int red, int green, int blue, int size, std::uint8_t index) {
    const int cells = size / kCellSize;
    for (int r = 0; r < cells; ++r)
        for (int g = 0; g < cells; ++g) {
            const std::size_t row = (std::size_t(red / kCellSize + r) << 12) |
                                    (std::size_t(green / kCellSize + g) << 6) |
                                    std::size_t(blue / kCellSize);
            std::fill_n(cells_.begin() + static_cast<std::ptrdiff_t>(row), cells, index);
        }
}

void TNearestColor::MapPixels(const std::uint8_t* bgr, std::uint8_t* indices,
                              int count) const noexcept {
    for (int x = 0; x < count; ++x, bgr += 3)
        indices[x] = Find(bgr[2], bgr[1], bgr[0]);
}

const TNearestColor& TNearestColor::Halftone() {
    static const TNearestColor matcher(kHalftonePalette);
    return matcher;
}
