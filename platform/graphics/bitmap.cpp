/*
 * TBitmap stores pixels as rows of either 8-bit halftone indices or 24-bit BGR triples, each row
 * padded to a multiple of 4 bytes. SetPixelFormat converts between the two forms: to 8-bit through
 * the shared halftone nearest-colour matcher, and back through kHalftonePalette. Every operation
 * that replaces the storage calls Changed() afterwards. ScanLine hands out a row pointer only for
 * rows in range and throws EGraphicsError otherwise.
 */
#include "bitmap.h"

#include <cstring>
#include <limits>
#include <new>

#include "memory.h"
#include "nearest_color.h"

namespace {

// These are the only two formats the constructor and SetPixelFormat accept.
bool IsKnown(TPixelFormat format) {
    return format == TPixelFormat::pf8bit || format == TPixelFormat::pf24bit;
}

// Storage whose padding is zero and whose pixels the caller overwrites.
std::unique_ptr<std::uint8_t[]> AllocateRows(int stride, int width, int height, int bytesPerPixel) {
    // For example, width 5 at 24-bit uses 15 of a 16-byte stride, so one byte per row is zeroed.
    const auto size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    auto pixels = AllocateForOverwrite<std::uint8_t>(size);
    const int used = width * bytesPerPixel;
    if (stride > used)
        for (int y = 0; y < height; ++y)
            std::memset(pixels.get() + std::ptrdiff_t{y} * stride + used, 0,
                        static_cast<std::size_t>(stride - used));
    return pixels;
}

}  // namespace

// Rounds up to a multiple of 4; width 5 gives 15 + 3 = 18, masked to 16, at 24-bit, and 8 at
// 8-bit.
int TBitmap::BytesPerLine(int width, TPixelFormat format) {
    const int bytesPerPixel = format == TPixelFormat::pf24bit ? 3 : 1;
    return (width * bytesPerPixel + 3) & ~3;
}

TBitmap::TBitmap(int width, int height, TPixelFormat format) : format_(format) {
    if (!IsKnown(format))
        throw EGraphicsError("Invalid pixel format");
    if (width < 0 || height < 0)
        throw EGraphicsError("Invalid bitmap size");
    // The whole block must be addressable with an int stride and a ptrdiff_t offset.
    if (width > (std::numeric_limits<int>::max() - 3) / 3)
        throw std::bad_alloc();
    const int stride = BytesPerLine(width, format);
    // Keeps stride * height within ptrdiff_t, so the byte offset of any row fits.
    if (height > 0 && stride > std::numeric_limits<std::ptrdiff_t>::max() / height)
        throw std::bad_alloc();
    pixels_ = AllocateZeroed<std::uint8_t>(static_cast<std::size_t>(stride) *
                                           static_cast<std::size_t>(height));
    width_ = width;
    height_ = height;
    stride_ = stride;
}

TBitmap::TBitmap(const TBitmap& other)
    : TGraphic(other),
      width_(other.width_),
      height_(other.height_),
      format_(other.format_),
      stride_(other.stride_) {
    // A size of 0, from zero width or zero height, skips the memcpy.
    const auto size = static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_);
    pixels_ = AllocateForOverwrite<std::uint8_t>(size);
    if (size > 0)
        std::memcpy(pixels_.get(), other.pixels_.get(), size);
}

TBitmap& TBitmap::operator=(const TBitmap& other) {
    if (this != &other) {
        // The copy is made first, so a failing allocation throws before any field of this bitmap
        // changes.
        TBitmap copy(other);
        width_ = copy.width_;
        height_ = copy.height_;
        format_ = copy.format_;
        stride_ = copy.stride_;
        pixels_ = std::move(copy.pixels_);
        Changed();
    }
    return *this;
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
    if (!IsKnown(format))
        throw EGraphicsError("Invalid pixel format");
    // An unchanged format returns early without calling Changed().
    if (format == format_)
        return;

    const int stride = BytesPerLine(width_, format);
    if (format == TPixelFormat::pf8bit) {
        // The new rows are built in full before pixels_ is replaced, so a failing allocation
        // leaves the bitmap unchanged.
        auto pixels = AllocateRows(stride, width_, height_, 1);
        const TNearestColor& matcher = TNearestColor::Halftone();
        for (int y = 0; y < height_; ++y)
            matcher.MapPixels(Row(y), pixels.get() + std::ptrdiff_t{y} * stride, width_);
        pixels_ = std::move(pixels);
    } else {
        auto pixels = AllocateRows(stride, width_, height_, 3);
        // Each entry as 4 bytes, so a pixel is one 4-byte store whose last byte the next pixel
        // overwrites; the last pixel of a row takes 3 bytes so as not to spill past it.
        std::uint32_t wide[256];
        for (std::size_t i = 0; i < 256; ++i) {
            const TPaletteEntry& e = kHalftonePalette[i];
            // Blue, green, red is the byte order of a 24-bit row; the fourth byte is the one the
            // next pixel overwrites.
            const std::uint8_t bytes[4] = {e.Blue, e.Green, e.Red, 0};
            std::memcpy(&wide[i], bytes, 4);
        }
        for (int y = 0; y < height_; ++y) {
            const std::uint8_t* src = Row(y);
            std::uint8_t* dst = pixels.get() + std::ptrdiff_t{y} * stride;
            // All pixels but the last get 4-byte stores; with width 5 the last pixel starts at
            // byte 12 and ends at byte 15, leaving the padding byte zero.
            for (int x = 0; x + 1 < width_; ++x)
                std::memcpy(dst + 3 * x, &wide[src[x]], 4);
            // A width of 0 writes nothing.
            if (width_ > 0)
                std::memcpy(dst + 3 * (width_ - 1), &wide[src[width_ - 1]], 3);
        }
        pixels_ = std::move(pixels);
    }
    // Format and stride change only after the new storage is in place, and Changed() comes last.
    format_ = format;
    stride_ = stride;
    Changed();
}

// Both overloads throw for rows outside 0 .. height - 1, which includes every row when the height
// is 0.
std::uint8_t* TBitmap::ScanLine(int row) {
    if (row < 0 || row >= height_)
        throw EGraphicsError("Scan line index out of range");
    return Row(row);
}

const std::uint8_t* TBitmap::ScanLine(int row) const {
    if (row < 0 || row >= height_)
        throw EGraphicsError("Scan line index out of range");
    return Row(row);
}
