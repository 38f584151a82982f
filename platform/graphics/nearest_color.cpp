#include "nearest_color.h"

#include <algorithm>
#include <new>
#include <numeric>

namespace {

constexpr std::size_t kRegions = std::size_t{1} << 12;
constexpr std::size_t kCells = std::size_t{1} << 18;
constexpr int kCellSize = 4;
constexpr int kRegionSize = 16;

// Squared distance along one axis from c to the nearest and to the farthest point of
// [lo, hi], written without branches so the loops over candidates vectorise.
int NearestSquared(int c, int lo, int hi) {
    const int d = std::max(std::max(lo - c, c - hi), 0);
    return d * d;
}
int FarthestSquared(int c, int lo, int hi) {
    const int d = std::max(c - lo, hi - c);
    return d * d;
}

}  // namespace

TNearestColor::TNearestColor(const TPalette& palette)
    : regions_(static_cast<TRegion*>(std::calloc(kRegions, sizeof(TRegion)))),
      cells_(static_cast<std::uint32_t*>(std::calloc(kCells, sizeof(std::uint32_t)))) {
    if (!regions_ || !cells_)
        throw std::bad_alloc();
    distinct_ = distinctStore_.View();
    // Room for every block there could be; only the pages that blocks fill are ever touched.
    answers_.reserve(256 + 64 * kCells);
    regionPool_.reserve(4 * kMaxCandidates * kRegions);
    answers_.resize(256);
    std::iota(answers_.begin(), answers_.end(), std::uint8_t{0});
    if (palette == kHalftonePalette)
        kernel_ = FastestHalftoneKernel();
    // A repeated colour never wins over its first entry, so only first entries compete.
    for (std::size_t i = 0; i < 256; ++i) {
        const auto first = std::find(palette.begin(), palette.end(), palette[i]);
        if (first != palette.begin() + static_cast<std::ptrdiff_t>(i))
            continue;
        const int at = distinct_.count++;
        distinct_.red[at] = palette[i].Red;
        distinct_.green[at] = palette[i].Green;
        distinct_.blue[at] = palette[i].Blue;
        distinct_.index[at] = static_cast<std::int32_t>(i);
    }
}

std::uint32_t TNearestColor::Resolve(std::size_t cell) const {
    const std::size_t regionIndex = cell >> 6;
    const int red = static_cast<int>((regionIndex >> 8) & 15) * kRegionSize;
    const int green = static_cast<int>((regionIndex >> 4) & 15) * kRegionSize;
    const int blue = static_cast<int>(regionIndex & 15) * kRegionSize;
    TRegion& region = regions_[regionIndex];
    TCandidateStore store;
    TCandidates kept = store.View();
    if (region.count == 0) {
        Prune(distinct_, red, green, blue, kRegionSize, kept);
        const auto n = static_cast<std::size_t>(kept.count);
        region.start = static_cast<std::uint32_t>(regionPool_.size());
        for (const std::int32_t* channel : {kept.red, kept.green, kept.blue, kept.index})
            regionPool_.insert(regionPool_.end(), channel, channel + n);
        // Only now: should an insert above run out of memory, the region is found again.
        region.count = static_cast<std::uint32_t>(n);
    }
    std::int32_t* pool = regionPool_.data() + region.start;
    const TCandidates candidates = {pool, pool + region.count, pool + 2 * region.count,
                                    pool + 3 * region.count, static_cast<int>(region.count)};
    const int cellRed = red + static_cast<int>((cell >> 4) & 3) * kCellSize;
    const int cellGreen = green + static_cast<int>((cell >> 2) & 3) * kCellSize;
    const int cellBlue = blue + static_cast<int>(cell & 3) * kCellSize;
    Prune(candidates, cellRed, cellGreen, cellBlue, kCellSize, kept);
    const std::uint32_t entry = kept.count == 1 ? static_cast<std::uint32_t>(kept.index[0])
                                                : SolveCell(kept, cellRed, cellGreen, cellBlue);
    cells_[cell] = entry | kResolved;
    return cells_[cell];
}

void TNearestColor::ResolveAll() const {
    for (std::size_t cell = 0; cell < kCells; ++cell)
        if (cells_[cell] == kUnresolved)
            Resolve(cell);
}

// Keeps the candidates that can be nearest somewhere in the box: an entry whose nearest point
// of the box is farther than another entry's farthest point never wins there. Ties survive,
// and candidates stay in index order, so the lowest index wins them.
void TNearestColor::Prune(const TCandidates& from, int red, int green, int blue, int size,
                          TCandidates& kept) {
    std::array<int, kMaxCandidates> nearest;
    int bound = 1 << 30;
    const int top = size - 1;
    for (int i = 0; i < from.count; ++i) {
        nearest[static_cast<std::size_t>(i)] = NearestSquared(from.red[i], red, red + top) +
                                               NearestSquared(from.green[i], green, green + top) +
                                               NearestSquared(from.blue[i], blue, blue + top);
        bound = std::min(bound, FarthestSquared(from.red[i], red, red + top) +
                                    FarthestSquared(from.green[i], green, green + top) +
                                    FarthestSquared(from.blue[i], blue, blue + top));
    }
    int n = 0;
    for (int i = 0; i < from.count; ++i) {
        if (nearest[static_cast<std::size_t>(i)] > bound)
            continue;
        kept.red[n] = from.red[i];
        kept.green[n] = from.green[i];
        kept.blue[n] = from.blue[i];
        kept.index[n] = from.index[i];
        ++n;
    }
    kept.count = n;
}

// The 64 answers of one cell. A colour's distance to an entry is the sum of three per-axis
// terms, each taking only four values across the cell, so they are worked out once.
std::uint32_t TNearestColor::SolveCell(const TCandidates& candidates, int red, int green,
                                       int blue) const {
    std::array<int, 64> best;
    std::array<int, 64> bestDistance;
    std::array<int, 64> distance;
    best.fill(0);
    bestDistance.fill(1 << 30);
    for (int i = 0; i < candidates.count; ++i) {
        int dr[kCellSize], dg[kCellSize], db[kCellSize];
        for (int k = 0; k < kCellSize; ++k) {
            dr[k] = (candidates.red[i] - red - k) * (candidates.red[i] - red - k);
            dg[k] = (candidates.green[i] - green - k) * (candidates.green[i] - green - k);
            db[k] = (candidates.blue[i] - blue - k) * (candidates.blue[i] - blue - k);
        }
        for (int r = 0; r < kCellSize; ++r)
            for (int g = 0; g < kCellSize; ++g)
                for (int b = 0; b < kCellSize; ++b)
                    distance[static_cast<std::size_t>((r << 4) | (g << 2) | b)] =
                        dr[r] + dg[g] + db[b];
        const int index = candidates.index[i];
        for (std::size_t v = 0; v < 64; ++v) {
            // Strictly nearer only: an equal distance keeps the lower index.
            const bool nearer = distance[v] < bestDistance[v];
            bestDistance[v] = nearer ? distance[v] : bestDistance[v];
            best[v] = nearer ? index : best[v];
        }
    }
    if (std::all_of(best.begin(), best.end(), [&](int a) { return a == best[0]; }))
        return static_cast<std::uint32_t>(best[0]);
    std::array<std::uint8_t, 64> answers;
    std::transform(best.begin(), best.end(), answers.begin(),
                   [](int a) { return static_cast<std::uint8_t>(a); });
    const auto offset = static_cast<std::uint32_t>(answers_.size());
    answers_.insert(answers_.end(), answers.begin(), answers.end());
    return offset | kBlock;
}

void TNearestColor::MapPixels(const std::uint8_t* bgr, std::uint8_t* indices, int count) const {
    if (kernel_) {
        kernel_(bgr, indices, count);
        return;
    }
    for (int x = 0; x < count; ++x, bgr += 3)
        indices[x] = Find(bgr[2], bgr[1], bgr[0]);
}

const TNearestColor& TNearestColor::Halftone() {
    static const TNearestColor matcher(kHalftonePalette);
    return matcher;
}
