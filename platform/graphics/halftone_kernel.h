#pragma once

#include <cstdint>

// Maps blue-green-red pixels to indices of the halftone palette by arithmetic on 16 or 32
// pixels at once, with no tables to build or to miss in the caches. The answers are exactly
// those of TNearestColor on that palette (tests hold the two against each other on every
// colour). The kernels use vector instructions that not every x86-64 processor has; each
// getter returns nullptr where this processor lacks them, or where the build has none.
using THalftoneKernel = void (*)(const std::uint8_t* bgr, std::uint8_t* indices, int count);

// The fastest kernel this processor runs, or nullptr.
THalftoneKernel FastestHalftoneKernel();

THalftoneKernel HalftoneKernelAvx2();
THalftoneKernel HalftoneKernelAvx512();
