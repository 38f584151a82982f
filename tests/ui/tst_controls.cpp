/*
 * Qt Test cases for the platform UI layer: printf-style Format output, the message and error boxes
 * read through ReadModalBox, the memo's line list, and the image's canvas and bitmap drawing. Each
 * data-driven case pairs a _data slot that adds rows with a slot that fetches one row per run.
 * QTEST_MAIN builds the application and runs the private slots in order. The box cases rely on
 * ReadModalBox to show the box, record what it held and close it with a key.
 */
#include <QScreen>
#include <QtTest>
#include <stdexcept>

#include "platform/graphics/memory.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/format.h"
#include "platform/ui/image.h"
#include "platform/ui/memo.h"
#include "tests/support/message_box.h"

class TestControls : public QObject {
    Q_OBJECT

  private slots:
    void format_data();
    void format();
    void messageBox_data();
    void messageBox();
    void errorBoxShowsWhatEscapedAHandler_data();
    void errorBoxShowsWhatEscapedAHandler();
    void memoLines();
    void imageCanvasNeedsABitmap();
    void imagePaintsTheBitmapRows();
};

void TestControls::format_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // %3d pads to three columns, so 0 gets two leading spaces and 12 gets one.
    QTest::newRow("padded") << QString::fromStdString(Format("B=%3d G=%3d R=%3d ", 0, 12, 255))
                            << "B=  0 G= 12 R=255 ";
    // Multibyte UTF-8 in the format must pass through unchanged around the converted number.
    QTest::newRow("utf-8") << QString::fromStdString(Format("(0,0)的8bitCOLOR=%d ", 246))
                           << QString::fromUtf8("(0,0)的8bitCOLOR=246 ");
    QTest::newRow("plain") << QString::fromStdString(Format("256色值%d :", 255))
                           << QString::fromUtf8("256色值255 :");
}

void TestControls::format() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TestControls::messageBox_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void TestControls::messageBox() {
    QFETCH(int, key);
    const SeenBox seen = ReadModalBox([] { ShowMessage("some text"); }, Qt::Key(key));
    QVERIFY(seen.shown);  // and closed by the key, or ReadModalBox would not have returned
    QCOMPARE(seen.text, "some text");
    QCOMPARE(seen.title, "ui_tests");
    QCOMPARE(seen.buttons, QStringList{"OK"});
    QVERIFY(!seen.errorIcon);
    // The box's text width is capped at half the available screen width, so a 1920-pixel-wide area
    // gives a cap of 960.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(seen.textMaximumWidth, screen.width() / 2);
    QCOMPARE(seen.textLines, 1);
    // The box must sit on the centre of the available area within two pixels in total, which
    // allows for rounding on odd sizes. On failure the message prints the box geometry and the
    // screen size.
    QVERIFY2((seen.frame.center() - screen.center()).manhattanLength() <= 2,
             qPrintable(QString("%1,%2 %3x%4 in %5x%6")
                            .arg(seen.frame.x())
                            .arg(seen.frame.y())
                            .arg(seen.frame.width())
                            .arg(seen.frame.height())
                            .arg(screen.width())
                            .arg(screen.height())));
    // No modal widget may remain once the box has closed.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // A text wider than half the screen wraps there.
    const std::string longText(400, 'x');
    // Two 400-character words joined by a space, which the test expects to take two or more lines
    // under the same cap.
    const SeenBox wrapped = ReadModalBox([&] { ShowMessage(longText + " " + longText); });
    QVERIFY(wrapped.textLines >= 2);
    QCOMPARE(wrapped.textMaximumWidth, screen.width() / 2);
}

void TestControls::errorBoxShowsWhatEscapedAHandler_data() {
    QTest::addColumn<std::function<void()>>("handler");
    QTest::addColumn<QString>("message");
    QTest::newRow("runtime_error")
        << std::function<void()>([] { throw std::runtime_error("Scan line index out of range"); })
        << "Scan line index out of range";
    // The row expects an allocation failure arranged through FailAllocationAfter and
    // CheckAllocation to reach the box as Out of memory.
    QTest::newRow("bad_alloc") << std::function<void()>([] {
        FailAllocationAfter(1);
        CheckAllocation();
    }) << "Out of memory";
    // A thrown int is no std::exception and has no what() text, so the box must fall back to
    // Unknown error.
    QTest::newRow("unknown") << std::function<void()>([] { throw 42; }) << "Unknown error";
}

void TestControls::errorBoxShowsWhatEscapedAHandler() {
    QFETCH(std::function<void()>, handler);
    QFETCH(QString, message);
    // RunHandler must catch whatever the handler throws and show it as an error box rather than
    // let it leave the call.
    const SeenBox seen = ReadModalBox([&] { RunHandler(handler); });
    QVERIFY(seen.shown);
    QCOMPARE(seen.text, message);
    QVERIFY(seen.errorIcon);
    QCOMPARE(seen.buttons, QStringList{"OK"});
}

void TestControls::memoLines() {
    TMemo memo;
    TStrings* lines = memo.Lines();
    QCOMPARE(lines->Count(), 0);
    lines->Add("first");
    QCOMPARE(lines->Count(), 1);
    QCOMPARE(memo.toPlainText(), "first");
    // Typed text ending in a line break: the next line goes into the empty last paragraph.
    memo.moveCursor(QTextCursor::End);
    QTest::keyClicks(&memo, "typed");
    QTest::keyClick(&memo, Qt::Key_Return);
    QCOMPARE(lines->Count(), 1);
    // Add fills that empty paragraph instead of adding a new one after it, so no blank line
    // appears in the text.
    lines->Add("第三 line");
    QCOMPARE(lines->Count(), 2);
    QCOMPARE(memo.toPlainText(), QString::fromUtf8("firsttyped\n第三 line"));
    QCOMPARE(QString::fromStdString(lines->Strings(1)), QString::fromUtf8("第三 line"));
    // Indexes run from 0 to Count() - 1, so with two lines index 2 throws out_of_range.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, lines->Strings(2));
    // Tab moves the focus instead of inserting a tab character.
    QVERIFY(memo.tabChangesFocus());
}

void TestControls::imageCanvasNeedsABitmap() {
    // A graphic that is not a bitmap, used to check that Canvas refuses it.
    struct TOther : TGraphic {
        int Width() const override { return 2; }
        int Height() const override { return 2; }
    };
    TImage image;
    // A resized image already holds a bitmap of the widget's size, so Canvas succeeds and the
    // picture reports 5 by 4.
    image.resize(5, 4);
    TCanvas* canvas = image.Canvas();
    QVERIFY(canvas != nullptr);
    QCOMPARE(image.Picture()->Width(), 5);
    QCOMPARE(image.Picture()->Height(), 4);
    // With a non-bitmap graphic in place, the next Canvas call must throw EGraphicsError with the
    // text compared below.
    image.Picture()->SetGraphic(std::make_unique<TOther>());
    try {
        image.Canvas();
        QFAIL("a canvas on a graphic that is not a bitmap");
    } catch (const EGraphicsError& e) {
        QCOMPARE(QString(e.what()), "Can only modify an image if it contains a bitmap");
    }
}

void TestControls::imagePaintsTheBitmapRows() {
    TImage image;
    // With auto size on, the widget takes the bitmap's 3 by 2 size as soon as the bitmap is set.
    image.SetAutoSize(true);
    image.SetStretch(true);
    image.Picture()->SetGraphic(std::make_unique<TBitmap>(3, 2));
    QCOMPARE(image.size(), QSize(3, 2));
    TBitmap* bitmap = image.Picture()->Bitmap();
    std::uint8_t* pixel = bitmap->ScanLine(1) + 6;  // column 2 of the bottom row
    // Each row stores pixels as blue, green, red bytes, so writing 30, 20, 10 must show as red 10,
    // green 20, blue 30.
    pixel[0] = 30;
    pixel[1] = 20;
    pixel[2] = 10;
    QCOMPARE(image.grab().toImage().pixel(2, 1), qRgb(10, 20, 30));
    // After the switch to 8 bits per pixel, each byte is a palette index rather than a colour
    // channel.
    bitmap->SetPixelFormat(TPixelFormat::pf8bit);
    bitmap->ScanLine(0)[0] = 190;  // pure red in the halftone palette: 10 + 36 * 5
    QCOMPARE(image.grab().toImage().pixel(0, 0), qRgb(255, 0, 0));
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
