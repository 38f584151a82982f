/*
 * Builds picture entries by hand and feeds them to TPicture::LoadFromEntry, ReadBitmapFile and
 * ReadPictureEntry. An entry is a length-prefixed class name, a 32-bit little-endian file length
 * and then the bitmap file itself. Entry wraps a file, SmallFile builds a tiny valid 24-bit file,
 * and Photo reads a stored photograph. The Malformed table damages one field of an otherwise valid
 * entry and expects one exact error message. Its offsets count from the start of the entry, so
 * each file field sits 12 bytes further on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/graphics/bitmap_file.h"
#include "platform/graphics/picture.h"
#include "test_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes little-endian, lowest byte first: 54 written at offset 10 gives 36 00 00 00. Nothing
// checks that at + 4 fits inside the vector.
void Put32(Bytes& d, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        d[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
// The two-byte form of Put32, also lowest byte first.
void Put16(Bytes& d, std::size_t at, std::uint16_t v) {
    d[at] = static_cast<std::uint8_t>(v);
    d[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Entry layout: byte 0 holds the name's length (7), bytes 1 to 7 the name, bytes 8 to 11 the
// file's length, and the file follows from byte 12. memcpy copies 8 bytes, so the literal's
// terminating zero is left out.
Bytes Entry(const Bytes& file) {
    Bytes entry(12 + file.size());
    const char name[] = "\x07TBitmap";
    std::memcpy(entry.data(), name, 8);
    Put32(entry, 8, static_cast<std::uint32_t>(file.size()));
    std::copy(file.begin(), file.end(), entry.begin() + 12);
    return entry;
}

// A small file of its own: 3 x 2 pixels, bottom row first, each row 9 bytes and 3 of padding.
Bytes SmallFile() {
    // 54 bytes of headers (a 14-byte file header, then a 40-byte info header) and 24 of pixels.
    // The header fields written below are the file size at 2, the pixel offset at 10, the header
    // size at 14, the width at 18, the height at 22, the planes at 26, the bits per pixel at 28
    // and the image size at 34. Compression at 30 is left as zero.
    Bytes f(54 + 24, 0);
    f[0] = 'B';
    f[1] = 'M';
    Put32(f, 2, static_cast<std::uint32_t>(f.size()));
    Put32(f, 10, 54);
    Put32(f, 14, 40);
    Put32(f, 18, 3);
    Put32(f, 22, 2);
    Put16(f, 26, 1);
    Put16(f, 28, 24);
    Put32(f, 34, 24);
    for (std::size_t i = 0; i < 9; ++i) {
        f[54 + i] = static_cast<std::uint8_t>(100 + i);       // stored first: the bottom row
        f[54 + 12 + i] = static_cast<std::uint8_t>(200 + i);  // the top row
    }
    return f;
}

const Bytes& Photo() {
    // The static local reads the file once and hands the same bytes to every later call.
    static const Bytes photo = ReadFileBytes(PIXEL_ACCESS_PHOTO);
    return photo;
}

}  // namespace

TEST(BitmapFile, TheStoredPhotographReadsAsStored) {
    // 236286 = 54 + 306 rows × 772 bytes, where 772 is 257 × 3 = 771 rounded up to a multiple of
    // 4; the offsets used below rely on it.
    ASSERT_EQ(Photo().size(), 236286u);
    TPicture picture;
    int changes = 0;
    picture.OnChange = [&] { ++changes; };
    const Bytes entry = Entry(Photo());
    // Twelve bytes more than the file: the name and the length field.
    ASSERT_EQ(entry.size(), 236298u);
    picture.LoadFromEntry(entry);
    // One load fires OnChange once, not once per row or field.
    EXPECT_EQ(changes, 1);
    TBitmap* bitmap = picture.Bitmap();
    EXPECT_EQ(bitmap->Width(), 257);
    EXPECT_EQ(bitmap->Height(), 306);
    EXPECT_EQ(bitmap->PixelFormat(), TPixelFormat::pf24bit);
    // Row 0 is the top row, and each pixel is stored blue, green, red.
    const std::uint8_t* topLeft = bitmap->ScanLine(0);
    EXPECT_EQ(topLeft[0], 249);  // blue
    EXPECT_EQ(topLeft[1], 246);  // green
    EXPECT_EQ(topLeft[2], 254);  // red
    // The file keeps its rows bottom row first.
    const std::uint8_t* storedBottomRow = Photo().data() + 54;
    // The first stored row becomes row 305, and stored row 305 (offset 54 + 305 × 772) becomes row
    // 0. Only 771 bytes are compared, which leaves out the padding byte.
    EXPECT_EQ(0, std::memcmp(bitmap->ScanLine(305), storedBottomRow, 771));
    EXPECT_EQ(0, std::memcmp(bitmap->ScanLine(0), storedBottomRow + 305 * 772, 771));
    // The picture passes the bitmap's changes on.
    bitmap->SetPixelFormat(TPixelFormat::pf8bit);
    EXPECT_EQ(changes, 2);
}

TEST(BitmapFile, RowsComeTopDownWithPadding) {
    // The bytes 100 to 108 are stored first and so land in row 1; the bytes 200 to 208 land in row
    // 0.
    const auto bitmap = ReadBitmapFile(SmallFile());
    ASSERT_EQ(bitmap->Width(), 3);
    ASSERT_EQ(bitmap->Height(), 2);
    EXPECT_EQ(bitmap->ScanLine(0)[0], 200);
    EXPECT_EQ(bitmap->ScanLine(0)[8], 208);
    EXPECT_EQ(bitmap->ScanLine(1)[0], 100);
    // Colours in use, a colour table or a zero image size are legal in such a file.
    Bytes f = SmallFile();
    // Only the image-size field is cleared; the pixel data still holds its 24 bytes.
    Put32(f, 34, 0);
    EXPECT_NO_THROW(ReadBitmapFile(f));
}

struct Malformed {
    const char* name;
    std::function<void(Bytes&)> damage;  // applied to the whole entry; the file starts at 12
    std::string message;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Malformed& m, std::ostream* os) {
    *os << m.name;
}

// Each case starts from Entry(SmallFile()), 12 + 78 = 90 bytes, with one damage applied.
class MalformedEntry : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedEntry, IsRefusedWithItsMessage) {
    Bytes entry = Entry(SmallFile());
    GetParam().damage(entry);
    try {
        ReadPictureEntry(entry);
        // Reached only when nothing is thrown. An exception of any other type escapes the catch,
        // and gtest reports it as a failure.
        FAIL() << "accepted";
    } catch (const EGraphicsError& e) {
        // The whole message must match, including the numbers it quotes.
        EXPECT_EQ(e.what(), GetParam().message);
    }
}

namespace {
// Cuts the entry and keeps both length fields true to what is left, so the later checks run.
std::function<void(Bytes&)> Truncate(std::size_t fileSize) {
    // Both length fields are rewritten so that an earlier check does not stop the read. The file's
    // own size field lies at entry bytes 14 to 17, so it is written only when at least 6 file
    // bytes remain. With Truncate(53) the entry keeps 65 bytes and both fields say 53, so the
    // first check to fail is the headers' length.
    return [fileSize](Bytes& e) {
        e.resize(12 + fileSize);
        Put32(e, 8, static_cast<std::uint32_t>(fileSize));
        if (fileSize >= 6)
            Put32(e, 14, static_cast<std::uint32_t>(fileSize));
    };
}
}  // namespace

// Entry offsets are file offsets plus 12: 13 is the 'M' of "BM", 22 the pixel offset, 26 the
// header size, 30 the width, 34 the height, 38 the planes, 40 the bits per pixel, 42 the
// compression and 46 the image size.
INSTANTIATE_TEST_SUITE_P(
    Fields, MalformedEntry,
    ::testing::Values(
        Malformed{"Empty", [](Bytes& e) { e.clear(); },
                  "Picture entry: it is empty; the graphic class name is missing"},
        Malformed{"NameCut", [](Bytes& e) { e.resize(5); },
                  "Picture entry: the graphic class name is cut short"},
        Malformed{"OtherClass", [](Bytes& e) { e[1] = 'X'; },
                  "Picture entry: the graphic class is not \"TBitmap\""},
        Malformed{"NameLength", [](Bytes& e) { e[0] = 6; },
                  "Picture entry: the graphic class is not \"TBitmap\""},
        Malformed{"LengthCut", [](Bytes& e) { e.resize(10); },
                  "Picture entry: the length of the bitmap file is missing"},
        Malformed{"LengthTooLong", [](Bytes& e) { Put32(e, 8, 79); },
                  "Picture entry: the bitmap file's length is 79 bytes, but 78 follow"},
        Malformed{"LengthHuge", [](Bytes& e) { Put32(e, 8, 0xFFFFFFFF); },
                  "Picture entry: the bitmap file's length is 4294967295 bytes, but 78 follow"},
        Malformed{"HeadersCut", Truncate(53),
                  "Bitmap file: the file holds 53 bytes, too few for its headers (54)"},
        Malformed{"Type", [](Bytes& e) { e[13] = 'A'; },
                  "Bitmap file: the file type is not \"BM\""},
        Malformed{"FileSize", [](Bytes& e) { Put32(e, 14, 77); },
                  "Bitmap file: the file size field says 77 bytes, but the file holds 78"},
        Malformed{"HeaderSize", [](Bytes& e) { Put32(e, 26, 108); },
                  "Bitmap file: the header size is 108, not 40"},
        Malformed{"ZeroWidth", [](Bytes& e) { Put32(e, 30, 0); },
                  "Bitmap file: the width is 0, not positive"},
        Malformed{"NegativeWidth", [](Bytes& e) { Put32(e, 30, 0xFFFFFFFF); },
                  "Bitmap file: the width is -1, not positive"},
        Malformed{"TopDown", [](Bytes& e) { Put32(e, 34, 0xFFFFFFFE); },
                  "Bitmap file: the height is -2, not positive"},
        Malformed{"Planes", [](Bytes& e) { Put16(e, 38, 2); },
                  "Bitmap file: the number of planes is 2, not 1"},
        Malformed{"Bits", [](Bytes& e) { Put16(e, 40, 8); },
                  "Bitmap file: the bits per pixel are 8, not 24"},
        Malformed{"Compression", [](Bytes& e) { Put32(e, 42, 1); },
                  "Bitmap file: the compression is 1, not 0 (none)"},
        Malformed{"ImageSize", [](Bytes& e) { Put32(e, 46, 23); },
                  "Bitmap file: the size of the pixel data is 23 bytes, not 24 for 3 x 2 pixels"},
        Malformed{"OffsetInHeaders", [](Bytes& e) { Put32(e, 22, 53); },
                  "Bitmap file: the pixel data's offset 53 lies inside the headers"},
        Malformed{"OffsetPastEnd", [](Bytes& e) { Put32(e, 22, 55); },
                  "Bitmap file: the pixel data (24 bytes at offset 55) runs past the end of the "
                  "file (78 bytes)"},
        Malformed{"RowsCut", Truncate(70),
                  "Bitmap file: the pixel data (24 bytes at offset 54) runs past the end of the "
                  "file (70 bytes)"},
        Malformed{"HugeSize",
                  [](Bytes& e) {
                      // With the image size at 0 the reader computes the size itself. A row of 3 ×
                      // 2147483647 = 6442450941 bytes pads to 6442450944, and times 2147483647
                      // rows that is 13835058048839712768, so the product must be taken in 64 bits
                      // without wrapping.
                      Put32(e, 30, 0x7FFFFFFF);
                      Put32(e, 34, 0x7FFFFFFF);
                      Put32(e, 46, 0);
                  },
                  "Bitmap file: the pixel data (13835058048839712768 bytes at offset 54) runs "
                  "past the end of the file (78 bytes)"}),
    [](const ::testing::TestParamInfo<Malformed>& p) { return std::string(p.param.name); });

// A picture starts with no graphic. Bitmap() makes an empty bitmap on demand, returns that same
// one on later calls, and swaps in a new one when the graphic held is not a bitmap.
TEST(Picture, BitmapAccessorReplacesAnotherGraphic) {
    // A minimal 5 × 5 graphic, so that picture.Width() shows which graphic the picture holds.
    struct TOther : TGraphic {
        int Width() const override { return 5; }
        int Height() const override { return 5; }
    };
    TPicture picture;
    EXPECT_EQ(picture.Graphic(), nullptr);
    TBitmap* made = picture.Bitmap();
    EXPECT_EQ(made->Width(), 0);
    EXPECT_EQ(picture.Bitmap(), made) << "the same bitmap every time";
    picture.SetGraphic(std::make_unique<TOther>());
    EXPECT_EQ(picture.Width(), 5);
    // The 5 × 5 graphic is dropped here, and an empty bitmap takes its place.
    TBitmap* replaced = picture.Bitmap();
    EXPECT_EQ(replaced->Width(), 0);
    EXPECT_EQ(picture.Graphic(), replaced);
}
