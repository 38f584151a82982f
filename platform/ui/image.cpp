/*
 * Implements the picture view. TImage owns a TPicture, and the constructor sets its OnChange
 * callback to PictureChanged. That method resizes the view for AutoSize and schedules at most one
 * update until the next paint. paintEvent wraps the current bitmap's rows in a QImage through
 * ViewOf, without copying, and draws it at the origin or scaled to the view. Canvas creates a
 * bitmap the size of the view on demand, so drawing can start on an empty picture.
 */
#include "image.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <span>

namespace {

// The bitmap's rows as an image, sharing its storage rather than copying it.
QImage ViewOf(TBitmap& bitmap) {
    if (bitmap.Width() == 0 || bitmap.Height() == 0)
        return {};
    // The image reads from row 0 onward in BytesPerLine steps, so it is valid only while the
    // bitmap's storage stays where it is. It is rebuilt on every paint and never kept.
    uchar* bits = bitmap.ScanLine(0);
    if (bitmap.PixelFormat() == TPixelFormat::pf24bit)
        return QImage(bits, bitmap.Width(), bitmap.Height(), bitmap.BytesPerLine(),
                      QImage::Format_BGR888);
    QImage image(bits, bitmap.Width(), bitmap.Height(), bitmap.BytesPerLine(),
                 QImage::Format_Indexed8);
    // Every format other than 24-bit is shown as 8-bit indexed through the halftone palette. Its
    // colour table is built once, on first use, and shared by every later call.
    static const QList<QRgb> table = [] {
        QList<QRgb> colours;
        for (const TPaletteEntry& e : kHalftonePalette)
            colours.append(qRgb(e.Red, e.Green, e.Blue));
        return colours;
    }();
    image.setColorTable(table);
    return image;
}

}  // namespace

TImage::TImage(QWidget* parent) : QWidget(parent) {
    picture_.OnChange = [this] { PictureChanged(); };
}

TCanvas* TImage::Canvas() {
    if (picture_.Graphic() == nullptr)
        picture_.SetGraphic(std::make_unique<TBitmap>(width(), height()));
    auto* bitmap = dynamic_cast<TBitmap*>(picture_.Graphic());
    if (bitmap == nullptr)
        throw EGraphicsError("Can only modify an image if it contains a bitmap");
    return bitmap->Canvas();
}

void TImage::Repaint() {
    repaint();
}

void TImage::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    PictureChanged();
}

void TImage::SetStretch(bool stretch) {
    stretch_ = stretch;
    PictureChanged();
}

void TImage::SetPictureResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EGraphicsError("The picture " + path.toStdString() + " cannot be opened");
    const QByteArray entry = file.readAll();
    // The whole file's bytes are handed to the picture as one stored entry.
    picture_.LoadFromEntry(std::span(reinterpret_cast<const std::uint8_t*>(entry.constData()),
                                     static_cast<std::size_t>(entry.size())));
    // The path is recorded only after LoadFromEntry returns, so a failed open, or a load that
    // throws, leaves the previous path in place.
    pictureResource_ = path;
}

void TImage::PictureChanged() {
    // AutoSize resizes only when the picture has a non-empty size that differs from the view's, so
    // an empty picture leaves the view as it is.
    if (autoSize_ && picture_.Width() > 0 && picture_.Height() > 0 &&
        size() != QSize(picture_.Width(), picture_.Height()))
        resize(picture_.Width(), picture_.Height());
    // One pending update covers every change until the next paint: a fill of many pixels
    // marks the view once, not once a pixel.
    if (!updatePending_) {
        updatePending_ = true;
        update();
    }
}

void TImage::paintEvent(QPaintEvent*) {
    // Clearing the flag before drawing lets the first change after this paint schedule a new
    // update.
    updatePending_ = false;
    auto* bitmap = dynamic_cast<TBitmap*>(picture_.Graphic());
    if (bitmap == nullptr)
        return;
    const QImage image = ViewOf(*bitmap);
    if (image.isNull())
        return;
    QPainter painter(this);
    if (stretch_)
        painter.drawImage(rect(), image);
    else
        painter.drawImage(0, 0, image);
}
