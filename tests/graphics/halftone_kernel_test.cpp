/*
 * Holds each vector kernel, AVX2 and AVX-512, against TNearestColor's halftone tables. A kernel
 * maps a row of blue, green, red pixels to palette indices. A kernel getter that returns null
 * makes SetUp skip the test. One test covers all 2^24 colours in 256 rows of 65536 pixels; the
 * other runs lengths 1 to 200 with random colours and guard bytes after the answers.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics/halftone_kernel.h"
#include "platform/graphics/nearest_color.h"

namespace {

struct TKernelCase {
    const char* name;
    // Returns the kernel, or null where it cannot run.
    THalftoneKernel (*get)();
};
void PrintTo(const TKernelCase& kernel, std::ostream* out) {
    *out << kernel.name;
}

class HalftoneKernel : public testing::TestWithParam<TKernelCase> {
  protected:
    void SetUp() override {
        // SetUp runs before each test body, so kernel_ is set, or the test skipped, before any
        // call.
        kernel_ = GetParam().get();
        if (!kernel_)
            GTEST_SKIP() << "this processor lacks the instructions";
    }
    THalftoneKernel kernel_ = nullptr;
};

// The tables' answer, which the matcher's own tests hold against a brute-force search.
std::uint8_t TableAnswer(int r, int g, int b) {
    return TNearestColor::Halftone().Find(
        static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
}

}  // namespace

TEST_P(HalftoneKernel, AgreesWithTheTablesOnEveryColour) {
    std::vector<std::uint8_t> row(3 * 65536);
    std::vector<std::uint8_t> indices(65536);
    // For each red, i runs over green × 256 + blue: i = 0x1234 gives green 0x12 and blue 0x34. The
    // 256 rows therefore cover every colour once.
    for (int r = 0; r < 256; ++r) {
        for (int i = 0; i < 65536; ++i) {
            row[3 * static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i & 255);
            row[3 * static_cast<std::size_t>(i) + 1] = static_cast<std::uint8_t>(i >> 8);
            row[3 * static_cast<std::size_t>(i) + 2] = static_cast<std::uint8_t>(r);
        }
        // Arguments: the blue, green, red source, the index output and the pixel count.
        kernel_(row.data(), indices.data(), 65536);
        for (int i = 0; i < 65536; ++i)
            ASSERT_EQ(indices[static_cast<std::size_t>(i)], TableAnswer(r, i >> 8, i & 255))
                << "colour " << r << "," << (i >> 8) << "," << (i & 255);
    }
}

TEST_P(HalftoneKernel, RowsOfEveryLengthStayInsideTheirBuffers) {
    // Lengths around the kernel's steps and chunks; buffers of exactly the row's size, so a
    // read past the end shows under the address sanitizer, and guard bytes after the answers.
    std::mt19937 random(20261216);
    // The fixed seed makes the random rows the same on every run.
    std::uniform_int_distribution<int> channel(0, 255);
    for (int count = 1; count <= 200; ++count) {
        std::vector<std::uint8_t> row(3 * static_cast<std::size_t>(count));
        for (auto& c : row)
            c = static_cast<std::uint8_t>(channel(random));
        // 16 bytes of 0xA5 follow the count answers; a kernel must leave them alone.
        std::vector<std::uint8_t> indices(static_cast<std::size_t>(count) + 16, 0xA5);
        kernel_(row.data(), indices.data(), count);
        for (int x = 0; x < count; ++x) {
            const std::size_t at = 3 * static_cast<std::size_t>(x);
            ASSERT_EQ(indices[static_cast<std::size_t>(x)],
                      TableAnswer(row[at + 2], row[at + 1], row[at]))
                << "length " << count << ", pixel " << x;
        }
        // Any byte that changed past count shows a write beyond the row's end.
        for (std::size_t i = static_cast<std::size_t>(count); i < indices.size(); ++i)
            ASSERT_EQ(indices[i], 0xA5) << "length " << count << " wrote past its end";
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, HalftoneKernel,
                         testing::Values(TKernelCase{"Avx2", HalftoneKernelAvx2},
                                         TKernelCase{"Avx512", HalftoneKernelAvx512}),
                         [](const testing::TestParamInfo<TKernelCase>& kernel) {
                             // Names each instance after its kernel in test listings.
                             return std::string(kernel.param.name);
                         });
