// Renders the main window to a PNG, after pressing the buttons named on the command line:
//   pixel-access-screenshot OUT.png [Button2 Button5 ...]
// Message boxes the buttons open are closed as they appear.
#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "app/Unit1.h"

int main(int argc, char* argv[]) {
    QApplication qt(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: pixel-access-screenshot OUT.png [BUTTON ...]\n");
        return 2;
    }
    TForm1 form;
    Form1 = &form;
    form.show();
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    closer.start(50);
    for (int i = 2; i < argc; ++i)
        if (auto* button = form.findChild<TButton*>(argv[i]))
            button->click();
    QApplication::processEvents();
    if (!form.grab().save(argv[1])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    Form1 = nullptr;
    return 0;
}
