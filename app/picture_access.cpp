/*
 * Returns the main window's picture bitmap, looked up through Form1 on every call, so Form1 must
 * already be set.
 */
#include "picture_access.h"

#include "Unit1.h"

TBitmap* PictureBitmap() {
    return Form1->Image1->Picture()->Bitmap();
}
