// A long run on the real window: a seeded random sequence of what a user does, with the state
// checked after every action, and the memory compared between action 200 and the end.
// PIXEL_ACCESS_SOAK_ACTIONS sets the count (150 by default; scripts/soak runs 2,000) and
// PIXEL_ACCESS_SOAK_SEED the seed.
#include <malloc.h>

#include <QFile>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QtTest>

#include "app/Unit1.h"
#include "tests/support/message_box.h"

namespace {

// Valid only while Form1 points at the test's local window.
TBitmap* Bitmap() {
    return Form1->Image1->Picture()->Bitmap();
}

// Resident memory, after handing freed heap back to the system.
double ResidentMiB() {
    // Frees heap back to the system first, so the reading counts memory in use rather than freed
    // blocks the allocator keeps.
    malloc_trim(0);
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The second field of statm is resident pages. With 4,096-byte pages, 2,560 pages give 10.0
    // MiB. If the file cannot be opened, the function returns 0.
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * 4096.0 / (1024.0 * 1024.0);
}

}  // namespace

class TestSoak : public QObject {
    Q_OBJECT

  private slots:
    void randomActionsKeepTheStateTheyShould();
};

void TestSoak::randomActionsKeepTheStateTheyShould() {
    const int actions = qEnvironmentVariableIsSet("PIXEL_ACCESS_SOAK_ACTIONS")
                            ? qEnvironmentVariableIntValue("PIXEL_ACCESS_SOAK_ACTIONS")
                            : 150;
    const auto seed =
        qEnvironmentVariableIsSet("PIXEL_ACCESS_SOAK_SEED")
            ? static_cast<quint32>(qEnvironmentVariableIntValue("PIXEL_ACCESS_SOAK_SEED"))
            : 20261215u;
    TForm1 form;
    Form1 = &form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The same seed gives the same sequence of actions, so a failing run can be replayed by
    // setting PIXEL_ACCESS_SOAK_SEED.
    QRandomGenerator random(seed);

    // The expected state, tracked beside the window: memo lines, format in bits and the picked
    // cell, which starts at 12 as the definition sets it.
    int lines = 0;
    int format = 24;
    int picked = 12;
    int presses = 0;
    int typed = 0;
    double memoryAt200 = 0;
    const auto cellCentre = [&](int cell) { return form.ColorGrid1->CellRect(cell).center(); };
    // Closes each box with Return or Escape at random, so both ways of closing get exercised.
    const auto closeKey = [&] { return random.bounded(2) ? Qt::Key_Return : Qt::Key_Escape; };

    for (int action = 1; action <= actions; ++action) {
        // Nine kinds of action, each equally likely.
        const int kind = static_cast<int>(random.bounded(9));
        const QString step = QString("action %1 (kind %2)").arg(action).arg(kind);
        switch (kind) {
            case 0: {
                const SeenBox box = ReadModalBox(
                    [&] { QTest::mouseClick(form.Button1, Qt::LeftButton); }, closeKey());
                const std::uint8_t* p = Bitmap()->ScanLine(0);
                QCOMPARE(box.text,
                         QString::fromUtf8("(0,0)的R=%1 G=%2 B=%3").arg(p[2]).arg(p[1]).arg(p[0]));
                format = 24;
                break;
            }
            case 1:
            case 2: {
                QTest::mouseClick(kind == 1 ? form.Button2 : form.Button3, Qt::LeftButton);
                format = kind == 1 ? 24 : 8;
                // Every grid colour is in the palette, so the picked colour comes through.
                const TColor colour = TColorGrid::CellColor(picked);
                // (128, 304) lies in the painted rows 0 to 304. Reading back the exact grid colour
                // holds in both formats.
                QVERIFY2(Bitmap()->Canvas()->Pixel(128, 304) == colour, qPrintable(step));
                break;
            }
            case 3: {
                const SeenBox box = ReadModalBox(
                    [&] { QTest::mouseClick(form.Button4, Qt::LeftButton); }, closeKey());
                QCOMPARE(box.text,
                         QString::fromUtf8("(0,0)的8bitCOLOR=%1 ").arg(Bitmap()->ScanLine(0)[0]));
                format = 8;
                break;
            }
            case 4:
                QTest::mouseClick(form.Button5, Qt::LeftButton);
                // Each listing appends 256 lines and leaves the picture in 24-bit form.
                lines += 256;
                format = 24;
                ++presses;
                break;
            case 5: {
                const int cell = static_cast<int>(random.bounded(16));
                QTest::mouseClick(form.ColorGrid1, Qt::LeftButton, {}, cellCentre(cell));
                picked = cell;
                break;
            }
            case 6:
                // A right click must leave the pick as it was, which the check after the switch
                // confirms.
                QTest::mouseClick(form.ColorGrid1, Qt::RightButton, {},
                                  cellCentre(static_cast<int>(random.bounded(16))));
                break;
            case 7: {
                QTest::mouseClick(form.Memo1->viewport(), Qt::LeftButton);
                // Ctrl+End puts the cursor at the end of the text before typing.
                QTest::keyClick(form.Memo1, Qt::Key_End, Qt::ControlModifier);
                // A new line of its own, after the lines already there.
                if (!form.Memo1->document()->lastBlock().text().isEmpty())
                    QTest::keyClick(form.Memo1, Qt::Key_Return);
                QString word;
                for (int i = 0, n = 1 + static_cast<int>(random.bounded(12)); i < n; ++i)
                    word += QChar('a' + static_cast<int>(random.bounded(26)));
                QTest::keyClicks(form.Memo1, word);
                QTest::keyClick(form.Memo1, Qt::Key_Return);
                // Counted as one line, since the check below compares this with Lines()->Count().
                lines += 1;
                ++typed;
                break;
            }
            case 8: {
                const int from = static_cast<int>(random.bounded(16));
                const int to = static_cast<int>(random.bounded(16));
                QTest::mousePress(form.ColorGrid1, Qt::LeftButton, {}, cellCentre(from));
                QMouseEvent move(QEvent::MouseMove, QPointF(cellCentre(to)),
                                 form.ColorGrid1->mapToGlobal(QPointF(cellCentre(to))),
                                 Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(form.ColorGrid1, &move);
                QTest::mouseRelease(form.ColorGrid1, Qt::LeftButton, {}, cellCentre(to));
                picked = to;
                break;
            }
        }
        // Every action is followed by the same four checks. activeModalWidget being null shows
        // that each box was closed.
        QVERIFY2(static_cast<int>(Bitmap()->PixelFormat()) == format, qPrintable(step));
        QVERIFY2(form.Memo1->Lines()->Count() == lines, qPrintable(step));
        QVERIFY2(form.ColorGrid1->ForegroundIndex() == picked, qPrintable(step));
        QVERIFY2(QApplication::activeModalWidget() == nullptr, qPrintable(step));

        if (action % 200 == 0 || action == actions) {
            // The memory past what Memo1 holds: empty it every 200 actions, then measure. (Left
            // to hold 100,000 lines and more, the text box keeps some of that memory after it is
            // emptied; emptied every 200 actions the run stays flat.)
            form.Memo1->clear();
            lines = 0;
            // Pending events are run before measuring, so work queued by clear() is done.
            QApplication::processEvents();
            const double memory = ResidentMiB();
            if (action == 200)
                memoryAt200 = memory;
            if (action == 200 || action == actions)
                qInfo("after action %d: %.1f MiB resident", action, memory);
        }
    }
    qInfo("%d actions, seed %u: %d palette listings, %d typed lines", actions, seed, presses,
          typed);
    // The end is compared only when the run passes action 200, where the baseline is taken. With
    // 150 actions, nothing is compared.
    if (actions > 200) {
        constexpr double kMarginMiB = 4.0;
        const double end = ResidentMiB();
        QVERIFY2(
            end <= memoryAt200 + kMarginMiB,
            qPrintable(
                QString("%1 MiB after action 200, %2 MiB at the end").arg(memoryAt200).arg(end)));
    }
    // Cleared before the local form is destroyed at the end of the function.
    Form1 = nullptr;
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
