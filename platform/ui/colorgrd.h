#pragma once

#include <QWidget>

#include "platform/graphics/color.h"

// The 16-colour grid: four rows of four cells, numbered row by row from the top left, in the
// default palette's entries 0-7 and 12-19. A left press, or a drag with the left button held,
// makes the cell under the pointer the foreground colour, marked "FG". With BackgroundEnabled
// the right button picks a background colour the same way, marked "BG" ("FB" where both fall
// on one cell). It is worked by the mouse alone: no tab stop, no focus on click.
class TColorGrid : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int ForegroundIndex READ ForegroundIndex WRITE SetForegroundIndex)
    Q_PROPERTY(int BackgroundIndex READ BackgroundIndex WRITE SetBackgroundIndex)
    Q_PROPERTY(bool BackgroundEnabled READ BackgroundEnabled WRITE SetBackgroundEnabled)
    // Without it the cells are drawn flat, each outlined in black; with it the grid sits in a
    // sunken frame.
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)

  public:
    static constexpr int kColumns = 4;
    static constexpr int kRows = 4;

    explicit TColorGrid(QWidget* parent = nullptr);

    TColor ForegroundColor() const { return CellColor(foregroundIndex_); }
    TColor BackgroundColor() const { return CellColor(backgroundIndex_); }

    int ForegroundIndex() const { return foregroundIndex_; }
    void SetForegroundIndex(int index);
    int BackgroundIndex() const { return backgroundIndex_; }
    void SetBackgroundIndex(int index);
    bool BackgroundEnabled() const { return backgroundEnabled_; }
    void SetBackgroundEnabled(bool enabled);
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool ctl3D);

    static TColor CellColor(int index);
    // The label's colour for a cell: each channel 0 where the cell's is 128 or more, else 255.
    static TColor LabelColor(TColor cell);
    // The cell under a point of the widget, or -1 outside every cell.
    int CellAt(QPoint point) const;
    QRect CellRect(int index) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void Pick(QPoint point, Qt::MouseButtons buttons);

    int foregroundIndex_ = 0;
    int backgroundIndex_ = 15;
    bool backgroundEnabled_ = true;
    bool ctl3D_ = true;
};
