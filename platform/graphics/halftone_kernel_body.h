#pragma once

// The body of the halftone kernels, written once over a vector of 16-bit lanes that each
// kernel's file supplies (V). Included only by those files, each compiled for its own
// instructions; everything here has internal linkage, so no function compiled for one set of
// instructions can stand in for another's.
//
// The halftone palette is a 6 x 6 x 6 cube, a ramp of 20 greys and 20 other entries, 7 of
// them repeats of cube entries. The nearest entry is the best of a few candidates, each found by
// arithmetic: the cube entry nearest in every channel, the grey nearest to the channels' sum, the
// nearest corner of the cube of 0 and 128 (seven entries sit there), and five entries found one by
// one where a run of pixels comes near them. Distances stay in 16 bits: none that can beat
// the cube's (at most 3 x 25^2) is larger, and the larger ones saturate, so they still lose.

#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "palette.h"

namespace {

// Bytes of one channel of 16 pixels, gathered from the three 16-byte parts of their 48 bytes.
struct TShuffles {
    alignas(16) std::int8_t at[3][3][16];
};
constexpr TShuffles MakeShuffles() {
    TShuffles s{};
    for (int channel = 0; channel < 3; ++channel)
        for (int part = 0; part < 3; ++part)
            for (int i = 0; i < 16; ++i) {
                const int at = 3 * i + channel - 16 * part;
                s.at[channel][part][i] = static_cast<std::int8_t>(at >= 0 && at < 16 ? at : -128);
            }
    return s;
}
constexpr TShuffles kShuffles = MakeShuffles();

inline __m128i Gather(const __m128i part[3], int channel) {
    const auto mask = [&](int p) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(kShuffles.at[channel][p]));
    };
    return _mm_or_si128(
        _mm_or_si128(_mm_shuffle_epi8(part[0], mask(0)), _mm_shuffle_epi8(part[1], mask(1))),
        _mm_shuffle_epi8(part[2], mask(2)));
}

// Blue, green and red of 16 pixels.
inline void Deinterleave(const std::uint8_t* bgr, __m128i channel[3]) {
    __m128i part[3];
    for (int p = 0; p < 3; ++p)
        part[p] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bgr + 16 * p));
    for (int c = 0; c < 3; ++c)
        channel[c] = Gather(part, c);
}

// The least of 16 bytes.
inline int Least(__m128i v) {
    const __m128i half = _mm_min_epu8(v, _mm_srli_si128(v, 8));
    return _mm_extract_epi16(_mm_minpos_epu16(_mm_cvtepu8_epi16(half)), 0);
}

constexpr int CubeLevel(int c) {
    return ((c + 25) * 1286) >> 16;
}
constexpr int GreyLevel(int k) {
    return 12 * k + (((k + 3) * 37) >> 8);
}
constexpr int FirstGuess(int sum) {
    const int k = (sum * 1799) >> 16;
    return k < 1 ? 1 : k > 19 ? 19 : k;
}

// What the arithmetic above relies on, checked against the palette itself.
constexpr bool CubeAndRampHold() {
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) {
                const TPaletteEntry& e = kHalftonePalette[10 + 36 * r + 6 * g + b];
                if (e.Red != 51 * r || e.Green != 51 * g || e.Blue != 51 * b)
                    return false;
            }
    for (int c = 0; c < 256; ++c) {
        const int q = CubeLevel(c), d = c - 51 * q;
        if (q < 0 || q > 5 || d * d > 25 * 25 ||
            (q > 0 && (c - 51 * (q - 1)) * (c - 51 * (q - 1)) <= d * d) ||
            (q < 5 && (51 * (q + 1) - c) * (51 * (q + 1) - c) <= d * d))
            return false;
    }
    for (int k = 1; k <= 20; ++k) {
        const TPaletteEntry& e = kHalftonePalette[225 + k];
        if (e.Red != GreyLevel(k) || e.Green != GreyLevel(k) || e.Blue != GreyLevel(k))
            return false;
    }
    // The grey whose 3 x level is nearest a sum (the first on a tie) is the first guess or the
    // next one.
    for (int sum = 0; sum <= 765; ++sum) {
        int best = 1;
        for (int k = 2; k <= 20; ++k) {
            const int d = sum - 3 * GreyLevel(k), e = sum - 3 * GreyLevel(best);
            if (d * d < e * e)
                best = k;
        }
        const int k = FirstGuess(sum);
        if (best != k && best != k + 1)
            return false;
        const int e0 = sum - 3 * GreyLevel(k), e1 = sum - 3 * GreyLevel(k + 1);
        if (e0 * e0 > 32767 || e1 * e1 > 32767)
            return false;
    }
    return true;
}
static_assert(CubeAndRampHold());

// The farthest the nearest cube entry can be: 25 in every channel. An entry beats the cube's
// answer only within that of the pixel, so only where every channel is within kReach of it.
constexpr int kCubeFarthest = 3 * 25 * 25;
constexpr int kReach = 43;
static_assert(kReach * kReach <= kCubeFarthest && (kReach + 1) * (kReach + 1) > kCubeFarthest);
constexpr int kFar = 32767;

struct TSpot {
    std::int16_t red, green, blue, index;
};
// The entries that are neither cube, ramp, corner nor repeat.
constexpr TSpot kOthers[] = {
    {192, 192, 192, 7},   {192, 220, 192, 8},   {166, 202, 240, 9},
    {255, 251, 240, 246}, {160, 160, 164, 247},
};
constexpr int kOtherCount = sizeof(kOthers) / sizeof(kOthers[0]);

constexpr bool OthersHold() {
    for (const TSpot& x : kOthers) {
        const TPaletteEntry& e = kHalftonePalette[static_cast<std::size_t>(x.index)];
        if (e.Red != x.red || e.Green != x.green || e.Blue != x.blue)
            return false;
    }
    // Corner (r, g, b) of the cube of 0 and 128 is entry r + 2g + 4b, but for black (0),
    // which is also the cube's first entry, and (128, 128, 128), which is entry 248.
    for (int i = 1; i <= 7; ++i) {
        const TPaletteEntry& e = kHalftonePalette[i == 7 ? 248 : static_cast<std::size_t>(i)];
        if (e.Red != 128 * (i & 1) || e.Green != 64 * (i & 2) || e.Blue != 32 * (i & 4))
            return false;
    }
    // The rest repeat an earlier entry, so never win.
    for (std::size_t i = 249; i < 256; ++i) {
        bool repeated = false;
        for (std::size_t j = 0; j < i; ++j)
            repeated = repeated || kHalftonePalette[j] == kHalftonePalette[i];
        if (!repeated)
            return false;
    }
    return kHalftonePalette[0] == kHalftonePalette[10];
}
static_assert(OthersHold());

template <class V>
struct TCandidate {
    typename V::TVector red, green, blue, index;
};

template <class V>
typename V::TVector Distance(typename V::TVector r, typename V::TVector g, typename V::TVector b,
                             const TCandidate<V>& x) {
    const auto dr = V::Sub(r, x.red), dg = V::Sub(g, x.green), db = V::Sub(b, x.blue);
    const auto sum =
        V::AddSaturated(V::AddSaturated(V::Mul(dr, dr), V::Mul(dg, dg)), V::Mul(db, db));
    return V::MinUnsigned(sum, V::Splat(kFar));
}

// Takes the candidate where it is nearer; for candidates after every index kept so far.
template <class V>
void KeepNearer(typename V::TVector& best, typename V::TVector& index, typename V::TVector d,
                typename V::TVector candidate) {
    const auto nearer = V::Greater(best, d);
    best = V::Min(best, d);
    index = V::Select(nearer, index, candidate);
}

// Takes the candidate where it is nearer, or as near with a lower index.
template <class V>
void KeepFirst(typename V::TVector& best, typename V::TVector& index, typename V::TVector d,
               typename V::TVector candidate) {
    const auto wins =
        V::MaskOr(V::Greater(best, d), V::MaskAnd(V::Equal(best, d), V::Greater(index, candidate)));
    best = V::Min(best, d);
    index = V::Select(wins, index, candidate);
}

// One step: V::kLanes pixels.
template <class V>
void MapStep(const std::uint8_t* bgr, std::uint8_t* out, const TCandidate<V>* others,
             int otherCount) {
    using TVector = typename V::TVector;
    TVector b, g, r;
    V::Load(bgr, b, g, r);

    const TVector qr = V::MulHigh(V::Add(r, V::Splat(25)), V::Splat(1286));
    const TVector qg = V::MulHigh(V::Add(g, V::Splat(25)), V::Splat(1286));
    const TVector qb = V::MulHigh(V::Add(b, V::Splat(25)), V::Splat(1286));
    const TVector er = V::Sub(r, V::Mul(qr, V::Splat(51)));
    const TVector eg = V::Sub(g, V::Mul(qg, V::Splat(51)));
    const TVector eb = V::Sub(b, V::Mul(qb, V::Splat(51)));
    TVector best = V::Add(V::Add(V::Mul(er, er), V::Mul(eg, eg)), V::Mul(eb, eb));
    TVector index =
        V::Add(V::Add(V::Mul(qr, V::Splat(36)), V::Mul(qg, V::Splat(6))), V::Add(qb, V::Splat(10)));
    // Black comes first in the palette and has the colour of the cube's first entry.
    index = V::Select(V::Equal(index, V::Splat(10)), index, V::Splat(0));

    // Three times a grey's distance is the channels' spread around their mean plus
    // (sum - 3 x level)^2, so the nearest grey is the one whose 3 x level is nearest the sum;
    // and no grey is nearer than a third of the spread, which often rules them all out.
    const TVector drg = V::Sub(r, g), dgb = V::Sub(g, b), dbr = V::Sub(b, r);
    TVector spread =
        V::AddSaturated(V::AddSaturated(V::Mul(drg, drg), V::Mul(dgb, dgb)), V::Mul(dbr, dbr));
    spread = V::MinUnsigned(spread, V::Splat(30000));
    if (V::Any(V::Greater(V::Splat(3 * kCubeFarthest + 1), spread))) {
        const TVector sum = V::Add(V::Add(r, g), b);
        const TVector k0 =
            V::Min(V::Max(V::MulHigh(sum, V::Splat(1799)), V::Splat(1)), V::Splat(19));
        const TVector k1 = V::Add(k0, V::Splat(1));
        const auto level = [](TVector k) {
            return V::Add(V::Mul(k, V::Splat(12)),
                          V::ShiftRight8(V::Mul(V::Add(k, V::Splat(3)), V::Splat(37))));
        };
        const TVector e0 = V::Sub(sum, V::Mul(level(k0), V::Splat(3)));
        const TVector e1 = V::Sub(sum, V::Mul(level(k1), V::Splat(3)));
        const TVector d0 = V::Mul(e0, e0), d1 = V::Mul(e1, e1);
        const auto second = V::Greater(d0, d1);
        // A third, exact: spread + (sum - 3 x level)^2 is 3 x the distance wherever the spread
        // was not cut short, and where it was no grey can win.
        const TVector grey = V::MulHigh(V::AddSaturated(spread, V::Min(d0, d1)), V::Splat(21846));
        KeepNearer<V>(best, index, grey, V::Add(V::Select(second, k0, k1), V::Splat(225)));
    }

    // The corner of the cube of 0 and 128 nearest in every channel (0 on a tie).
    {
        const TVector half = V::Splat(128), middle = V::Splat(64);
        const auto nearest = [&](TVector c) {
            const TVector d = V::Sub(c, half);
            return V::MinUnsigned(V::Mul(c, c), V::Mul(d, d));
        };
        const TVector d = V::MinUnsigned(
            V::AddSaturated(V::AddSaturated(nearest(r), nearest(g)), nearest(b)), V::Splat(kFar));
        TVector corner = V::Add(V::Add(V::Where(V::Greater(r, middle), V::Splat(1)),
                                       V::Where(V::Greater(g, middle), V::Splat(2))),
                                V::Where(V::Greater(b, middle), V::Splat(4)));
        corner = V::Select(V::Equal(corner, V::Splat(7)), corner, V::Splat(248));
        // Black is the cube's.
        const TVector reach = V::Select(V::Equal(corner, V::Splat(0)), d, V::Splat(kFar));
        KeepFirst<V>(best, index, reach, corner);
    }

    for (int i = 0; i < otherCount; ++i)
        KeepFirst<V>(best, index, Distance<V>(r, g, b, others[i]), others[i].index);

    V::StoreBytes(out, index);
}

constexpr int kChunk = 64;  // pixels that share one look for the five entries

// A chunk of whole steps.
template <class V>
void MapChunk(const std::uint8_t* bgr, std::uint8_t* out, int pixels) {
    // The channels' ranges over the chunk: each byte of a 48-byte group always holds the same
    // channel, so the groups are combined first and the channels sorted out once.
    __m128i low[3], high[3];
    for (int p = 0; p < 3; ++p) {
        low[p] = _mm_set1_epi8(-1);
        high[p] = _mm_setzero_si128();
    }
    for (int at = 0; at < 3 * pixels; at += 48)
        for (int p = 0; p < 3; ++p) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bgr + at + 16 * p));
            low[p] = _mm_min_epu8(low[p], v);
            high[p] = _mm_max_epu8(high[p], v);
        }
    int from[3], to[3];
    for (int c = 0; c < 3; ++c) {
        from[c] = Least(Gather(low, c)) - kReach;
        to[c] = 255 - Least(_mm_xor_si128(Gather(high, c), _mm_set1_epi8(-1))) + kReach;
    }
    TCandidate<V> others[kOtherCount];
    int count = 0;
    for (const TSpot& x : kOthers) {
        if (x.blue < from[0] || x.blue > to[0] || x.green < from[1] || x.green > to[1] ||
            x.red < from[2] || x.red > to[2])
            continue;
        others[count++] = {V::Splat(x.red), V::Splat(x.green), V::Splat(x.blue), V::Splat(x.index)};
    }
    for (int x = 0; x < pixels; x += V::kLanes)
        MapStep<V>(bgr + 3 * x, out + x, others, count);
}

template <class V>
void MapHalftone(const std::uint8_t* bgr, std::uint8_t* indices, int count) {
    static_assert(kChunk % V::kLanes == 0 && V::kLanes % 16 == 0);
    int x = 0;
    for (; x + kChunk <= count; x += kChunk)
        MapChunk<V>(bgr + 3 * x, indices + x, kChunk);
    if (x < count) {
        // The rest through a copy padded to whole steps, so no read or write passes the row.
        const int rest = count - x;
        const int padded = (rest + V::kLanes - 1) / V::kLanes * V::kLanes;
        std::uint8_t in[3 * kChunk] = {};
        std::uint8_t out[kChunk];
        std::memcpy(in, bgr + 3 * x, static_cast<std::size_t>(3 * rest));
        MapChunk<V>(in, out, padded);
        std::memcpy(indices + x, out, static_cast<std::size_t>(rest));
    }
}

}  // namespace
