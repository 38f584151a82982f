// The window on a denser screen. ctest runs this with QT_SCALE_FACTOR at 1.5 and 2, which is
// how Qt stands a 144 or 192 pixels-per-inch screen in for the offscreen platform: every
// place, size and font of the definition scales by the same ratio, photograph and grid too.
#include <QFontMetrics>
#include <QtTest>

#include "app/Unit1.h"

class TestDensity : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void everythingScalesByTheRatio();
    void captionsFitTheirButtons();
    void photographAndGridAreDrawnAtTheDensity();

  private:
    double ratio_ = 1;
    std::unique_ptr<TForm1> form_;
};

void TestDensity::init() {
    ratio_ = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
    form_ = std::make_unique<TForm1>();
    Form1 = form_.get();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void TestDensity::cleanup() {
    Form1 = nullptr;
    form_.reset();
}

void TestDensity::everythingScalesByTheRatio() {
    QCOMPARE(form_->devicePixelRatioF(), ratio_);
    // The outer size is the definition's; the client area inside the frame is drawn with
    // ratio-times as many device pixels.
    QCOMPARE(form_->frameGeometry().size(), QSize(651, 359));
    QCOMPARE(form_->grab().size(), (QSizeF(form_->size()) * ratio_).toSize());
    // The definition's places hold in the screen's units, so on the device they are scaled.
    QCOMPARE(form_->Button5->geometry(), QRect(496, 256, 137, 25));
    QCOMPARE(form_->Memo1->geometry(), QRect(272, 8, 217, 305));
    QCOMPARE(form_->Image1->geometry(), QRect(8, 8, 257, 306));
    // 8 points at 96 pixels per inch is 11 pixels; on the device, 11 times the ratio.
    const QFontInfo font(form_->font());
    QVERIFY(std::abs(font.pixelSize() - 11) <= 1);
    QCOMPARE(font.pointSize(), 8);
}

void TestDensity::captionsFitTheirButtons() {
    for (TButton* button : form_->findChildren<TButton*>()) {
        const QFontMetrics metrics(button->font());
        const QRect text = metrics.boundingRect(button->text());
        QVERIFY2(text.width() + 8 <= button->width(), qPrintable(button->text()));
        QVERIFY2(metrics.height() + 4 <= button->height(), qPrintable(button->text()));
    }
}

void TestDensity::photographAndGridAreDrawnAtTheDensity() {
    const QImage photo = form_->Image1->grab().toImage();
    QCOMPARE(photo.size(), (QSizeF(257, 306) * ratio_).toSize());
    QCOMPARE(photo.pixelColor(0, 0), QColor(254, 246, 249));
    const QImage grid = form_->ColorGrid1->grab().toImage();
    QCOMPARE(grid.size(), (QSizeF(136, 112) * ratio_).toSize());
    // The middle of cell 9, pure red, in device pixels.
    const QPoint middle = (QPointF(form_->ColorGrid1->CellRect(9).center()) * ratio_).toPoint();
    QCOMPARE(grid.pixelColor(middle), QColor(255, 0, 0));
}

QTEST_MAIN(TestDensity)
#include "tst_density.moc"
