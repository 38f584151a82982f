#pragma once

#include <QString>
#include <QWidget>

#include "platform/graphics/picture.h"

// The picture view. It owns its picture and paints the picture's bitmap straight from the
// bitmap's rows. With AutoSize it takes the picture's size; with Stretch it scales the
// picture to its own. It repaints whenever the picture changes; many changes before the next
// paint cost one repaint.
class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    // A resource holding a stored picture entry, loaded when the property is set.
    Q_PROPERTY(QString Picture READ PictureResource WRITE SetPictureResource)

  public:
    explicit TImage(QWidget* parent = nullptr);

    TPicture* Picture() { return &picture_; }
    // The drawing surface of the picture's bitmap. A picture that holds no graphic gets a
    // bitmap of the view's size first; one that holds another kind of graphic is refused.
    TCanvas* Canvas();
    // Paints the view now, before returning.
    void Repaint();

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch);
    QString PictureResource() const { return pictureResource_; }
    void SetPictureResource(const QString& path);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void PictureChanged();

    TPicture picture_;
    QString pictureResource_;
    bool autoSize_ = false;
    bool stretch_ = false;
    bool updatePending_ = false;
};
