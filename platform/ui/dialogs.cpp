/*
 * Shows a modal message box and blocks until the user dismisses it. ShowMessage and
 * ShowErrorMessage both go through ShowBox. The two differ only in the object name that ShowBox
 * sets and in whether an error icon sits to the left of the text. ShowBox builds the dialog on the
 * stack, and every label, button and layout it creates is parented to that dialog, so they all go
 * when ShowBox returns. MessageDialog recentres the box on the primary screen each time it is
 * shown, after the base class has shown it, and ApplicationTitle supplies the window title for
 * both kinds of box.
 */
#include "dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Centred on the screen once shown, when the window system knows its frame.
class MessageDialog : public QDialog {
  protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen == nullptr)
            return;
        // The frame geometry includes the window system's decorations, so centring it centres the
        // whole window. A top-level window is placed by its frame, so the frame's top-left corner
        // is the point passed to move.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
};

void ShowBox(const std::string& text, bool error) {
    MessageDialog box;
    box.setWindowTitle(QString::fromStdString(ApplicationTitle()));
    box.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                       Qt::MSWindowsFixedSizeDialogHint);
    box.setModal(true);
    box.setObjectName(error ? "ErrorMessage" : "Message");

    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the layout assumes a 1024-pixel-wide area, which gives a wrap width
    // of 512.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);

    auto* label = new QLabel(QString::fromStdString(text), &box);
    label->setObjectName("MessageText");
    // Plain text keeps any markup in the message from being rendered.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // Wrapped at half the screen's width, and only there: left to itself a wrapping label
    // breaks even a short text into two lines.
    const int wrapAt = available.width() / 2;
    label->setMaximumWidth(wrapAt);
    // The minimum width is the text's one-line width plus 2 pixels, capped at wrapAt. On a
    // 1920-pixel available width, a 300-pixel text gets 302 and stays on one line, while a
    // 1500-pixel text is held at 960 and wraps.
    label->setMinimumWidth(
        std::min(wrapAt, label->fontMetrics().horizontalAdvance(label->text()) + 2));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* ok = new QPushButton("OK", &box);
    ok->setObjectName("OkButton");
    ok->setDefault(true);
    ok->setAutoDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);

    auto* row = new QHBoxLayout;
    if (error) {
        auto* icon = new QLabel(&box);
        icon->setObjectName("ErrorIcon");
        const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
        icon->setPixmap(box.style()
                            ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &box)
                            .pixmap(size, size));
        icon->setAlignment(Qt::AlignTop);
        row->addWidget(icon);
    }
    row->addWidget(label, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(&box);
    layout->addLayout(row);
    layout->addLayout(buttons);
    // With a fixed-size constraint the dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Focus on OK, together with its default flag, lets Enter dismiss the box.
    ok->setFocus();
    // Escape rejects a QDialog, which closes it just as OK does.
    box.exec();
}

}  // namespace

void ShowMessage(const std::string& text) {
    ShowBox(text, false);
}

void ShowErrorMessage(const std::string& text) {
    ShowBox(text, true);
}

std::string ApplicationTitle() {
    // completeBaseName drops only the last suffix and the directory, so "/opt/demo/tool.x86.exe"
    // gives "tool.x86".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
}
