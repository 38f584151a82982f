#include "form.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QShowEvent>
#include <new>

#include "button.h"
#include "dialogs.h"
#include "memo.h"

namespace {

QPalette::ColorRole SystemColour(const QString& name) {
    if (name == "clBtnFace")
        return QPalette::Button;
    if (name == "clWindow")
        return QPalette::Base;
    if (name == "clWindowText")
        return QPalette::WindowText;
    if (name == "clBtnText")
        return QPalette::ButtonText;
    throw std::invalid_argument("Unknown system colour " + name.toStdString());
}

// Faces that stand in for a font the machine does not have: a near sans-serif for Latin
// text, then a face with the traditional forms of Chinese characters, named so that
// fontconfig does not fall back to Japanese or simplified forms.
const QStringList kFallbackFaces = {"DejaVu Sans", "Noto Sans CJK TC", "AR PL UMing TW"};

}  // namespace

void RunHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::bad_alloc&) {
        ShowErrorMessage("Out of memory");
    } catch (const std::exception& e) {
        ShowErrorMessage(e.what());
    } catch (...) {
        ShowErrorMessage("Unknown error");
    }
}

TForm::TForm() : QWidget(nullptr) {}

TForm::~TForm() = default;

void TForm::SetLeft(int left) {
    left_ = left;
    move(left_, top_);
}

void TForm::SetTop(int top) {
    top_ = top;
    move(left_, top_);
}

void TForm::SetColor(const QString& color) {
    const QPalette::ColorRole role = SystemColour(color);
    color_ = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, QGuiApplication::palette().color(role));
    setPalette(p);
    setAutoFillBackground(true);
}

void TForm::SetFontColor(const QString& color) {
    const QPalette::ColorRole role = SystemColour(color);
    fontColor_ = color;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QGuiApplication::palette().color(role));
    setPalette(p);
}

void TForm::Build(TDefinition definition) {
    definition(this);

    QFont face = font();
    QStringList families = {face.family()};
    for (const QString& fallback : kFallbackFaces)
        if (!families.contains(fallback))
            families.append(fallback);
    face.setFamilies(families);
    setFont(face);

    for (TButton* button : findChildren<TButton*>()) {
        if (button->OnClick().isEmpty())
            continue;
        const auto handler = handlers_.find(button->OnClick().toStdString());
        if (handler == handlers_.end())
            throw std::logic_error("No handler named " + button->OnClick().toStdString());
        connect(button, &QPushButton::clicked, this, [this, button, run = handler->second] {
            RunHandler([&] { run(button); });
            // What the handler wrote into the text boxes is there when it has returned.
            for (TMemo* memo : findChildren<TMemo*>())
                memo->Lines()->Flush();
        });
    }

    QWidget* first = nextInFocusChain();
    while (first != this && !(first->focusPolicy() & Qt::TabFocus))
        first = first->nextInFocusChain();
    if (first != this)
        first->setFocus();
    outerSize_ = size();
}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    // The frame is known only once the window system has shown the window: take it off the
    // client size so the outer size is the definition's.
    const QSize frame = frameGeometry().size() - geometry().size();
    if (!frame.isEmpty())
        resize(outerSize_ - frame);
}
