/*
 * Chooses at run time which halftone kernel to use by asking the processor what it supports.
 * Builds without the kernels return nullptr from both getters.
 */
#include "halftone_kernel.h"

#if defined(PIXEL_ACCESS_HALFTONE_KERNELS)
// Each compiled on its own with the instructions it needs; called only where they run.
void MapHalftoneAvx2(const std::uint8_t* bgr, std::uint8_t* indices, int count);
void MapHalftoneAvx512(const std::uint8_t* bgr, std::uint8_t* indices, int count);

THalftoneKernel HalftoneKernelAvx2() {
    return __builtin_cpu_supports("avx2") ? MapHalftoneAvx2 : nullptr;
}

// The AVX-512 kernel needs both the byte-and-word and the vector-length extensions.
THalftoneKernel HalftoneKernelAvx512() {
    return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl")
               ? MapHalftoneAvx512
               : nullptr;
}
#else
THalftoneKernel HalftoneKernelAvx2() {
    return nullptr;
}

THalftoneKernel HalftoneKernelAvx512() {
    return nullptr;
}
#endif

THalftoneKernel FastestHalftoneKernel() {
    // The choice is made once, on the first call, as a function-local static: AVX-512 first, then
    // AVX2, otherwise nullptr.
    static const THalftoneKernel kernel = [] {
        const THalftoneKernel wide = HalftoneKernelAvx512();
        return wide ? wide : HalftoneKernelAvx2();
    }();
    return kernel;
}
