/*
 * Parses an in-memory Windows bitmap file, or a stored picture entry wrapping one, into a new
 * 24-bit TBitmap. Header fields are checked in order, and the first wrong one throws
 * EGraphicsError with the value it holds. Rows are copied only after every size and offset has
 * been checked against the span's length. ReadPictureEntry checks the class name and length
 * prefix, then hands the rest to ReadBitmapFile.
 */
#include "bitmap_file.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::string_view kBitmapClass = "TBitmap";

// The two prefixes tell the user whether the bitmap file itself or the entry around it was
// refused.
[[noreturn]] void Refuse(const std::string& what) {
    throw EGraphicsError("Bitmap file: " + what);
}
[[noreturn]] void RefuseEntry(const std::string& what) {
    throw EGraphicsError("Picture entry: " + what);
}

// Little-endian: the byte at `at` is the lowest, so 36 00 00 00 reads as 54. Nothing is
// bounds-checked here, so each caller must already have checked that the span is long enough.
std::uint32_t U32(std::span<const std::uint8_t> d, std::size_t at) {
    return std::uint32_t{d[at]} | std::uint32_t{d[at + 1]} << 8 | std::uint32_t{d[at + 2]} << 16 |
           std::uint32_t{d[at + 3]} << 24;
}
// Reads the same bytes as signed, so FF FF FF FF is -1 and a negative width or height is refused
// below instead of being read as a huge size.
std::int32_t I32(std::span<const std::uint8_t> d, std::size_t at) {
    return static_cast<std::int32_t>(U32(d, at));
}
std::uint16_t U16(std::span<const std::uint8_t> d, std::size_t at) {
    return static_cast<std::uint16_t>(d[at] | d[at + 1] << 8);
}

std::string Str(std::uint64_t n) {
    return std::to_string(n);
}
std::string Str(std::int64_t n) {
    return std::to_string(n);
}

}  // namespace

std::unique_ptr<TBitmap> ReadBitmapFile(std::span<const std::uint8_t> file) {
    const std::size_t size = file.size();
    // This check comes first because every fixed field read below lies within the first 54 bytes.
    if (size < kFileHeaderSize + kInfoHeaderSize)
        Refuse("the file holds " + Str(std::uint64_t{size}) + " bytes, too few for its headers (" +
               Str(std::uint64_t{kFileHeaderSize + kInfoHeaderSize}) + ")");
    if (file[0] != 'B' || file[1] != 'M')
        Refuse("the file type is not \"BM\"");
    // The declared size must match the span exactly, so trailing bytes are refused as well.
    if (const std::uint32_t declared = U32(file, 2); declared != size)
        Refuse("the file size field says " + Str(std::uint64_t{declared}) +
               " bytes, but the file holds " + Str(std::uint64_t{size}));
    if (const std::uint32_t header = U32(file, 14); header != kInfoHeaderSize)
        Refuse("the header size is " + Str(std::uint64_t{header}) + ", not 40");

    const std::int32_t width = I32(file, 18);
    const std::int32_t height = I32(file, 22);
    if (width <= 0)
        Refuse("the width is " + Str(std::int64_t{width}) + ", not positive");
    if (height <= 0)
        Refuse("the height is " + Str(std::int64_t{height}) + ", not positive");
    if (const std::uint16_t planes = U16(file, 26); planes != 1)
        Refuse("the number of planes is " + Str(std::uint64_t{planes}) + ", not 1");
    if (const std::uint16_t bits = U16(file, 28); bits != 24)
        Refuse("the bits per pixel are " + Str(std::uint64_t{bits}) + ", not 24");
    if (const std::uint32_t compression = U32(file, 30); compression != 0)
        Refuse("the compression is " + Str(std::uint64_t{compression}) + ", not 0 (none)");

    // In 64 bits nothing here can overflow: width and height are below 2^31.
    const std::uint64_t stride = (std::uint64_t(width) * 3 + 3) & ~std::uint64_t{3};
    // Example: width 5 gives 15 bytes per row, padded to a stride of 16; with height 3 the pixel
    // data is 48 bytes.
    const std::uint64_t dataSize = stride * std::uint64_t(height);
    // A declared size of 0 is accepted; any other value must equal the computed size.
    if (const std::uint32_t declared = U32(file, 34); declared != 0 && declared != dataSize)
        Refuse("the size of the pixel data is " + Str(std::uint64_t{declared}) + " bytes, not " +
               Str(dataSize) + " for " + Str(std::int64_t{width}) + " x " +
               Str(std::int64_t{height}) + " pixels");
    const std::uint32_t offset = U32(file, 10);
    if (offset < kFileHeaderSize + kInfoHeaderSize)
        Refuse("the pixel data's offset " + Str(std::uint64_t{offset}) +
               " lies inside the headers");
    // Once this passes, every row copied below lies inside the span.
    if (std::uint64_t{offset} + dataSize > size)
        Refuse("the pixel data (" + Str(dataSize) + " bytes at offset " +
               Str(std::uint64_t{offset}) + ") runs past the end of the file (" +
               Str(std::uint64_t{size}) + " bytes)");

    auto bitmap = std::make_unique<TBitmap>(width, height, TPixelFormat::pf24bit);
    const std::uint8_t* rows = file.data() + offset;
    const auto used = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        std::memcpy(bitmap->ScanLine(y), rows + std::uint64_t(height - 1 - y) * stride, used);
    return bitmap;
}

std::unique_ptr<TBitmap> ReadPictureEntry(std::span<const std::uint8_t> entry) {
    if (entry.empty())
        RefuseEntry("it is empty; the graphic class name is missing");
    const std::size_t nameLength = entry[0];
    if (entry.size() < 1 + nameLength)
        RefuseEntry("the graphic class name is cut short");
    const std::string_view name(reinterpret_cast<const char*>(entry.data() + 1), nameLength);
    if (name != kBitmapClass)
        RefuseEntry("the graphic class is not \"TBitmap\"");
    // For "TBitmap" (7 characters) the length field sits at bytes 8 to 11, and the bitmap file
    // starts at byte 12.
    const std::size_t lengthAt = 1 + nameLength;
    if (entry.size() < lengthAt + 4)
        RefuseEntry("the length of the bitmap file is missing");
    const std::uint32_t length = U32(entry, lengthAt);
    const std::size_t available = entry.size() - lengthAt - 4;
    // The stated length must equal what follows exactly, so nothing may trail the bitmap file.
    if (length != available)
        RefuseEntry("the bitmap file's length is " + Str(std::uint64_t{length}) + " bytes, but " +
                    Str(std::uint64_t{available}) + " follow");
    return ReadBitmapFile(entry.subspan(lengthAt + 4));
}
