// Linked into a program, this reports its first paint: it writes "painted" on standard output
// once the first widget has been painted, then ends the event loop.
#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace {

class FirstPaint : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && !seen_) {
            seen_ = true;
            // After this paint has been delivered and flushed.
            QTimer::singleShot(0, [] {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

  private:
    bool seen_ = false;
};

void InstallFirstPaint() {
    qApp->installEventFilter(new FirstPaint);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallFirstPaint)
