/*
 * Reads and writes single pixels, reaching into TBitmap's rows as its friend. Both methods check
 * the coordinates first, then branch on the bitmap's current format.
 */
#include "canvas.h"

#include "bitmap.h"
#include "nearest_color.h"

void TCanvas::SetPixel(int x, int y, TColor color) {
    TBitmap& b = bitmap_;
    if (x < 0 || y < 0 || x >= b.width_ || y >= b.height_)
        return;
    std::uint8_t* row = b.Row(y);
    if (b.format_ == TPixelFormat::pf24bit) {
        std::uint8_t* pixel = row + 3 * x;
        pixel[0] = BlueOf(color);
        pixel[1] = GreenOf(color);
        pixel[2] = RedOf(color);
    } else {
        // The nearest halftone entry is stored, so Pixel may later return a colour other than the
        // one set.
        row[x] = TNearestColor::Halftone().Find(RedOf(color), GreenOf(color), BlueOf(color));
    }
    b.Changed();
}

TColor TCanvas::Pixel(int x, int y) const {
    const TBitmap& b = bitmap_;
    if (x < 0 || y < 0 || x >= b.width_ || y >= b.height_)
        return clInvalid;
    const std::uint8_t* row = b.Row(y);
    if (b.format_ == TPixelFormat::pf24bit) {
        const std::uint8_t* pixel = row + 3 * x;
        return RGBToColor(pixel[2], pixel[1], pixel[0]);
    }
    return ColorOf(kHalftonePalette[row[x]]);
}
