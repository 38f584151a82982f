#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/memory.h"

// The picture's bitmap, reached afresh from the main window each time.
TBitmap* PictureBitmap();

// A table of H rows of W elements. Row r is either a view of row r of the picture's bitmap,
// which owns nothing and is dead once the bitmap changes its pixel format, or a block of W
// zeroed elements that the table owns (Blocks[r]). Releasing the table frees its blocks and
// leaves the bitmap alone.
template <class TElement>
struct TRowTable {
    std::vector<TElement*> Rows;
    std::vector<std::unique_ptr<TElement[]>> Blocks;
};

using TRowTable24 = TRowTable<TRGBTriple>;
using TRowTable8 = TRowTable<std::uint8_t>;

// H rows, each a zeroed block of W elements of the table's own.
template <class TElement>
TRowTable<TElement> CreateRowTable(int H, int W) {
    TRowTable<TElement> table;
    table.Rows.resize(static_cast<std::size_t>(H));
    table.Blocks.resize(static_cast<std::size_t>(H));
    for (std::size_t r = 0; r < table.Rows.size(); ++r) {
        table.Blocks[r] = AllocateZeroed<TElement>(static_cast<std::size_t>(W));
        table.Rows[r] = table.Blocks[r].get();
    }
    return table;
}

// Makes row r of the table the view of the bitmap's row r, releasing the block it held.
template <class TElement>
void ViewBitmapRow(TRowTable<TElement>& table, int r) {
    const auto row = static_cast<std::size_t>(r);
    table.Rows[row] = reinterpret_cast<TElement*>(PictureBitmap()->ScanLine(r));
    table.Blocks[row].reset();
}

// A table whose rows 0 .. H - 2 view the bitmap; the bottom row stays the table's zeroed
// block. The bitmap must be in the table's form: 24-bit for TRowTable24, 8-bit for TRowTable8.
template <class TElement>
TRowTable<TElement> BuildRowTable(int H, int W) {
    TRowTable<TElement> table = CreateRowTable<TElement>(H, W);
    for (int r = 0; r < H - 1; ++r)
        ViewBitmapRow(table, r);
    return table;
}
