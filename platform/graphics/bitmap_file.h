#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "bitmap.h"

// Reads a Windows bitmap file: a 14-byte file header, the 40-byte information header, then
// uncompressed 24-bit rows, bottom row first, each padded to a multiple of 4 bytes. Anything
// else is refused with an EGraphicsError naming the field that is wrong. Nothing outside
// `file` is ever read.
std::unique_ptr<TBitmap> ReadBitmapFile(std::span<const std::uint8_t> file);

// Reads a stored picture entry: the graphic class name as a length byte and that many
// characters (only "TBitmap" is known), the length of what follows as 4 bytes little-endian,
// then the bitmap file itself.
std::unique_ptr<TBitmap> ReadPictureEntry(std::span<const std::uint8_t> entry);
