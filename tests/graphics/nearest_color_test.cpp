#include <gtest/gtest.h>

#include <random>
#include <utility>

#include "platform/graphics/nearest_color.h"
#include "test_support.h"

namespace {

void ExpectAgreesWithBruteForce(const TNearestColor& matcher, const TPalette& palette, int r, int g,
                                int b) {
    ASSERT_EQ(matcher.Find(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                           static_cast<std::uint8_t>(b)),
              BruteForceNearest(palette, r, g, b))
        << "colour " << r << "," << g << "," << b;
}

}  // namespace

TEST(NearestColor, EveryHalftoneEntryFindsItselfOrAnEarlierTwin) {
    const auto& matcher = TNearestColor::Halftone();
    for (int i = 0; i < 256; ++i) {
        const auto& e = kHalftonePalette[static_cast<std::size_t>(i)];
        const std::uint8_t found = matcher.Find(e.Red, e.Green, e.Blue);
        EXPECT_EQ(kHalftonePalette[found], e) << i;
        EXPECT_LE(found, i);
    }
    // Black stands at 0 and again at the cube's corner 10: the tie goes to the lower index.
    EXPECT_EQ(matcher.Find(0, 0, 0), 0);
    EXPECT_EQ(matcher.Find(255, 255, 255), 225);
}

TEST(NearestColor, AgreesWithBruteForceOnDefaultColoursAndASample) {
    const auto& matcher = TNearestColor::Halftone();
    for (const auto& e : kDefaultPalette)
        ExpectAgreesWithBruteForce(matcher, kHalftonePalette, e.Red, e.Green, e.Blue);
    // A lattice with every blue value: a wrong pruning shows as a run of wrong answers along
    // a boundary between two entries, which a line through the cube crosses.
    for (int r = 0; r < 256; r += 5)
        for (int g = 0; g < 256; g += 7)
            for (int b = 0; b < 256; ++b)
                ExpectAgreesWithBruteForce(matcher, kHalftonePalette, r, g, b);
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> channel(0, 255);
    for (int i = 0; i < 200000; ++i)
        ExpectAgreesWithBruteForce(matcher, kHalftonePalette, channel(random), channel(random),
                                   channel(random));
}

TEST(NearestColor, OtherPalettesAndTies) {
    // Two entries at the same distance from every grey between them; duplicates of one colour.
    TPalette palette{};
    palette.fill({200, 200, 200});
    palette[0] = {10, 10, 10};
    palette[1] = {20, 20, 20};
    palette[5] = {20, 20, 20};
    const TNearestColor matcher(palette);
    EXPECT_EQ(matcher.Find(0, 0, 0), 0);
    EXPECT_EQ(matcher.Find(20, 20, 20), 1);
    EXPECT_EQ(matcher.Find(15, 15, 15), 0);  // equally far from 0 and 1
    EXPECT_EQ(matcher.Find(255, 255, 255), 2);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> channel(0, 255);
    for (int i = 0; i < 20000; ++i)
        ExpectAgreesWithBruteForce(matcher, palette, channel(random), channel(random),
                                   channel(random));
}

TEST(NearestColor, MapPixelsReadsBlueGreenRed) {
    // Rows of the halftone palette go through a vector kernel where the processor runs one,
    // rows of any other palette through the tables.
    TPalette other{};
    other.fill({128, 128, 128});
    other[3] = {255, 0, 0};
    other[4] = {0, 0, 255};
    other[5] = {0, 255, 0};
    const TNearestColor otherMatcher(other);
    const std::pair<const TNearestColor*, const TPalette*> cases[] = {
        {&TNearestColor::Halftone(), &kHalftonePalette}, {&otherMatcher, &other}};
    for (const auto& [matcher, palette] : cases) {
        const std::uint8_t bgr[] = {0, 0, 255, 255, 0, 0, 0, 255, 0};
        std::uint8_t out[3] = {};
        matcher->MapPixels(bgr, out, 3);
        EXPECT_EQ((*palette)[out[0]], (TPaletteEntry{255, 0, 0}));
        EXPECT_EQ((*palette)[out[1]], (TPaletteEntry{0, 0, 255}));
        EXPECT_EQ((*palette)[out[2]], (TPaletteEntry{0, 255, 0}));
    }
}
