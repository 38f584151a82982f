#pragma once

#include <QPushButton>
#include <QString>

// A plain push button. OnClick names the form's handler that a click runs; the form binds it
// when it is built from its definition.
class TButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString OnClick READ OnClick WRITE SetOnClick)

  public:
    explicit TButton(QWidget* parent = nullptr) : QPushButton(parent) {}

    QString OnClick() const { return onClick_; }
    void SetOnClick(const QString& handler) { onClick_ = handler; }

  private:
    QString onClick_;
};
