/*
 * Pins the 20 entries of kDefaultPalette and the layout of the halftone palette. That layout is
 * the first 10 default colours, a 216-entry colour cube at 10 to 225, 20 greys at 226 to 245, and
 * the last 10 default colours at 246 to 255.
 */
#include <gtest/gtest.h>

#include "platform/graphics/palette.h"

TEST(Palette, DefaultPaletteIsTheTwentyStaticColours) {
    ASSERT_EQ(kDefaultPalette.size(), 20u);
    EXPECT_EQ(kDefaultPalette[0], (TPaletteEntry{0, 0, 0}));
    EXPECT_EQ(kDefaultPalette[8], (TPaletteEntry{192, 220, 192}));
    EXPECT_EQ(kDefaultPalette[12], (TPaletteEntry{128, 128, 128}));
    EXPECT_EQ(kDefaultPalette[13], (TPaletteEntry{255, 0, 0}));
    EXPECT_EQ(kDefaultPalette[19], (TPaletteEntry{255, 255, 255}));
}

TEST(Palette, HalftoneLayout) {
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(kHalftonePalette[i], kDefaultPalette[i]) << i;
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(kHalftonePalette[246 + i], kDefaultPalette[10 + i]) << i;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) {
                // Index 10 + 36r + 6g + b with channels in steps of 51: r = g = b = 5 gives index
                // 225, the colour 255, 255, 255.
                const auto& e = kHalftonePalette[static_cast<std::size_t>(10 + 36 * r + 6 * g + b)];
                EXPECT_EQ(e.Red, 51 * r);
                EXPECT_EQ(e.Green, 51 * g);
                EXPECT_EQ(e.Blue, 51 * b);
            }
    // None of these greys equals a cube level (0, 51, 102, 153, 204, 255), so they add no
    // duplicate of the cube's own greys.
    const int greys[20] = {12,  24,  36,  49,  61,  73,  85,  97,  109, 121,
                           134, 146, 158, 170, 182, 194, 206, 219, 231, 243};
    for (std::size_t k = 0; k < 20; ++k) {
        const auto& e = kHalftonePalette[226 + k];
        EXPECT_EQ(e.Red, greys[k]) << k;
        EXPECT_EQ(e.Green, greys[k]) << k;
        EXPECT_EQ(e.Blue, greys[k]) << k;
    }
}
