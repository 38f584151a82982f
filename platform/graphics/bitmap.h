#pragma once

#include <cstdint>
#include <memory>

#include "canvas.h"
#include "graphic.h"
#include "palette.h"

enum class TPixelFormat : int { pf8bit = 8, pf24bit = 24 };

// A bitmap that owns its pixels: one contiguous block, row 0 at the top, each row padded with
// zero bytes to a multiple of 4. In 24-bit form a pixel is 3 bytes, blue, green, red; in
// 8-bit form 1 byte, an index into the colour table, which is always the halftone palette.
//
// Every change of pixel format gives the bitmap new storage: addresses taken from ScanLine
// before it are dead. A change is signalled after each conversion and after each pixel
// written through the canvas; writes through ScanLine and a switch to the form the bitmap
// already has signal nothing.
class TBitmap : public TGraphic {
  public:
    TBitmap() = default;
    TBitmap(int width, int height, TPixelFormat format = TPixelFormat::pf24bit);
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap& other);
    ~TBitmap() override = default;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    TPixelFormat PixelFormat() const { return format_; }
    // Converts the pixels; refuses any format but the two above with "Invalid pixel format".
    void SetPixelFormat(TPixelFormat format);

    // Address of the first pixel of `row`; refused outside 0 .. Height() - 1 with
    // "Scan line index out of range".
    std::uint8_t* ScanLine(int row);
    const std::uint8_t* ScanLine(int row) const;
    int BytesPerLine() const { return stride_; }
    const TPalette& ColorTable() const { return kHalftonePalette; }

    // The drawing surface; it lives as long as the bitmap.
    TCanvas* Canvas() { return &canvas_; }

    static int BytesPerLine(int width, TPixelFormat format);

  private:
    friend class TCanvas;
    std::uint8_t* Row(int row) const { return pixels_.get() + std::ptrdiff_t{row} * stride_; }
    void Changed() const { TGraphic::Changed(); }

    int width_ = 0;
    int height_ = 0;
    TPixelFormat format_ = TPixelFormat::pf24bit;
    int stride_ = 0;
    std::unique_ptr<std::uint8_t[]> pixels_;
    TCanvas canvas_{*this};
};
