/*
 * Checks Canvas SetPixel and Pixel in both formats. In 24-bit the exact colour is stored as blue,
 * green, red; in 8-bit the nearest halftone index is stored, and Pixel reads back that entry's
 * colour. Writes outside the bitmap change nothing and reads there give clInvalid. Each Canvas
 * write fires OnChange, while writes through ScanLine fire nothing. The last test holds the
 * per-pixel path against converting a whole 24-bit bitmap.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/graphics/bitmap.h"
#include "test_support.h"

namespace {

// The photograph's top-left colour, pure red, a near-black, a mid grey and a colour that lies
// between palette entries.
constexpr TColor kColours[] = {RGBToColor(254, 246, 249), RGBToColor(255, 0, 0),
                               RGBToColor(1, 2, 3), RGBToColor(128, 128, 128),
                               RGBToColor(100, 200, 30)};

}  // namespace

TEST(Canvas, TwentyFourBitWritesAreExactAndSignalEachTime) {
    TBitmap bitmap(13, 3);
    int changes = 0;
    bitmap.OnChange = [&] { ++changes; };
    bitmap.Canvas()->SetPixel(0, 0, RGBToColor(10, 20, 30));
    bitmap.Canvas()->SetPixel(12, 2, RGBToColor(254, 246, 249));
    EXPECT_EQ(changes, 2);
    const std::uint8_t* row0 = bitmap.ScanLine(0);
    // RGBToColor(10, 20, 30) is stored as blue 30, green 20, red 10.
    EXPECT_EQ(row0[0], 30);
    EXPECT_EQ(row0[1], 20);
    EXPECT_EQ(row0[2], 10);
    const std::uint8_t* row2 = bitmap.ScanLine(2);
    // Pixel 12 starts at byte 3 × 12 = 36, and byte 39 is the row's padding.
    EXPECT_EQ(row2[36], 249);
    EXPECT_EQ(row2[37], 246);
    EXPECT_EQ(row2[38], 254);
    EXPECT_EQ(row2[39], 0) << "padding";
    EXPECT_EQ(bitmap.Canvas()->Pixel(12, 2), RGBToColor(254, 246, 249));
}

TEST(Canvas, EightBitWritesStoreTheNearestIndex) {
    TBitmap bitmap(3, 2, TPixelFormat::pf8bit);
    int changes = 0;
    bitmap.OnChange = [&] { ++changes; };
    for (TColor colour : kColours) {
        bitmap.Canvas()->SetPixel(1, 1, colour);
        EXPECT_EQ(bitmap.ScanLine(1)[1], BruteForceNearest(kHalftonePalette, RedOf(colour),
                                                           GreenOf(colour), BlueOf(colour)));
        // Pixel returns the palette entry's colour, which may differ from the colour written.
        EXPECT_EQ(bitmap.Canvas()->Pixel(1, 1), ColorOf(kHalftonePalette[bitmap.ScanLine(1)[1]]));
    }
    // Five writes give five signals, one for each SetPixel call.
    EXPECT_EQ(changes, 5);
}

TEST(Canvas, WritesOutsideTheBitmapChangeNothing) {
    TBitmap bitmap(2, 2);
    int changes = 0;
    bitmap.OnChange = [&] { ++changes; };
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}})
        bitmap.Canvas()->SetPixel(x, y, clWhite);
    EXPECT_EQ(changes, 0);
    for (int y = 0; y < 2; ++y)
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(bitmap.ScanLine(y)[i], 0);
    // Reading outside the bitmap gives clInvalid, not a neighbouring pixel.
    EXPECT_EQ(bitmap.Canvas()->Pixel(2, 0), clInvalid);
}

TEST(Canvas, ScanLineWritesSignalNothing) {
    TBitmap bitmap(2, 2);
    int changes = 0;
    bitmap.OnChange = [&] { ++changes; };
    bitmap.ScanLine(1)[0] = 7;
    EXPECT_EQ(changes, 0);
    // Byte 0 of a pixel is blue, so 7 reads back as red 0, green 0, blue 7.
    EXPECT_EQ(bitmap.Canvas()->Pixel(0, 1), RGBToColor(0, 0, 7));
}

// The per-pixel path and the row path, given the same colours, leave the same bitmap.
TEST(Canvas, PerPixelAndRowPathsAgree) {
    for (auto format : {TPixelFormat::pf24bit, TPixelFormat::pf8bit}) {
        SCOPED_TRACE(static_cast<int>(format));
        TBitmap byPixel(13, 5, format);
        TBitmap byRow(13, 5, TPixelFormat::pf24bit);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 13; ++x) {
                // The colours cycle with x + y, so neighbouring pixels differ.
                const TColor c = kColours[static_cast<std::size_t>(x + y) % 5];
                byPixel.Canvas()->SetPixel(x, y, c);
                std::uint8_t* p = byRow.ScanLine(y) + 3 * x;
                p[0] = BlueOf(c);
                p[1] = GreenOf(c);
                p[2] = RedOf(c);
            }
        // For the 8-bit case this compares each SetPixel's nearest index with the whole-bitmap
        // conversion; for 24-bit the call changes nothing.
        byRow.SetPixelFormat(format);
        for (int y = 0; y < 5; ++y)
            EXPECT_EQ(0, std::memcmp(byPixel.ScanLine(y), byRow.ScanLine(y),
                                     static_cast<std::size_t>(byRow.BytesPerLine())));
    }
}
