#pragma once

#include "color.h"

class TBitmap;

// The drawing surface of one bitmap. It views the bitmap and owns nothing; the bitmap owns it.
class TCanvas {
  public:
    explicit TCanvas(TBitmap& bitmap) : bitmap_(bitmap) {}
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // Sets one pixel and signals the bitmap's change. In 24-bit form the pixel takes the
    // colour exactly; in 8-bit form it takes the index of the nearest colour-table entry.
    // A write outside the bitmap changes nothing.
    void SetPixel(int x, int y, TColor color);
    // The colour of one pixel; clInvalid outside the bitmap.
    TColor Pixel(int x, int y) const;

  private:
    TBitmap& bitmap_;
};
