#include "application.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <utility>

#include "dialogs.h"
#include "form.h"

TApplication* Application = nullptr;

namespace {

constexpr const char* kNoDisplay =
    "pixel-access: no display to open a window on; start it in a desktop session, or under "
    "xvfb-run\n";

// The platform plugin Qt will load: a -platform argument, else QT_QPA_PLATFORM.
std::string RequestedPlatform(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0)
            return argv[i + 1];
    const char* env = std::getenv("QT_QPA_PLATFORM");
    return env ? env : "";
}

bool HasDisplay(int argc, char** argv) {
    const std::string platform = RequestedPlatform(argc, argv);
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && *v != '\0';
    };
    if (platform.empty() || platform.starts_with("xcb") || platform.starts_with("wayland"))
        return set("DISPLAY") || set("WAYLAND_DISPLAY");
    return true;
}

// A display that is named but cannot be reached makes Qt give up with a fatal message while
// the application starts; say it in our one line instead. What Qt says before that is held
// back, and passed on only if the start succeeds.
QStringList heldMessages;

void StartupMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        std::fputs(kNoDisplay, stderr);
        std::_Exit(1);
    }
    if (type != QtDebugMsg && type != QtInfoMsg)
        heldMessages.append(message);
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : argc_(argc) {
    if (!HasDisplay(argc, argv)) {
        std::fputs(kNoDisplay, stderr);
        std::exit(1);
    }
    const QtMessageHandler previous = qInstallMessageHandler(StartupMessages);
    qt_ = std::make_unique<QApplication>(argc_, argv);
    qInstallMessageHandler(previous);
    for (const QString& message : std::exchange(heldMessages, {}))
        qWarning("%s", qPrintable(message));
    Application = this;
}

TApplication::~TApplication() {
    forms_.clear();
    Application = nullptr;
}

void TApplication::Initialize() {
    QApplication::setWindowIcon(QIcon(":/pixel-access/MAINICON.png"));
    // Lets the desktop match the window to the installed entry and its icon.
    QGuiApplication::setDesktopFileName("pixel-access");
}

void TApplication::AddForm(std::unique_ptr<TForm> form) {
    forms_.push_back(std::move(form));
}

void TApplication::FormFailed() {
    failed_ = true;
    try {
        throw;
    } catch (const std::exception& e) {
        ShowErrorMessage(e.what());
    } catch (...) {
        ShowErrorMessage("Unknown error");
    }
}

int TApplication::Run() {
    if (failed_ || forms_.empty())
        return 1;
    forms_.front()->show();
    return QApplication::exec();
}
