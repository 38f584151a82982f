#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "bitmap.h"
#include "graphic.h"

// Holds one graphic, owns it, and passes its change signal on through OnChange.
class TPicture {
  public:
    TPicture() = default;
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    TGraphic* Graphic() const { return graphic_.get(); }
    void SetGraphic(std::unique_ptr<TGraphic> graphic);

    // The picture's bitmap. A picture that holds another kind of graphic, or none, is given a
    // new, empty bitmap in its place first.
    TBitmap* Bitmap();

    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }

    // Loads a stored picture entry (see ReadPictureEntry) and signals the change.
    void LoadFromEntry(std::span<const std::uint8_t> entry);

    std::function<void()> OnChange;

  private:
    void Changed() const {
        if (OnChange)
            OnChange();
    }

    std::unique_ptr<TGraphic> graphic_;
};
