#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "halftone_kernel.h"
#include "palette.h"

// Finds the palette entry nearest to a colour: the smallest squared distance in red, green
// and blue, ties going to the lowest index. The answer is exact; a lookup costs a few table
// reads instead of a scan of 256 entries.
//
// The colour cube is cut into 4 x 4 x 4 cells. A cell that only one entry can be nearest to
// anywhere inside it stores that entry; any other cell points to a block of 64 answers, one
// per colour in the cell. A cell is worked out the first time one of its colours is looked
// up, from the entries that can be nearest in its region of 16 x 16 x 16 colours, which are
// found once for the region; so a picture pays only for the part of the cube it uses. That
// makes lookups change the tables: one matcher serves one thread.
class TNearestColor {
  public:
    explicit TNearestColor(const TPalette& palette);
    TNearestColor(const TNearestColor&) = delete;
    TNearestColor& operator=(const TNearestColor&) = delete;

    std::uint8_t Find(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const {
        const std::uint32_t code = kCode[0][red] | kCode[1][green] | kCode[2][blue];
        std::uint32_t entry = cells_.get()[code >> 6];
        if (entry == kUnresolved) [[unlikely]]
            entry = Resolve(code >> 6);
        return answers_[(entry & kOffsetMask) + (code & (entry >> kMaskShift) & 63u)];
    }

    // Maps `count` blue-green-red pixels to palette indices: for the halftone palette by one of
    // the vector kernels where the processor runs one (the same answers, no tables), else
    // through the tables.
    void MapPixels(const std::uint8_t* bgr, std::uint8_t* indices, int count) const;

    // Works out every cell now rather than on first use.
    void ResolveAll() const;

    // The matcher of the halftone palette, made once on first use.
    static const TNearestColor& Halftone();

  private:
    static constexpr std::uint32_t kOffsetMask = 0x00FFFFFFu;
    static constexpr int kMaskShift = 24;
    // A cell not yet worked out is 0, so the table starts as untouched zeroed memory; a
    // worked-out cell has its top bit set, which the mask for the position in it ignores.
    static constexpr std::uint32_t kUnresolved = 0;
    static constexpr std::uint32_t kResolved = 0x80000000u;
    static constexpr std::uint32_t kBlock = 63u << kMaskShift;

    // A colour's place in the tables: the region (the top 4 bits of red, green and blue),
    // then the cell in the region (the next 2 bits of each), then the colour in the cell (the
    // last 2), so that a region's 64 cells lie side by side. One table a channel.
    static constexpr std::array<std::array<std::uint32_t, 256>, 3> kCode = [] {
        std::array<std::array<std::uint32_t, 256>, 3> code{};
        for (std::uint32_t channel = 0; channel < 3; ++channel) {
            const std::uint32_t shift = 2 - channel;  // red highest in each group
            for (std::uint32_t c = 0; c < 256; ++c)
                code[channel][c] = (c >> 4) << (12 + 4 * shift) |
                                   ((c >> 2) & 3u) << (6 + 2 * shift) | (c & 3u) << (2 * shift);
        }
        return code;
    }();

    // Zeroed storage from calloc: pages no lookup reaches are never touched.
    struct TFree {
        void operator()(void* p) const { std::free(p); }
    };

    // Candidates in index order, their channels side by side so that loops over them
    // vectorise; a view into storage of kMaxCandidates entries a channel.
    static constexpr std::size_t kMaxCandidates = 256;
    struct TCandidates {
        std::int32_t* red;
        std::int32_t* green;
        std::int32_t* blue;
        std::int32_t* index;
        int count;
    };
    struct TCandidateStore {
        std::array<std::int32_t, 4 * kMaxCandidates> channels;
        TCandidates View() {
            return {channels.data(), channels.data() + kMaxCandidates,
                    channels.data() + 2 * kMaxCandidates, channels.data() + 3 * kMaxCandidates, 0};
        }
    };
    // Where a region's candidates lie in regionPool_ (4 channels of `count` each); count 0
    // until they are found.
    struct TRegion {
        std::uint32_t start;
        std::uint32_t count;
    };

    std::uint32_t Resolve(std::size_t cell) const;
    static void Prune(const TCandidates& from, int red, int green, int blue, int size,
                      TCandidates& kept);
    std::uint32_t SolveCell(const TCandidates& candidates, int red, int green, int blue) const;

    TCandidateStore distinctStore_;
    TCandidates distinct_{};
    std::unique_ptr<TRegion[], TFree> regions_;
    mutable std::vector<std::int32_t> regionPool_;
    // Per cell: an offset into answers_ (low 24 bits) and the mask for the position in the
    // cell (top 8 bits, beside kResolved): 0 where the whole cell has one answer, 63 where it
    // has a block.
    std::unique_ptr<std::uint32_t[], TFree> cells_;
    // answers_[i] == i for i < 256, so a one-answer cell's offset is its answer; blocks follow.
    mutable std::vector<std::uint8_t> answers_;
    // Maps whole rows where the palette is the halftone one and the processor runs a kernel.
    THalftoneKernel kernel_ = nullptr;
};
