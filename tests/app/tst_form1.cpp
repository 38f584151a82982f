/*
 * Drives the main window through Qt Test as a user would: it clicks buttons and grid cells, types
 * into the memo and reads the modal boxes a command shows, then checks the picture's pixel bytes
 * and format, the grid's pick and the memo's lines. Each test gets a new window from init, which
 * also points the global Form1 at it, and the helpers in the anonymous namespace reach the picture
 * and grid only through that pointer. FailAllocationAfter and AllocationsBeforeFailure make the
 * n-th memory request fail and report whether it was reached. The tests use them to pin down the
 * order in which each command asks for memory and what remains after a failure. The last test
 * starts the built program with no display and reads what it prints.
 */
#include <QAccessible>
#include <QMouseEvent>
#include <QProcess>
#include <QtTest>
#include <cstring>
#include <memory>

#include "app/Unit1.h"
#include "platform/graphics/memory.h"
#include "tests/support/message_box.h"

namespace {

// Builds a QColor from a TColor's channels, so a grid colour can be compared with pixels read from
// a grabbed image.
QColor Colour(TColor c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

// Valid only between init and cleanup, while Form1 points at a live window.
TBitmap* Bitmap() {
    return Form1->Image1->Picture()->Bitmap();
}

// A point inside the given cell, in the grid's own coordinates, which is what the QTest mouse
// functions take.
QPoint CellCentre(int index) {
    return Form1->ColorGrid1->CellRect(index).center();
}

// A mouse move with the left button held, as a drag sends it.
void DragTo(QWidget* widget, QPoint to) {
    // The event's button is NoButton and its held buttons are LeftButton, which is how Qt
    // describes a move during a press. The global position is mapped from the local point.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), widget->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the event synchronously, so the grid has already acted on the move when
    // DragTo returns.
    QApplication::sendEvent(widget, &move);
}

// Counts the picture's change signals while it lives, passing them on to the view.
class ChangeCounter {
  public:
    // The handler in place is copied before it is replaced. The new lambda captures this, so the
    // counter must stay where it is while installed.
    ChangeCounter() : previous_(Form1->Image1->Picture()->OnChange) {
        Form1->Image1->Picture()->OnChange = [this] {
            ++count;
            previous_();
        };
    }
    // Restores the saved handler, so count has to be read before the counter leaves scope, as the
    // Button2 test does inside its own block.
    ~ChangeCounter() { Form1->Image1->Picture()->OnChange = previous_; }
    int count = 0;

  private:
    std::function<void()> previous_;
};

// Reads three bytes at offset 3 * x of row y in blue, green, red order. This only makes sense
// while the bitmap is pf24bit.
TRGBTriple PixelAt(const TBitmap& bitmap, int x, int y) {
    const std::uint8_t* p = bitmap.ScanLine(y) + 3 * x;
    return {p[0], p[1], p[2]};
}

// Puts a TColor's channels in PixelAt's byte order. For example, red (255, 0, 0) becomes {0, 0,
// 255}.
TRGBTriple Triple(TColor c) {
    return {BlueOf(c), GreenOf(c), RedOf(c)};
}

// Whether rows [from, to) of two bitmaps of one form hold the same pixel bytes.
bool SameRows(const TBitmap& a, const TBitmap& b, int from, int to) {
    // The row width in bytes comes from a alone: 3 per pixel for pf24bit, otherwise 1. A 257-pixel
    // 24-bit row compares 771 bytes, so b must have the same width and format.
    const int bytes = a.Width() * (a.PixelFormat() == TPixelFormat::pf24bit ? 3 : 1);
    for (int y = from; y < to; ++y)
        if (std::memcmp(a.ScanLine(y), b.ScanLine(y), static_cast<std::size_t>(bytes)) != 0)
            return false;
    return true;
}

// Returns "(no box)" when no box appears, so a missing box fails the comparison with a readable
// value instead of an empty one.
QString Click(QWidget* button, Qt::Key close = Qt::Key_Return) {
    const SeenBox box = ReadModalBox([&] { QTest::mouseClick(button, Qt::LeftButton); }, close);
    return box.shown ? box.text : QString("(no box)");
}

}  // namespace

// Each private slot is a test that QTEST_MAIN runs in declaration order, with init before and
// cleanup after each test and each data row.
class TestForm1 : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void windowSettings();
    void controls_data();
    void controls();
    void controlSettings();
    void focusStartsOnButton1AndTabFollowsTheNumbers();
    void gridPicksWithTheLeftButtonOnly();
    void gridLabel_data();
    void gridLabel();
    void typedLinesStay();
    void button1ShowsTheStoredTopLeftPixel();
    void button4ConvertsOnceAndShowsTheNearestIndex();
    void button1AfterButton4ShowsThePaletteColour();
    void failureReachesTheErrorBoxAndTheWindowGoesOn();
    void button2PaintsAllButTheBottomRow();
    void button3PaintsThenConverts();
    void button2OnAnEightBitPicturePaintsThePaletteColour();
    void button5ListsThePalette();
    void failuresPartWayKeepWhatWasDone_data();
    void failuresPartWayKeepWhatWasDone();
    void theIconIsCompiledIn();
    void everyFailurePointIsReportedAndKept_data();
    void everyFailurePointIsReportedAndKept();
    void noDisplayIsSaidInOneLine_data();
    void noDisplayIsSaidInOneLine();

  private:
    // Owns the window under test. Form1 only aliases it and is cleared before the window is
    // destroyed.
    std::unique_ptr<TForm1> form_;
};

void TestForm1::init() {
    form_ = std::make_unique<TForm1>();
    // Form1 must be set before anything here runs, because the namespace helpers reach the window
    // only through it.
    Form1 = form_.get();
    form_->show();
    // Waiting for exposure makes grab() and the synthetic clicks act on a shown window.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void TestForm1::cleanup() {
    // Called here, as the failure loop does after each try, so an injected failure left set by one
    // test cannot carry into the next.
    FailAllocationAfter(0);
    // Cleared before reset, so nothing reaches the destroyed window through the global.
    Form1 = nullptr;
    form_.reset();
}

void TestForm1::windowSettings() {
    QCOMPARE(form_->windowTitle(), QString::fromUtf8("測試"));
    // The frame position and size are the definition's outer values, checked before the resize
    // below changes the size.
    QCOMPARE(form_->frameGeometry().topLeft(), QPoint(192, 114));
    QCOMPARE(form_->frameGeometry().size(), QSize(651, 359));
    QCOMPARE(form_->font().families().value(0), "MS Sans Serif");
    // Besides the definition's family, the font's list holds a CJK family, which covers the
    // Chinese title and captions.
    QVERIFY(form_->font().families().contains("Noto Sans CJK TC"));
    QCOMPARE(form_->font().pointSize(), 8);
    // The window background is the application palette's Button colour, not its Window colour.
    QCOMPARE(form_->palette().color(QPalette::Window),
             QGuiApplication::palette().color(QPalette::Button));
    QCOMPARE(form_->property("PixelsPerInch").toInt(), 96);
    QCOMPARE(form_->property("TextHeight").toInt(), 13);
    QCOMPARE(form_->property("OldCreateOrder").toBool(), false);
    // Resizable, controls anchored top left.
    form_->resize(900, 500);
    // After the resize, Button5 keeps its place, so nothing follows the window's new size.
    QCOMPARE(form_->Button5->geometry(), QRect(496, 256, 137, 25));
}

// One row per control, in the form's top-to-bottom order rather than by button number, with
// geometry in client coordinates.
void TestForm1::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Image1") << "Image1" << QRect(8, 8, 257, 306) << "";
    QTest::newRow("Memo1") << "Memo1" << QRect(272, 8, 217, 305) << "";
    QTest::newRow("ColorGrid1") << "ColorGrid1" << QRect(496, 8, 136, 112) << "";
    QTest::newRow("Button2") << "Button2" << QRect(496, 128, 137, 25)
                             << QString::fromUtf8("用tcolor寫顏色 24bit");
    QTest::newRow("Button3") << "Button3" << QRect(496, 160, 137, 25)
                             << QString::fromUtf8("用tcolor寫顏色 8bit");
    QTest::newRow("Button1") << "Button1" << QRect(496, 192, 137, 25)
                             << QString::fromUtf8("用scanline讀顏色 24bit");
    QTest::newRow("Button4") << "Button4" << QRect(496, 224, 137, 25)
                             << QString::fromUtf8("用scanline讀顏色 8bit");
    QTest::newRow("Button5") << "Button5" << QRect(496, 256, 137, 25)
                             << QString::fromUtf8("顯示256色盤的rgb值");
}

void TestForm1::controls() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    auto* control = form_->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->geometry(), geometry);
    if (auto* button = qobject_cast<TButton*>(control)) {
        QCOMPARE(button->text(), caption);
        // OnClick() gives the handler as text, and each button's handler is its own name followed
        // by Click, for example Button4Click.
        QCOMPARE(button->OnClick(), name + "Click");
        // What a screen reader hears.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name), caption);
    }
}

void TestForm1::controlSettings() {
    QVERIFY(form_->Image1->AutoSize());
    QVERIFY(form_->Image1->Stretch());
    // The picture is the definition's 257 by 306 bitmap in 24-bit form. Its top left pixel shows
    // (254, 246, 249), the value Button1 reports later.
    QCOMPARE(Bitmap()->Width(), 257);
    QCOMPARE(Bitmap()->Height(), 306);
    QCOMPARE(Bitmap()->PixelFormat(), TPixelFormat::pf24bit);
    QCOMPARE(form_->Image1->grab().toImage().pixelColor(0, 0), QColor(254, 246, 249));

    // ScrollBars keeps the definition's text, while the editor itself shows the matching always-on
    // vertical bar.
    QCOMPARE(form_->Memo1->ScrollBars(), "ssVertical");
    QCOMPARE(form_->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(form_->Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(form_->Memo1->ImeName(), QString::fromUtf8("中文 (繁體) - 新注音"));
    // The IME name is only stored. Input methods stay enabled on the editor so Chinese can be
    // typed.
    QVERIFY(form_->Memo1->testAttribute(Qt::WA_InputMethodEnabled));
    QCOMPARE(form_->Memo1->Lines()->Count(), 0);

    // The grid starts with cell 12 picked, has no background selection and never takes focus.
    QCOMPARE(form_->ColorGrid1->ForegroundIndex(), 12);
    QVERIFY(!form_->ColorGrid1->BackgroundEnabled());
    QVERIFY(!form_->ColorGrid1->Ctl3D());
    QCOMPARE(form_->ColorGrid1->property("ParentCtl3D").toBool(), false);
    QCOMPARE(form_->ColorGrid1->focusPolicy(), Qt::NoFocus);
    // 16 cells of 34 by 28 tile the 136 by 112 grid as four rows of four.
    for (int i = 0; i < 16; ++i)
        QCOMPARE(form_->ColorGrid1->CellRect(i).size(), QSize(34, 28));
}

void TestForm1::focusStartsOnButton1AndTabFollowsTheNumbers() {
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    // Focus starts on Button1 even though Button2 sits higher. Tab then goes 2, 3, 4, 5, Memo1 and
    // wraps back to Button1.
    QCOMPARE(QApplication::focusWidget(), form_->Button1);
    const QList<QWidget*> order = {form_->Button2, form_->Button3, form_->Button4,
                                   form_->Button5, form_->Memo1,   form_->Button1};
    for (QWidget* next : order) {
        // Each Tab goes to whatever widget holds focus at that moment, so the loop walks the chain
        // one step at a time.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // A click on the grid takes no focus.
    QTest::mouseClick(form_->ColorGrid1, Qt::LeftButton, {}, CellCentre(3));
    QCOMPARE(QApplication::focusWidget(), form_->Button1);
}

void TestForm1::gridPicksWithTheLeftButtonOnly() {
    TColorGrid* grid = form_->ColorGrid1;
    QCOMPARE(grid->ForegroundColor(), RGBToColor(0, 0, 255));  // cell 12: default entry 16
    // A right click leaves the pick at 12. Only the left button picks.
    QTest::mouseClick(grid, Qt::RightButton, {}, CellCentre(1));
    QCOMPARE(grid->ForegroundIndex(), 12);
    QTest::mouseClick(grid, Qt::LeftButton, {}, CellCentre(1));
    QCOMPARE(grid->ForegroundIndex(), 1);
    QCOMPARE(grid->ForegroundColor(), RGBToColor(128, 0, 0));
    // A drag with the left button held picks every cell it passes over.
    QTest::mousePress(grid, Qt::LeftButton, {}, CellCentre(0));
    DragTo(grid, CellCentre(5));
    QCOMPARE(grid->ForegroundIndex(), 5);
    DragTo(grid, CellCentre(15));
    QCOMPARE(grid->ForegroundIndex(), 15);
    QTest::mouseRelease(grid, Qt::LeftButton, {}, CellCentre(15));
    QCOMPARE(grid->ForegroundColor(), RGBToColor(255, 255, 255));
    // The cell colours: default palette entries 0-7, then 12-19.
    QCOMPARE(TColorGrid::CellColor(7), RGBToColor(192, 192, 192));
    QCOMPARE(TColorGrid::CellColor(8), RGBToColor(128, 128, 128));
}

// The expected label colours follow one rule per channel: 128 or more gives 0, below gives 255.
// For example, maroon (128, 0, 0) gets (0, 255, 255), and blue (0, 0, 255) gets yellow.
void TestForm1::gridLabel_data() {
    QTest::addColumn<int>("cell");
    QTest::addColumn<QColor>("label");
    QTest::newRow("blue, the start") << 12 << QColor(255, 255, 0);
    QTest::newRow("black") << 0 << QColor(255, 255, 255);
    QTest::newRow("maroon: 128 counts as light") << 1 << QColor(0, 255, 255);
    QTest::newRow("grey") << 8 << QColor(0, 0, 0);
    QTest::newRow("white") << 15 << QColor(0, 0, 0);
}

void TestForm1::gridLabel() {
    QFETCH(int, cell);
    QFETCH(QColor, label);
    TColorGrid* grid = form_->ColorGrid1;
    QTest::mouseClick(grid, Qt::LeftButton, {}, CellCentre(cell));
    QCOMPARE(Colour(TColorGrid::LabelColor(TColorGrid::CellColor(cell))), label);
    // Look at the grid as drawn. The label's pixels are blends of the cell's colour and the
    // label's (text is antialiased), the strongest of them close to the label's colour, and
    // they sit centred in the cell. Another cell is its colour inside a black outline.
    const QImage drawn = grid->grab().toImage();
    const QColor fill = Colour(TColorGrid::CellColor(cell));
    const QRect r = grid->CellRect(cell);
    const auto between = [](int v, int a, int b) {
        return v >= std::min(a, b) && v <= std::max(a, b);
    };
    QRect marked;
    int strongest = 0;
    // Scans only the cell's interior. QRect's right() and bottom() are the last pixels, so the
    // strict bounds skip the one-pixel border, and every pixel that differs from the fill counts
    // as label.
    for (int y = r.top() + 1; y < r.bottom(); ++y)
        for (int x = r.left() + 1; x < r.right(); ++x) {
            const QColor p = drawn.pixelColor(x, y);
            if (p == fill)
                continue;
            // Each channel of a label pixel must lie between the fill and the label colour, which
            // is true of any antialiased blend of the two.
            QVERIFY(between(p.red(), fill.red(), label.red()));
            QVERIFY(between(p.green(), fill.green(), label.green()));
            QVERIFY(between(p.blue(), fill.blue(), label.blue()));
            // The distance is the sum of the channel differences from the fill.
            const int distance = std::abs(p.red() - fill.red()) +
                                 std::abs(p.green() - fill.green()) +
                                 std::abs(p.blue() - fill.blue());
            strongest = std::max(strongest, distance);
            // Grows to the bounding box of all label pixels, whose centre is compared with the
            // cell's below.
            marked |= QRect(x, y, 1, 1);
        }
    const int full = std::abs(label.red() - fill.red()) + std::abs(label.green() - fill.green()) +
                     std::abs(label.blue() - fill.blue());
    // Some pixel must reach three quarters of the full distance. White on black has a full
    // distance of 765, so some pixel must differ by at least 574, since 574 * 4 = 2296 >= 2295.
    QVERIFY2(strongest * 4 >= full * 3, "the label is drawn in its colour");
    QVERIFY((marked.center() - r.center()).manhattanLength() <= 4);
    // Cell 13 is the reference, or 14 when 13 is the one clicked. Its whole rectangle must be a
    // black border around a plain fill, with no label.
    const int other = cell == 13 ? 14 : 13;
    const QRect o = grid->CellRect(other);
    for (int y = o.top(); y <= o.bottom(); ++y)
        for (int x = o.left(); x <= o.right(); ++x) {
            const bool edge = x == o.left() || x == o.right() || y == o.top() || y == o.bottom();
            QCOMPARE(drawn.pixelColor(x, y),
                     edge ? QColor(Qt::black) : Colour(TColorGrid::CellColor(other)));
        }
}

void TestForm1::typedLinesStay() {
    TMemo* memo = form_->Memo1;
    QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    QTest::keyClicks(memo, "hello");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "world");
    // The command shows a box, which Click closes with Return, and the typed text must come
    // through it unchanged.
    QCOMPARE(Click(form_->Button1), QString::fromUtf8("(0,0)的R=254 G=246 B=249"));
    QCOMPARE(memo->toPlainText(), "hello\nworld");
    // Lines() must agree with the editor's document: two lines, with no empty line after "world".
    QCOMPARE(memo->Lines()->Count(), 2);
}

void TestForm1::button1ShowsTheStoredTopLeftPixel() {
    const SeenBox box = ReadModalBox([&] { QTest::mouseClick(form_->Button1, Qt::LeftButton); });
    QVERIFY(box.shown);
    QCOMPARE(box.text, QString::fromUtf8("(0,0)的R=254 G=246 B=249"));
    // Only an OK button and no error icon, which tells this information box apart from the "Out of
    // memory" box.
    QCOMPARE(box.buttons, QStringList{"OK"});
    QVERIFY(!box.errorIcon);
    QCOMPARE(box.title, "app_tests");
    // Reading the pixel in 24-bit form leaves the format as it was.
    QCOMPARE(Bitmap()->PixelFormat(), TPixelFormat::pf24bit);
}

void TestForm1::button4ConvertsOnceAndShowsTheNearestIndex() {
    // (254, 246, 249) is nearest to halftone entry 246, (255, 251, 240): distance 1 + 25 + 81,
    // against 118 for white and 166 for the lightest grey.
    QCOMPARE(Click(form_->Button4, Qt::Key_Escape), QString::fromUtf8("(0,0)的8bitCOLOR=246 "));
    QCOMPARE(Bitmap()->PixelFormat(), TPixelFormat::pf8bit);
    // After conversion, the view shows the palette entry's colour, not the stored original.
    QCOMPARE(form_->Image1->grab().toImage().pixelColor(0, 0), QColor(255, 251, 240));
    // The pixel storage's address is kept, so the second press can show it did not convert or
    // reallocate again.
    const std::uint8_t* storage = Bitmap()->ScanLine(0);
    QCOMPARE(Click(form_->Button4), QString::fromUtf8("(0,0)的8bitCOLOR=246 "));
    QCOMPARE(Bitmap()->ScanLine(0), storage);
}

void TestForm1::button1AfterButton4ShowsThePaletteColour() {
    QCOMPARE(Click(form_->Button4), QString::fromUtf8("(0,0)的8bitCOLOR=246 "));
    // Back in 24-bit form, the pixel is the palette colour, because the 8-bit conversion dropped
    // the original value.
    QCOMPARE(Click(form_->Button1), QString::fromUtf8("(0,0)的R=255 G=251 B=240"));
    QCOMPARE(Bitmap()->PixelFormat(), TPixelFormat::pf24bit);
}

void TestForm1::failureReachesTheErrorBoxAndTheWindowGoesOn() {
    // The first request is the 8-bit storage: the conversion fails, the picture stays 24-bit.
    FailAllocationAfter(1);
    SeenBox box = ReadModalBox([&] { QTest::mouseClick(form_->Button4, Qt::LeftButton); });
    QCOMPARE(box.text, "Out of memory");
    QVERIFY(box.errorIcon);
    QCOMPARE(Bitmap()->PixelFormat(), TPixelFormat::pf24bit);
    // The second is a block of the row table: the conversion has happened and stays.
    FailAllocationAfter(2);
    box = ReadModalBox([&] { QTest::mouseClick(form_->Button4, Qt::LeftButton); }, Qt::Key_Escape);
    QCOMPARE(box.text, "Out of memory");
    QCOMPARE(Bitmap()->PixelFormat(), TPixelFormat::pf8bit);
    // After the second failed try, the conversion already done is kept, and a plain press works as
    // usual.
    QCOMPARE(Click(form_->Button4), QString::fromUtf8("(0,0)的8bitCOLOR=246 "));
}

void TestForm1::button2PaintsAllButTheBottomRow() {
    // A copy taken before painting, used to check that the bottom row is left as it was.
    const TBitmap before = *Bitmap();
    int changes = 0;
    {
        ChangeCounter counter;
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        changes = counter.count;
    }
    // One change a pixel, nothing batched; the switch to the form it has signals nothing.
    QCOMPARE(changes, 305 * 257);
    QCOMPARE(Bitmap()->PixelFormat(), TPixelFormat::pf24bit);
    // The picked cell 12 is blue, which is stored as the bytes {255, 0, 0} in blue, green, red
    // order.
    const TRGBTriple blue = {255, 0, 0};
    for (int y = 0; y < 305; ++y)
        for (int x = 0; x < 257; ++x)
            QVERIFY(PixelAt(*Bitmap(), x, y) == blue);
    // Row 305, the last of 306, keeps its original bytes.
    QVERIFY(SameRows(*Bitmap(), before, 305, 306));
    const QImage shown = form_->Image1->grab().toImage();
    QCOMPARE(shown.pixelColor(256, 304), QColor(0, 0, 255));
    const TRGBTriple kept = PixelAt(before, 0, 305);
    QCOMPARE(shown.pixelColor(0, 305), QColor(kept.Red, kept.Green, kept.Blue));
}

void TestForm1::button3PaintsThenConverts() {
    // The original converted to 8-bit with no painting. This is what the unpainted bottom row must
    // match after Button3.
    TBitmap expectedBottom = *Bitmap();
    expectedBottom.SetPixelFormat(TPixelFormat::pf8bit);
    // The colour picked before the press is the one used: grey, which the halftone palette
    // holds at 246 + 2, a copy of default entry 12.
    QTest::mouseClick(form_->ColorGrid1, Qt::LeftButton, {}, CellCentre(8));
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    QCOMPARE(Bitmap()->PixelFormat(), TPixelFormat::pf8bit);
    for (int y = 0; y < 305; ++y)
        for (int x = 0; x < 257; ++x)
            QCOMPARE(int{Bitmap()->ScanLine(y)[x]}, 248);
    QVERIFY(SameRows(*Bitmap(), expectedBottom, 305, 306));
    // The view shows grey at (10, 10), so the index is drawn through the palette.
    QCOMPARE(form_->Image1->grab().toImage().pixelColor(10, 10), QColor(128, 128, 128));
}

void TestForm1::button2OnAnEightBitPicturePaintsThePaletteColour() {
    // The original taken through 8-bit and back. This matches the bottom row after Button4 and
    // then Button2, since Button2 leaves row 305 as the conversions left it.
    TBitmap expected = *Bitmap();
    expected.SetPixelFormat(TPixelFormat::pf8bit);
    expected.SetPixelFormat(TPixelFormat::pf24bit);
    QCOMPARE(Click(form_->Button4), QString::fromUtf8("(0,0)的8bitCOLOR=246 "));
    QTest::mouseClick(form_->ColorGrid1, Qt::LeftButton, {}, CellCentre(9));
    // While 8-bit, each painted pixel holds the index of the nearest entry: pure red, at
    // 10 + 36 * 5 in the cube.
    TCanvas* canvas = form_->Image1->Canvas();
    canvas->SetPixel(0, 0, form_->ColorGrid1->ForegroundColor());
    QCOMPARE(int{Bitmap()->ScanLine(0)[0]}, 190);
    // On an 8-bit picture, Button2 switches back to 24-bit and writes the red it was given, not
    // the palette index.
    QTest::mouseClick(form_->Button2, Qt::LeftButton);
    QCOMPARE(Bitmap()->PixelFormat(), TPixelFormat::pf24bit);
    for (int y = 0; y < 305; ++y)
        for (int x = 0; x < 257; ++x)
            QVERIFY(PixelAt(*Bitmap(), x, y) == Triple(RGBToColor(255, 0, 0)));
    QVERIFY(SameRows(*Bitmap(), expected, 305, 306));
    QCOMPARE(Click(form_->Button1), QString::fromUtf8("(0,0)的R=255 G=0 B=0"));
}

void TestForm1::button5ListsThePalette() {
    // What Button5 leaves outside its stripes: the original taken through 8-bit and back.
    TBitmap converted = *Bitmap();
    converted.SetPixelFormat(TPixelFormat::pf8bit);
    converted.SetPixelFormat(TPixelFormat::pf24bit);
    TMemo* memo = form_->Memo1;
    QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    QTest::keyClicks(memo, "typed first");

    QTest::mouseClick(form_->Button5, Qt::LeftButton);
    // In the editor's document as soon as the handler has returned.
    QCOMPARE(memo->document()->blockCount(), 1 + 256);
    QCOMPARE(memo->Lines()->Count(), 1 + 256);
    QCOMPARE(memo->Lines()->Strings(0), "typed first");
    for (int r = 0; r < 256; ++r) {
        const TPaletteEntry& e = kHalftonePalette[static_cast<std::size_t>(r)];
        // Each number is right-aligned in three places, so 0 prints as two spaces and then 0, as
        // the line for entry 190 shows.
        const QString expected = QString::fromUtf8("256色值%1 :B=%2 G=%3 R=%4 ")
                                     .arg(r)
                                     .arg(e.Blue, 3)
                                     .arg(e.Green, 3)
                                     .arg(e.Red, 3);
        QCOMPARE(QString::fromStdString(memo->Lines()->Strings(1 + r)), expected);
    }
    QCOMPARE(QString::fromStdString(memo->Lines()->Strings(1 + 190)),
             QString::fromUtf8("256色值190 :B=  0 G=  0 R=255 "));

    QCOMPARE(Bitmap()->PixelFormat(), TPixelFormat::pf24bit);
    // Row r holds entry r across columns 0 to 255, which covers 256 rows for 256 entries.
    for (int r = 0; r < 256; ++r) {
        const TPaletteEntry& e = kHalftonePalette[static_cast<std::size_t>(r)];
        for (int x = 0; x < 256; ++x)
            QVERIFY(PixelAt(*Bitmap(), x, r) == (TRGBTriple{e.Blue, e.Green, e.Red}));
        // The last column is not part of the stripes.
        QVERIFY(PixelAt(*Bitmap(), 256, r) == PixelAt(converted, 256, r));
    }
    // Rows 256 to 305 match the converted copy.
    QVERIFY(SameRows(*Bitmap(), converted, 256, 306));
    QCOMPARE(form_->Image1->grab().toImage().pixelColor(100, 190), QColor(255, 0, 0));

    // A second press: the same 256 lines again, after the first.
    const TBitmap afterFirst = *Bitmap();
    QTest::mouseClick(form_->Button5, Qt::LeftButton);
    // 1 typed line plus 2 listings of 256 lines each.
    QCOMPARE(memo->Lines()->Count(), 1 + 512);
    for (int r = 0; r < 256; ++r)
        QCOMPARE(memo->Lines()->Strings(257 + r), memo->Lines()->Strings(1 + r));
    QVERIFY(SameRows(*Bitmap(), afterFirst, 0, 306));
}

void TestForm1::failuresPartWayKeepWhatWasDone_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("failAt");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("lines");
    // Button5 asks, in order: the 8-bit storage (1), the 306 blocks of each table (2 to 613),
    // the 24-bit storage (614), then one text a line (615 on).
    QTest::newRow("Button3 converting") << "Button3" << 1 << 24 << 0;
    QTest::newRow("Button5 converting") << "Button5" << 1 << 24 << 0;
    QTest::newRow("Button5 first table") << "Button5" << 2 << 8 << 0;
    QTest::newRow("Button5 second table") << "Button5" << 613 << 8 << 0;
    QTest::newRow("Button5 back to 24-bit") << "Button5" << 614 << 8 << 0;
    // Requests 615 and 616 each give a line, and the third line's text fails. That leaves 2 lines
    // in a picture already back in 24-bit form.
    QTest::newRow("Button5 third line") << "Button5" << 617 << 24 << 2;
    // 307 is Button1's last request, the same count the failure loop below expects for it.
    QTest::newRow("Button1 formatting") << "Button1" << 307 << 24 << 0;
}

void TestForm1::failuresPartWayKeepWhatWasDone() {
    QFETCH(QString, button);
    QFETCH(int, failAt);
    QFETCH(int, format);
    QFETCH(int, lines);
    FailAllocationAfter(failAt);
    const SeenBox box = ReadModalBox(
        [&] { QTest::mouseClick(form_->findChild<TButton*>(button), Qt::LeftButton); });
    QVERIFY(box.shown);
    QCOMPARE(box.text, "Out of memory");
    QVERIFY(box.errorIcon);
    // 0 shows that the failure set above was reached, which is the test the loop below uses to
    // tell a failed try.
    QCOMPARE(AllocationsBeforeFailure(), 0);
    QCOMPARE(static_cast<int>(Bitmap()->PixelFormat()), format);
    QCOMPARE(form_->Memo1->Lines()->Count(), lines);
    if (button == "Button3")  // the painting before the conversion stays
        QVERIFY(PixelAt(*Bitmap(), 5, 5) == (TRGBTriple{255, 0, 0}));
    // The window goes on working.
    QTest::mouseClick(form_->Button5, Qt::LeftButton);
    QCOMPARE(form_->Memo1->Lines()->Count(), lines + 256);
}

void TestForm1::theIconIsCompiledIn() {
    // MAINICON, which the application gives its windows, is the 256-pixel icon installed in
    // the hicolor theme.
    const QImage compiled(":/pixel-access/MAINICON.png");
    // The source directory macro joins the path by string literal concatenation.
    const QImage installed(PIXEL_ACCESS_SOURCE_DIR "/resources/icons/256.png");
    QVERIFY(!compiled.isNull());
    QCOMPARE(compiled.size(), QSize(256, 256));
    // QImage equality compares size, format and every pixel.
    QCOMPARE(compiled, installed);
}

void TestForm1::everyFailurePointIsReportedAndKept_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("startFormat");
    QTest::newRow("Button1") << "Button1" << 24;
    // Button2 starts from an 8-bit picture, where it has a format switch to make. The count below
    // expects exactly 1 failure for it.
    QTest::newRow("Button2 on 8-bit") << "Button2" << 8;
    QTest::newRow("Button3") << "Button3" << 24;
    QTest::newRow("Button4") << "Button4" << 24;
    QTest::newRow("Button5") << "Button5" << 24;
}

// Fails the n-th request for memory, for n = 1, 2, ... until the command gets through. Each
// time the error box says so, the window goes on, and what the command did before the
// failure stays: its format switches and the lines it appended. Under the sanitizers a table
// or text not released on the way out shows as a leak.
void TestForm1::everyFailurePointIsReportedAndKept() {
    QFETCH(QString, button);
    QFETCH(int, startFormat);
    auto* target = form_->findChild<TButton*>(button);
    int failures = 0;
    // Goes on until a try with the n-th request failing gets through. The number of tries that
    // failed is the number of requests the command makes.
    for (int n = 1;; ++n) {
        // Each try starts from the same format and an empty memo, so earlier tries cannot change
        // what this one shows.
        Bitmap()->SetPixelFormat(static_cast<TPixelFormat>(startFormat));
        form_->Memo1->clear();
        FailAllocationAfter(n);
        const SeenBox box = ReadModalBox([&] { QTest::mouseClick(target, Qt::LeftButton); });
        const bool failed = AllocationsBeforeFailure() == 0;
        // Injection is turned off before the checks, because a failing QCOMPARE returns at once
        // and would otherwise leave it set for later code.
        FailAllocationAfter(0);
        if (!failed) {
            // Got through: the read-out commands showed their message, the rest none.
            QCOMPARE(box.shown, button == "Button1" || button == "Button4");
            QVERIFY(!box.errorIcon);
            break;
        }
        ++failures;
        QVERIFY2(box.shown && box.errorIcon, qPrintable(QString("at %1").arg(n)));
        QCOMPARE(box.text, "Out of memory");
        const int lines = form_->Memo1->Lines()->Count();
        if (button == "Button5") {
            // 1: to 8-bit; 2 to 613: the two tables; 614: back to 24-bit; then a text a line.
            const int expectedFormat = n == 1 || n >= 615 ? 24 : 8;
            QCOMPARE(static_cast<int>(Bitmap()->PixelFormat()), expectedFormat);
            QCOMPARE(lines, std::max(0, n - 615));
        } else {
            QCOMPARE(lines, 0);
        }
        if (button == "Button4")
            QCOMPARE(static_cast<int>(Bitmap()->PixelFormat()), n == 1 ? 24 : 8);
    }
    const QMap<QString, int> expected = {
        {"Button1", 307}, {"Button2", 1}, {"Button3", 1}, {"Button4", 308}, {"Button5", 870}};
    QCOMPARE(failures, expected[button]);
    qInfo("%s: %d failures injected", qPrintable(button), failures);
}

void TestForm1::noDisplayIsSaidInOneLine_data() {
    QTest::addColumn<QString>("display");
    // One case has no display variable at all. The other has a DISPLAY naming a server that cannot
    // be reached.
    QTest::newRow("none") << "";
    QTest::newRow("unreachable") << ":97";
}

void TestForm1::noDisplayIsSaidInOneLine() {
    QFETCH(QString, display);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removing these from the inherited environment makes the child pick its own platform instead
    // of the one the tests use.
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("DISPLAY");
    if (!display.isEmpty())
        environment.insert("DISPLAY", display);
    QProcess program;
    program.setProcessEnvironment(environment);
    // The macro is the built program's path.
    program.start(PIXEL_ACCESS_EXE, {});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // A normal exit with code 1, not a crash, while no window can be opened.
    QCOMPARE(program.exitCode(), 1);
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(said.endsWith("xvfb-run\n"), qPrintable(said));
    // The message must be one line, ending with xvfb-run.
    QCOMPARE(said.count('\n'), 1);
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
