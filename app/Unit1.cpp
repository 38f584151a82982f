/*
 * Holds the main window's button handlers and the pixel routines they run on the picture's bitmap.
 * Each routine first puts the bitmap in a pixel format, then reads or writes it through either a
 * row table from picture_access.h or the image's canvas. Handlers reach the window through the
 * global Form1, so it must be set before any click. Row tables view live bitmap rows, so a table
 * must be released or rebuilt whenever the pixel format changes.
 */
#include "Unit1.h"

#include <string>

#include "app/picture_access.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/format.h"
#include "resources/unit1_definition.h"

// Set from main through CreateForm; the free functions and PictureBitmap reach the window only
// through this pointer.
TForm1* Form1 = nullptr;

// Handlers are published by name before Build reads the definition, and controls are looked up
// only after Build has made them.
TForm1::TForm1() {
    Publish("Button1Click", &TForm1::Button1Click);
    Publish("Button2Click", &TForm1::Button2Click);
    Publish("Button3Click", &TForm1::Button3Click);
    Publish("Button4Click", &TForm1::Button4Click);
    Publish("Button5Click", &TForm1::Button5Click);
    Build(LoadUnit1Definition);
    Button1 = Control<TButton>("Button1");
    Image1 = Control<TImage>("Image1");
    Button2 = Control<TButton>("Button2");
    Button3 = Control<TButton>("Button3");
    Button4 = Control<TButton>("Button4");
    ColorGrid1 = Control<TColorGrid>("ColorGrid1");
    Button5 = Control<TButton>("Button5");
    Memo1 = Control<TMemo>("Memo1");
}

void ShowPixel24bit() {
    PictureBitmap()->SetPixelFormat(TPixelFormat::pf24bit);
    const int H = PictureBitmap()->Height();
    const int W = PictureBitmap()->Width();
    // Rows 0 .. H - 2 view the bitmap; with H of 1, row 0 is the table's own zeroed block, so the
    // message shows zeros.
    const TRowTable24 table = BuildRowTable<TRGBTriple>(H, W);
    const TRGBTriple pixel = table.Rows[0][0];
    const std::string text =
        Format("(0,0)的R=%d G=%d B=%d", int{pixel.Red}, int{pixel.Green}, int{pixel.Blue});
    ShowMessage(text);
}

void ShowPixel8bit() {
    // Converting first makes each row one byte a pixel, which is the layout TRowTable8 expects.
    PictureBitmap()->SetPixelFormat(TPixelFormat::pf8bit);
    const int H = PictureBitmap()->Height();
    const int W = PictureBitmap()->Width();
    const TRowTable8 table = BuildRowTable<std::uint8_t>(H, W);
    const std::uint8_t index = table.Rows[0][0];
    const std::string text = Format("(0,0)的8bitCOLOR=%d ", int{index});
    ShowMessage(text);
}

void FillWithGridColor() {
    const int H = PictureBitmap()->Height();
    const int W = PictureBitmap()->Width();
    // Paints rows 0 .. H - 2 in whatever pixel format the bitmap has now, pixel by pixel through
    // the canvas.
    for (int y = 0; y < H - 1; ++y)
        for (int x = 0; x < W; ++x)
            Form1->Image1->Canvas()->SetPixel(x, y, Form1->ColorGrid1->ForegroundColor());
    Form1->Image1->Repaint();
}

void TForm1::Button1Click(TObject*) {
    ShowPixel24bit();
}

void TForm1::Button2Click(TObject*) {
    FillWithGridColor();
    // The fill is done first, then the result is converted to 24-bit.
    Image1->Picture()->Bitmap()->SetPixelFormat(TPixelFormat::pf24bit);
}

void TForm1::Button3Click(TObject*) {
    FillWithGridColor();
    // After converting to 8-bit, each painted pixel holds the nearest halftone index to the grid
    // colour.
    Image1->Picture()->Bitmap()->SetPixelFormat(TPixelFormat::pf8bit);
}

void TForm1::Button4Click(TObject*) {
    ShowPixel8bit();
}

void TForm1::Button5Click(TObject*) {
    PictureBitmap()->SetPixelFormat(TPixelFormat::pf8bit);
    const int H = PictureBitmap()->Height();
    const int W = PictureBitmap()->Width();
    // Both tables start as zeroed blocks; each row is swapped for a bitmap view only as the loops
    // reach it.
    TRowTable8 table8 = CreateRowTable<std::uint8_t>(H, W);
    TRowTable24 table24 = CreateRowTable<TRGBTriple>(H, W);

    for (int r = 0; r < H - 1; ++r) {
        ViewBitmapRow(table8, r);
        // Row r gets index r in columns 0 .. W - 2, so for example row 5 becomes a stripe of
        // palette index 5; only the first 256 rows can hold a distinct index.
        if (r < 256)
            for (int x = 0; x < W - 1; ++x)
                table8.Rows[static_cast<std::size_t>(r)][x] = static_cast<std::uint8_t>(r);
    }
    // Its views die with the switch below.
    table8 = {};
    // Going back to 24-bit turns each index into its halftone palette entry, so pixel (0, r) now
    // carries the colour of entry r.
    PictureBitmap()->SetPixelFormat(TPixelFormat::pf24bit);

    std::string text;
    // The 24-bit views are taken only after the switch, so they point into the converted rows.
    for (int r = 0; r < H - 1; ++r) {
        ViewBitmapRow(table24, r);
        if (r < 256) {
            const TRGBTriple pixel = table24.Rows[static_cast<std::size_t>(r)][0];
            text = Format("256色值%d :B=%3d G=%3d R=%3d ", r, int{pixel.Blue}, int{pixel.Green},
                          int{pixel.Red});
            Memo1->Lines()->Add(text);
        }
    }
    Form1->Image1->Repaint();
}
