#pragma once

#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

// What sends an event to a handler.
using TObject = QObject;

// A window built from its stored definition. The definition places the controls and names,
// for each button, the handler its click runs; the form publishes its handlers by name
// before it is built and binds them while it is built. An exception that escapes a handler
// is shown in the error box, and the event loop goes on.
//
// Left and Top place the window's frame on the screen; its size in the definition is the
// outer size, frame included, wherever the window system reports a frame.
class TForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    // System colour names: "clBtnFace", "clWindow", "clWindowText".
    Q_PROPERTY(QString Color READ Color WRITE SetColor)
    Q_PROPERTY(QString FontColor READ FontColor WRITE SetFontColor)

  public:
    using TDefinition = void (*)(TForm* form);

    TForm();
    ~TForm() override;

    int Left() const { return left_; }
    void SetLeft(int left);
    int Top() const { return top_; }
    void SetTop(int top);
    QString Color() const { return color_; }
    void SetColor(const QString& color);
    QString FontColor() const { return fontColor_; }
    void SetFontColor(const QString& color);

  protected:
    template <class TDerived>
    void Publish(const std::string& name, void (TDerived::*handler)(TObject*)) {
        handlers_[name] = [this, handler](TObject* sender) {
            (static_cast<TDerived*>(this)->*handler)(sender);
        };
    }

    // Creates the controls from the definition, binds each button's click to its published
    // handler and puts the focus on the first control in tab order.
    void Build(TDefinition definition);

    // The control of that name and kind; the definition must have it.
    template <class TControl>
    TControl* Control(const char* name) const {
        auto* control = findChild<TControl*>(QString::fromLatin1(name));
        if (control == nullptr)
            throw std::logic_error(std::string("No control named ") + name);
        return control;
    }

    void showEvent(QShowEvent* event) override;

  private:
    std::map<std::string, std::function<void(TObject*)>> handlers_;
    int left_ = 0;
    int top_ = 0;
    QString color_ = "clBtnFace";
    QString fontColor_ = "clWindowText";
    QSize outerSize_;
    bool shown_ = false;
};

// Runs one event handler; an exception that escapes it goes to the error box.
void RunHandler(const std::function<void()>& handler);
