/*
 * Draws the 16-colour grid and turns presses and drags into foreground and background picks.
 * CellRect alone fixes each cell's place, and both painting and CellAt use it, so what is drawn
 * and what is hit always agree. Indices outside 0-15 are refused by the setters and give black in
 * CellColor; a setter repaints only when the index changes.
 */
#include "colorgrd.h"

#include <QtWidgets/qdrawutil.h>
#include <QMouseEvent>
#include <QPainter>
#include <array>

#include "platform/graphics/palette.h"

namespace {

// Grid cell to default-palette entry: cells 0-7 take entries 0-7 and cells 8-15 take entries
// 12-19, so entries 8-11 never appear.
constexpr std::array<int, 16> kPaletteIndex = {0,  1,  2,  3,  4,  5,  6,  7,
                                               12, 13, 14, 15, 16, 17, 18, 19};

QColor ToQColor(TColor c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

bool IsCell(int index) {
    return index >= 0 && index < 16;
}

}  // namespace

TColorGrid::TColorGrid(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(false);
}

TColor TColorGrid::CellColor(int index) {
    if (!IsCell(index))
        return clBlack;
    return ColorOf(
        kDefaultPalette[static_cast<std::size_t>(kPaletteIndex[static_cast<std::size_t>(index)])]);
}

TColor TColorGrid::LabelColor(TColor cell) {
    // Each channel flips on its own, so cell {128, 0, 0} gets label {0, 255, 255}.
    auto flip = [](std::uint8_t channel) -> std::uint8_t { return channel >= 128 ? 0 : 255; };
    return RGBToColor(flip(RedOf(cell)), flip(GreenOf(cell)), flip(BlueOf(cell)));
}

void TColorGrid::SetForegroundIndex(int index) {
    if (!IsCell(index) || index == foregroundIndex_)
        return;
    foregroundIndex_ = index;
    update();
}

void TColorGrid::SetBackgroundIndex(int index) {
    if (!IsCell(index) || index == backgroundIndex_)
        return;
    backgroundIndex_ = index;
    update();
}

void TColorGrid::SetBackgroundEnabled(bool enabled) {
    backgroundEnabled_ = enabled;
    update();
}

void TColorGrid::SetCtl3D(bool ctl3D) {
    ctl3D_ = ctl3D;
    update();
}

QRect TColorGrid::CellRect(int index) const {
    // In the sunken frame the cells leave 2 pixels on each side for the bevel drawn in paintEvent.
    const QRect area = ctl3D_ ? rect().adjusted(2, 2, -2, -2) : rect();
    const int column = index % kColumns;
    const int row = index / kColumns;
    // Edges are scaled from the column or row number, so the cells tile the area without gaps: at
    // width 102, column 0 spans 0-25 (25 pixels) and column 1 spans 25-51 (26).
    const int left = area.left() + column * area.width() / kColumns;
    const int top = area.top() + row * area.height() / kRows;
    const int right = area.left() + (column + 1) * area.width() / kColumns;
    const int bottom = area.top() + (row + 1) * area.height() / kRows;
    return QRect(left, top, right - left, bottom - top);
}

int TColorGrid::CellAt(QPoint point) const {
    for (int index = 0; index < kColumns * kRows; ++index)
        if (CellRect(index).contains(point))
            return index;
    // Points in the frame's border, or off the widget during a drag, hit no cell.
    return -1;
}

void TColorGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (ctl3D_)
        qDrawShadePanel(&painter, rect(), palette(), true, 2);
    for (int index = 0; index < kColumns * kRows; ++index) {
        const QRect cell = CellRect(index);
        painter.fillRect(cell, ToQColor(CellColor(index)));
        if (!ctl3D_) {
            painter.setPen(Qt::black);
            painter.setBrush(Qt::NoBrush);
            // Shrunk by one so the one-pixel outline stays inside the cell's own pixels.
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
        }
        const bool foreground = index == foregroundIndex_;
        const bool background = backgroundEnabled_ && index == backgroundIndex_;
        if (foreground || background) {
            painter.setPen(ToQColor(LabelColor(CellColor(index))));
            painter.drawText(cell, Qt::AlignCenter,
                             foreground && background ? "FB" : (foreground ? "FG" : "BG"));
        }
    }
}

void TColorGrid::Pick(QPoint point, Qt::MouseButtons buttons) {
    const int index = CellAt(point);
    if (index < 0)
        return;
    // The left button wins when both are held; the right one picks only while BackgroundEnabled is
    // set.
    if (buttons & Qt::LeftButton)
        SetForegroundIndex(index);
    else if (backgroundEnabled_ && (buttons & Qt::RightButton))
        SetBackgroundIndex(index);
}

void TColorGrid::mousePressEvent(QMouseEvent* event) {
    // A press passes the one button pressed, a move passes every button held; with mouse tracking
    // off, moves arrive only during a drag.
    Pick(event->position().toPoint(), event->button());
}

void TColorGrid::mouseMoveEvent(QMouseEvent* event) {
    Pick(event->position().toPoint(), event->buttons());
}
