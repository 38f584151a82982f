#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

// What a modal box showed while it was up.
struct SeenBox {
    bool shown = false;
    QString title;
    QString text;
    QStringList buttons;
    bool errorIcon = false;
    QRect frame;
    int textMaximumWidth = 0;
    int textLines = 0;
};

// Runs `action`, which is expected to open a modal box; reads the box as a user would see it
// and closes it with `key` pressed on the widget that has the focus in it.
inline SeenBox ReadModalBox(const std::function<void()>& action, Qt::Key key = Qt::Key_Return) {
    SeenBox seen;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr || !box->isVisible()) {
            if (clock.elapsed() > 5000)
                poll.stop();
            return;
        }
        poll.stop();
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.frame = box->frameGeometry();
        if (auto* label = box->findChild<QLabel*>("MessageText")) {
            seen.text = label->text();
            seen.textMaximumWidth = label->maximumWidth();
            seen.textLines = label->height() / label->fontMetrics().lineSpacing();
        }
        for (auto* button : box->findChildren<QPushButton*>())
            seen.buttons << button->text();
        seen.errorIcon = box->findChild<QLabel*>("ErrorIcon") != nullptr;
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr || target->window() != box)
            target = box;
        QTest::keyClick(target, key);
    });
    poll.start(0);
    action();
    poll.stop();
    return seen;
}
