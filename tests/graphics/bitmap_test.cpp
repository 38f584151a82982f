/*
 * Checks TBitmap's row layout, its range and format checks, and its switches between 24-bit and
 * 8-bit through the halftone palette. Rows are one stride apart with the stride rounded up to 4
 * bytes, row 0 comes first, and new storage is zeroed. Each real format change fires OnChange
 * once, and a switch to the current format fires nothing. FillPattern writes pixel bytes through
 * ScanLine, and ChangeCounter counts OnChange calls; the tests use both.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/nearest_color.h"
#include "test_support.h"

namespace {

// Fills every pixel byte with a pattern from the bitmap's own raw storage, so padding is
// left to the bitmap.
void FillPattern(TBitmap& bitmap, unsigned seed) {
    // A fixed seed makes each pattern the same on every run.
    std::mt19937 random(seed);
    // Only pixel bytes are counted, 3 per pixel in 24-bit and 1 otherwise, so the padding is never
    // touched.
    const int bytes = bitmap.Width() * (bitmap.PixelFormat() == TPixelFormat::pf24bit ? 3 : 1);
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int i = 0; i < bytes; ++i)
            bitmap.ScanLine(y)[i] = static_cast<std::uint8_t>(random());
}

struct ChangeCounter {
    int count = 0;
    // Replaces any OnChange already set. The lambda captures this, so the counter must outlive
    // every change the bitmap signals.
    void Attach(TBitmap& bitmap) {
        bitmap.OnChange = [this] { ++count; };
    }
};

}  // namespace

class BitmapSize : public ::testing::TestWithParam<int> {};

TEST_P(BitmapSize, RowsArePaddedAndTopDown) {
    const int width = GetParam();
    for (auto format : {TPixelFormat::pf24bit, TPixelFormat::pf8bit}) {
        SCOPED_TRACE(static_cast<int>(format));
        const int bpp = format == TPixelFormat::pf24bit ? 3 : 1;
        // Width 13 in 24-bit gives 39 bytes, and (39 + 3) / 4 × 4 = 40; in 8-bit 13 rounds up to
        // 16, and width 1 gives 4.
        const int expectedStride = (width * bpp + 3) / 4 * 4;
        TBitmap bitmap(width, 5, format);
        EXPECT_EQ(bitmap.BytesPerLine(), expectedStride);
        // Consecutive rows lie one stride apart, row 0 first, and start zeroed.
        for (int y = 0; y + 1 < 5; ++y)
            EXPECT_EQ(bitmap.ScanLine(y + 1) - bitmap.ScanLine(y), expectedStride);
        const std::uint8_t* base = bitmap.ScanLine(0);
        // Rows lie one stride apart, so one flat scan covers every row, its padding included.
        for (int i = 0; i < expectedStride * 5; ++i)
            ASSERT_EQ(base[i], 0) << i;
    }
}

// The widths 1, 3, 13 and 257 need padding in at least one format; width 4 needs none in either.
INSTANTIATE_TEST_SUITE_P(OddWidths, BitmapSize, ::testing::Values(1, 3, 4, 13, 257));

TEST(Bitmap, TheStoredPictureSizesHaveTheirStrides) {
    // 257 × 3 = 771 rounds up to 772, and 257 rounds up to 260.
    EXPECT_EQ(TBitmap::BytesPerLine(257, TPixelFormat::pf24bit), 772);
    EXPECT_EQ(TBitmap::BytesPerLine(257, TPixelFormat::pf8bit), 260);
}

TEST(Bitmap, RefusesScanLinesOutsideTheRowsAndUnknownFormats) {
    TBitmap bitmap(3, 4);
    // Valid rows are 0 to 3: one below, one just past and one far past the range must all throw.
    for (int row : {-1, 4, 1000}) {
        try {
            bitmap.ScanLine(row);
            ADD_FAILURE() << row;
        } catch (const EGraphicsError& e) {
            EXPECT_STREQ(e.what(), "Scan line index out of range");
        }
    }
    EXPECT_NO_THROW(bitmap.ScanLine(3));
    // Each of these values is refused, and the format stays as it was after each refusal.
    for (int format : {0, 1, 4, 16, 32}) {
        try {
            bitmap.SetPixelFormat(static_cast<TPixelFormat>(format));
            ADD_FAILURE() << format;
        } catch (const EGraphicsError& e) {
            EXPECT_STREQ(e.what(), "Invalid pixel format");
        }
    }
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_THROW(TBitmap(2, 2, static_cast<TPixelFormat>(32)), EGraphicsError);
    // A default bitmap has no rows, so even row 0 is out of range.
    TBitmap empty;
    EXPECT_THROW(empty.ScanLine(0), EGraphicsError);
}

TEST(Bitmap, SwitchToTheSameFormKeepsStorageAndSignalsNothing) {
    for (auto format : {TPixelFormat::pf24bit, TPixelFormat::pf8bit}) {
        TBitmap bitmap(13, 7, format);
        FillPattern(bitmap, 1);
        ChangeCounter changes;
        changes.Attach(bitmap);
        const std::uint8_t* before = bitmap.ScanLine(0);
        std::vector<std::uint8_t> bytes(before, before + bitmap.BytesPerLine() * 7);
        // Switching to the current format keeps the same storage, the same bytes and no signal.
        bitmap.SetPixelFormat(format);
        EXPECT_EQ(bitmap.ScanLine(0), before);
        EXPECT_EQ(0, std::memcmp(bitmap.ScanLine(0), bytes.data(), bytes.size()));
        EXPECT_EQ(changes.count, 0);
    }
}

TEST(Bitmap, ConversionsMapToTheNearestEntryAndSignalOnce) {
    TBitmap bitmap(13, 9);
    FillPattern(bitmap, 2);
    // Copied before the switch so the 24-bit source can be read afterwards.
    const TBitmap original = bitmap;
    ChangeCounter changes;
    changes.Attach(bitmap);

    const std::uint8_t* storage24 = bitmap.ScanLine(0);
    bitmap.SetPixelFormat(TPixelFormat::pf8bit);
    EXPECT_EQ(changes.count, 1);
    // The conversion allocates new storage, so pointers taken before it no longer point into the
    // bitmap.
    EXPECT_NE(bitmap.ScanLine(0), storage24);
    // 13 one-byte pixels round up to 16.
    EXPECT_EQ(bitmap.BytesPerLine(), 16);
    for (int y = 0; y < 9; ++y) {
        const std::uint8_t* row8 = bitmap.ScanLine(y);
        const std::uint8_t* row24 = original.ScanLine(y);
        for (int x = 0; x < 13; ++x)
            ASSERT_EQ(row8[x], BruteForceNearest(kHalftonePalette, row24[3 * x + 2],
                                                 row24[3 * x + 1], row24[3 * x]));
        for (int x = 13; x < 16; ++x)
            EXPECT_EQ(row8[x], 0) << "padding";
    }
    const TBitmap as8 = bitmap;

    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    EXPECT_EQ(changes.count, 2);
    // 13 × 3 = 39 rounds up to 40.
    EXPECT_EQ(bitmap.BytesPerLine(), 40);
    for (int y = 0; y < 9; ++y) {
        const std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < 13; ++x) {
            // Each index from the 8-bit copy gives a palette entry, which is written back as blue,
            // green, red.
            const TPaletteEntry& e = kHalftonePalette[as8.ScanLine(y)[x]];
            ASSERT_EQ(row[3 * x], e.Blue);
            ASSERT_EQ(row[3 * x + 1], e.Green);
            ASSERT_EQ(row[3 * x + 2], e.Red);
        }
        EXPECT_EQ(row[39], 0) << "padding";
    }

    // The colours lost do not come back, and a second round changes nothing more.
    const TBitmap once = bitmap;
    // After one round every pixel is a palette colour, which maps to itself or to an equal twin,
    // so another round leaves the bytes as they were.
    bitmap.SetPixelFormat(TPixelFormat::pf8bit);
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    for (int y = 0; y < 9; ++y)
        EXPECT_EQ(0, std::memcmp(bitmap.ScanLine(y), once.ScanLine(y), 40));
}

TEST(Bitmap, CopiesAreIndependent) {
    TBitmap bitmap(3, 2);
    FillPattern(bitmap, 3);
    TBitmap copy = bitmap;
    copy.ScanLine(1)[2] = static_cast<std::uint8_t>(bitmap.ScanLine(1)[2] + 1);
    EXPECT_NE(copy.ScanLine(1)[2], bitmap.ScanLine(1)[2]);
    copy.SetPixelFormat(TPixelFormat::pf8bit);
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf24bit);
}

TEST(Bitmap, RefusesSizesItCannotHold) {
    // A negative width is refused with the library's own error.
    EXPECT_THROW(TBitmap(-1, 3), EGraphicsError);
    // 2^30 × 2^30 pixels cannot be allocated, and this shows as std::bad_alloc, not
    // EGraphicsError.
    EXPECT_THROW(TBitmap(1 << 30, 1 << 30), std::bad_alloc);
}
