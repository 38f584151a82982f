// Compiled with AVX-512 (byte and word forms): 32 pixels a step.
#include "halftone_kernel_body.h"

namespace {

// The same vector for 32 lanes in one 512-bit register. Masks here are 32-bit integers with one
// bit per lane, so combining and testing them is plain integer arithmetic.
struct TAvx512 {
    using TVector = __m512i;
    using TMask = __mmask32;
    static constexpr int kLanes = 32;

    static TVector Splat(int v) { return _mm512_set1_epi16(static_cast<std::int16_t>(v)); }
    // Reads 96 bytes (32 pixels) as two groups of 48, with the first group in the low half of each
    // channel.
    static void Load(const std::uint8_t* bgr, TVector& b, TVector& g, TVector& r) {
        __m128i first[3], second[3];
        Deinterleave(bgr, first);
        Deinterleave(bgr + 48, second);
        b = _mm512_cvtepu8_epi16(_mm256_set_m128i(second[0], first[0]));
        g = _mm512_cvtepu8_epi16(_mm256_set_m128i(second[1], first[1]));
        r = _mm512_cvtepu8_epi16(_mm256_set_m128i(second[2], first[2]));
    }
    static void StoreBytes(std::uint8_t* out, TVector v) {
        // The zero-masked form: the plain one trips a false uninitialised-use warning in GCC 12.
        const __m256i bytes = _mm512_maskz_cvtepi16_epi8(~__mmask32{0}, v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), bytes);
    }
    static TVector Add(TVector a, TVector b) { return _mm512_add_epi16(a, b); }
    static TVector AddSaturated(TVector a, TVector b) { return _mm512_adds_epu16(a, b); }
    static TVector Sub(TVector a, TVector b) { return _mm512_sub_epi16(a, b); }
    static TVector Mul(TVector a, TVector b) { return _mm512_mullo_epi16(a, b); }
    static TVector MulHigh(TVector a, TVector b) { return _mm512_mulhi_epu16(a, b); }
    static TVector ShiftRight8(TVector a) { return _mm512_srli_epi16(a, 8); }
    static TVector Min(TVector a, TVector b) { return _mm512_min_epi16(a, b); }
    static TVector Max(TVector a, TVector b) { return _mm512_max_epi16(a, b); }
    static TVector MinUnsigned(TVector a, TVector b) { return _mm512_min_epu16(a, b); }
    // The comparisons give lane bits directly, so no mask vector is built.
    static TMask Greater(TVector a, TVector b) { return _mm512_cmpgt_epi16_mask(a, b); }
    static TMask Equal(TVector a, TVector b) { return _mm512_cmpeq_epi16_mask(a, b); }
    static TMask MaskOr(TMask a, TMask b) { return a | b; }
    static TMask MaskAnd(TMask a, TMask b) { return a & b; }
    // Any set bit means some lane passed.
    static bool Any(TMask m) { return m != 0; }
    // b where the mask is set, a elsewhere.
    static TVector Select(TMask m, TVector a, TVector b) {
        // The bit for each lane picks b, and a clear bit keeps a.
        return _mm512_mask_blend_epi16(m, a, b);
    }
    // Lanes outside the mask become zero.
    static TVector Where(TMask m, TVector a) { return _mm512_maskz_mov_epi16(m, a); }
};

}  // namespace

// Maps `count` pixels through the shared kernel body.
void MapHalftoneAvx512(const std::uint8_t* bgr, std::uint8_t* indices, int count) {
    MapHalftone<TAvx512>(bgr, indices, count);
}
