// Compiled with AVX2: 16 pixels a step.
#include "halftone_kernel_body.h"

namespace {

// Supplies the 16-bit-lane vector that MapHalftone is written over: 16 lanes in one 256-bit
// register. Masks are full vectors whose lanes are all ones or all zeros.
struct TAvx2 {
    using TVector = __m256i;
    using TMask = __m256i;
    static constexpr int kLanes = 16;

    static TVector Splat(int v) { return _mm256_set1_epi16(static_cast<std::int16_t>(v)); }
    // Splits 48 bytes (16 pixels) into channels and zero-extends each byte to a lane, so values
    // stay 0..255 and signed and unsigned operations agree on them.
    static void Load(const std::uint8_t* bgr, TVector& b, TVector& g, TVector& r) {
        __m128i channel[3];
        Deinterleave(bgr, channel);
        b = _mm256_cvtepu8_epi16(channel[0]);
        g = _mm256_cvtepu8_epi16(channel[1]);
        r = _mm256_cvtepu8_epi16(channel[2]);
    }
    // Packs with unsigned saturation, low half first. Indices are at most 248, so no lane is
    // clamped.
    static void StoreBytes(std::uint8_t* out, TVector v) {
        const __m128i bytes =
            _mm_packus_epi16(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
    }
    static TVector Add(TVector a, TVector b) { return _mm256_add_epi16(a, b); }
    // Unsigned saturation makes sums of squares stop at 65535 instead of wrapping.
    static TVector AddSaturated(TVector a, TVector b) { return _mm256_adds_epu16(a, b); }
    static TVector Sub(TVector a, TVector b) { return _mm256_sub_epi16(a, b); }
    static TVector Mul(TVector a, TVector b) { return _mm256_mullo_epi16(a, b); }
    // Returns (a x b) >> 16 unsigned, as CubeLevel does; for example, channel 100 gives (125 x
    // 1286) >> 16 = 2.
    static TVector MulHigh(TVector a, TVector b) { return _mm256_mulhi_epu16(a, b); }
    static TVector ShiftRight8(TVector a) { return _mm256_srli_epi16(a, 8); }
    static TVector Min(TVector a, TVector b) { return _mm256_min_epi16(a, b); }
    static TVector Max(TVector a, TVector b) { return _mm256_max_epi16(a, b); }
    static TVector MinUnsigned(TVector a, TVector b) { return _mm256_min_epu16(a, b); }
    static TMask Greater(TVector a, TVector b) { return _mm256_cmpgt_epi16(a, b); }
    static TMask Equal(TVector a, TVector b) { return _mm256_cmpeq_epi16(a, b); }
    static TMask MaskOr(TMask a, TMask b) { return _mm256_or_si256(a, b); }
    static TMask MaskAnd(TMask a, TMask b) { return _mm256_and_si256(a, b); }
    // Tests every byte of the mask, which works because mask lanes are all ones or all zeros.
    static bool Any(TMask m) { return _mm256_movemask_epi8(m) != 0; }
    // b where the mask is set, a elsewhere.
    static TVector Select(TMask m, TVector a, TVector b) { return _mm256_blendv_epi8(a, b, m); }
    // Keeps a where the mask is set and zero elsewhere.
    static TVector Where(TMask m, TVector a) { return _mm256_and_si256(m, a); }
};

}  // namespace

void MapHalftoneAvx2(const std::uint8_t* bgr, std::uint8_t* indices, int count) {
    MapHalftone<TAvx2>(bgr, indices, count);
}
