// The text box's input method against stand-in frameworks on private buses: the switch when
// it gets the focus, the way back when it loses it, and silence where nothing listens.
#include <QDBusConnection>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include "platform/ui/memo.h"

namespace {

// A private bus: dbus-daemon started for the test, its address, stopped at the end.
class PrivateBus {
  public:
    // dbus-daemon prints its address as its first output line. If nothing arrives within five
    // seconds, the address stays empty.
    PrivateBus() {
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
        if (daemon_.waitForReadyRead(5000))
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    // Kills the daemon and waits for it, so no daemon outlives the test run.
    ~PrivateBus() {
        daemon_.kill();
        daemon_.waitForFinished();
    }
    QString Address() const { return address_; }

  private:
    QProcess daemon_;
    QString address_;
};

PrivateBus* sessionBus = nullptr;
PrivateBus* ibusBus = nullptr;
QStringList warnings;

// Keeps every message above debug and info level, which means warnings, criticals and fatals.
void Record(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings << message;
}

}  // namespace

class TestInputMethod : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void fcitxSwitchesOnFocusAndGoesBack();
    void fcitxAlreadyCurrentIsLeftAlone();
    void fcitxWithoutTheMethodIsLeftAlone();
    void ibusWhenNoFcitxRuns();
    void silenceWhereNothingListens();

  private:
    // Starts a stand-in and waits until it is on its bus.
    bool StartStandIn(const QString& framework, const QString& current, const QString& installed);
    QStringList Calls();
    void FocusMemoThenButton();

    // The window owns the memo and the button through its layout, so resetting it destroys both.
    std::unique_ptr<QWidget> window_;
    TMemo* memo_ = nullptr;
    QPushButton* button_ = nullptr;
    // A single process object reused by each test: StartStandIn starts it and cleanup stops it.
    QProcess standIn_;
};

// Runs before each test and builds a fresh window whose memo asks for a named input method. The
// focus is left on the button, so each test decides when the memo first gets the focus.
void TestInputMethod::init() {
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    memo_ = new TMemo;
    memo_->SetImeName(QString::fromUtf8("中文 (繁體) - 新注音"));
    button_ = new QPushButton("elsewhere");
    layout->addWidget(memo_);
    layout->addWidget(button_);
    window_->show();
    window_->activateWindow();
    // A window that never becomes active fails the test here, before any focus is moved.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    button_->setFocus();
}

void TestInputMethod::cleanup() {
    window_.reset();
    standIn_.kill();
    standIn_.waitForFinished();
}

bool TestInputMethod::StartStandIn(const QString& framework, const QString& current,
                                   const QString& installed) {
    standIn_.setProgram(IME_STANDIN);
    standIn_.setArguments({framework, current, installed});
    standIn_.start();
    // True only if the first line within five seconds is ready, so the tests move the focus only
    // after the service is registered.
    return standIn_.waitForReadyRead(5000) && standIn_.readLine().trimmed() == "ready";
}

QStringList TestInputMethod::Calls() {
    // Waits at most 200 ms for output and then takes all of it. When nothing is printed, the wait
    // runs the full 200 ms.
    standIn_.waitForReadyRead(200);
    QStringList calls;
    // Each read consumes the output, so each call returns only the lines printed since the
    // previous call.
    for (const QByteArray& line : standIn_.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            calls << QString::fromUtf8(line.trimmed());
    return calls;
}

void TestInputMethod::FocusMemoThenButton() {
    memo_->setFocus();
    QVERIFY(memo_->hasFocus());
    button_->setFocus();
    QVERIFY(!memo_->hasFocus());
}

void TestInputMethod::fcitxSwitchesOnFocusAndGoesBack() {
    // Getting the focus switches to chewing, and losing it returns to the method that was current
    // before.
    QVERIFY(StartStandIn("fcitx", "keyboard-us", "keyboard-us,chewing"));
    memo_->setFocus();
    QCOMPARE(Calls(), QStringList{"SetCurrentIM chewing"});
    button_->setFocus();
    QCOMPARE(Calls(), QStringList{"SetCurrentIM keyboard-us"});
}

void TestInputMethod::fcitxAlreadyCurrentIsLeftAlone() {
    // When the wanted method is already current, neither focus change calls SetCurrentIM.
    QVERIFY(StartStandIn("fcitx", "chewing", "keyboard-us,chewing"));
    FocusMemoThenButton();
    QCOMPARE(Calls(), QStringList{});
}

void TestInputMethod::fcitxWithoutTheMethodIsLeftAlone() {
    // chewing is not installed here, so neither focus change makes a call.
    QVERIFY(StartStandIn("fcitx", "keyboard-us", "keyboard-us,pinyin"));
    FocusMemoThenButton();
    QCOMPARE(Calls(), QStringList{});
}

void TestInputMethod::ibusWhenNoFcitxRuns() {
    qputenv("IBUS_ADDRESS", ibusBus->Address().toUtf8());
    QVERIFY(StartStandIn("ibus", "xkb:us::eng", "xkb:us::eng,chewing"));
    memo_->setFocus();
    QCOMPARE(Calls(), QStringList{"SetGlobalEngine chewing"});
    button_->setFocus();
    QCOMPARE(Calls(), QStringList{"SetGlobalEngine xkb:us::eng"});
    // Cleared afterwards, and the named connection is closed, so later tests do not reach this bus
    // through it.
    qunsetenv("IBUS_ADDRESS");
    QDBusConnection::disconnectFromBus("pixel-access-ibus");
}

void TestInputMethod::silenceWhereNothingListens() {
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(Record);
    FocusMemoThenButton();
    qInstallMessageHandler(previous);
    QCOMPARE(warnings, QStringList{});
}

int main(int argc, char* argv[]) {
    // The private buses come first, before anything of Qt's looks for a session bus.
    PrivateBus session;
    PrivateBus ibus;
    // If either daemon fails to start, the run ends with 1.
    if (session.Address().isEmpty() || ibus.Address().isEmpty()) {
        std::fprintf(stderr, "tst_input_method: cannot start dbus-daemon\n");
        return 1;
    }
    // Qt's session connection will use the private daemon, and no IBus address is inherited from
    // the environment.
    qputenv("DBUS_SESSION_BUS_ADDRESS", session.Address().toUtf8());
    qunsetenv("IBUS_ADDRESS");
    sessionBus = &session;
    ibusBus = &ibus;
    QApplication application(argc, argv);
    TestInputMethod test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_input_method.moc"
