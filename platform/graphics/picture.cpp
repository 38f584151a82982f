/*
 * Swaps in the held graphic, routes its change signal through Changed to OnChange, and signals
 * once per swap; Bitmap and LoadFromEntry both go through SetGraphic.
 */
#include "picture.h"

#include "bitmap_file.h"

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic) {
    graphic_ = std::move(graphic);
    if (graphic_)
        graphic_->OnChange = [this] { Changed(); };
    Changed();
}

TBitmap* TPicture::Bitmap() {
    if (auto* bitmap = dynamic_cast<TBitmap*>(graphic_.get()))
        return bitmap;
    SetGraphic(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(graphic_.get());
}

void TPicture::LoadFromEntry(std::span<const std::uint8_t> entry) {
    SetGraphic(ReadPictureEntry(entry));
}
