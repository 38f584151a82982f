#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "palette.h"

// Finds the palette entry nearest to a colour: the smallest squared distance in red, green
// and blue, ties going to the lowest index. The answer is exact; a lookup costs two table
// reads instead of a scan of 256 entries.
//
// The colour cube is cut into 4 x 4 x 4 cells. A cell that only one entry can be nearest to
// anywhere inside it stores that entry; any other cell points to a block of 64 answers, one
// per colour in the cell, worked out when the matcher is built.
class TNearestColor {
  public:
    explicit TNearestColor(const TPalette& palette);

    std::uint8_t Find(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const noexcept {
        const std::uint32_t cell =
            cells_[(std::size_t{red} >> 2 << 12) | (std::size_t{green} >> 2 << 6) |
                   (std::size_t{blue} >> 2)];
        const std::uint32_t inCell = ((red & 3u) << 4) | ((green & 3u) << 2) | (blue & 3u);
        return answers_[(cell & kOffsetMask) + (inCell & (cell >> kMaskShift))];
    }

    // Maps `count` blue-green-red pixels to palette indices.
    void MapPixels(const std::uint8_t* bgr, std::uint8_t* indices, int count) const noexcept;

    // The matcher of the halftone palette, built once on first use.
    static const TNearestColor& Halftone();

  private:
    static constexpr std::uint32_t kOffsetMask = 0x00FFFFFFu;
    static constexpr int kMaskShift = 24;

    void Build(const TPalette& palette, const std::uint8_t* candidates, int count, int red,
               int green, int blue, int size);
    void FillUniform(int red, int green, int blue, int size, std::uint8_t index);

    // Per cell: offset into answers_ (low 24 bits) and the mask for the in-cell position
    // (top 8 bits: 0 where the whole cell has one answer, 63 where it has a block).
    std::vector<std::uint32_t> cells_;
    // answers_[i] == i for i < 256, so a uniform cell's offset is its answer; blocks follow.
    std::vector<std::uint8_t> answers_;
};
