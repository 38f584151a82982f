// The same window made of Qt's stock widgets, with nothing of ours: the reference for the
// start-up time and memory of the real program.
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

namespace {

// Paints a 4 x 4 grid of 34 x 28 cells, 136 x 112 in all, which fills the widget's geometry
// exactly.
class Grid : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        // One colour for each cell, in row-major order.
        static constexpr QRgb kColours[16] = {
            0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
            0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
        QPainter painter(this);
        for (int i = 0; i < 16; ++i) {
            // Cell i sits at column i % 4 and row i / 4; for example, i = 6 gives the rectangle at
            // x 68, y 28.
            const QRect cell(i % 4 * 34, i / 4 * 28, 34, 28);
            painter.fillRect(cell, QColor(kColours[i]));
            painter.setPen(Qt::black);
            // Shrinking by one pixel keeps the one-pixel outline inside the cell rather than on
            // the next one's edge.
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
        }
        painter.setPen(Qt::yellow);
        // Marks the first cell of the bottom row, at y 84, with the foreground label.
        painter.drawText(QRect(0, 84, 34, 28), Qt::AlignCenter, "FG");
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QString::fromUtf8("測試"));
    window.setGeometry(192, 114, 651, 359);
    QFont font("MS Sans Serif", 8);
    // The families are tried in order, so machines without the first font fall back to the later
    // ones.
    font.setFamilies({"MS Sans Serif", "DejaVu Sans", "Noto Sans CJK TC"});
    window.setFont(font);
    auto* picture = new QLabel(&window);
    picture->setGeometry(8, 8, 257, 306);
    // Read from the Qt resource system; a missing resource gives a null pixmap and an empty label.
    picture->setPixmap(QPixmap(":/bare/photo.bmp"));
    auto* memo = new QPlainTextEdit(&window);
    memo->setGeometry(272, 8, 217, 305);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    (new Grid(&window))->setGeometry(496, 8, 136, 112);
    const char* captions[] = {"用tcolor寫顏色 24bit", "用tcolor寫顏色 8bit",
                              "用scanline讀顏色 24bit", "用scanline讀顏色 8bit",
                              "顯示256色盤的rgb值"};
    // Five buttons stacked 32 pixels apart from y 128, just below the grid, which ends at y 120.
    for (int i = 0; i < 5; ++i)
        (new QPushButton(QString::fromUtf8(captions[i]), &window))
            ->setGeometry(496, 128 + 32 * i, 137, 25);
    window.show();
    return QApplication::exec();
}
