#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <string>

#include "input_method.h"

class TMemo;

// The lines of a memo: its paragraphs, without the empty one that a final line break leaves.
// Added lines wait in a buffer and reach the document together, in one edit, when the
// handler that added them returns, when the lines are read, or when the memo next handles an
// event: the editor then lays them out and rescrolls once, not once a line. Added lines are
// not undoable and clear the undo history, as the editor's own undo would otherwise hold
// every line ever added.
class TStrings {
  public:
    explicit TStrings(TMemo& memo) : memo_(memo) {}
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;

    // Appends one line after the last; the text is UTF-8.
    void Add(const std::string& line);
    int Count() const;
    std::string Strings(int index) const;
    // Writes the waiting lines into the document.
    void Flush() const;

  private:
    TMemo& memo_;
    // The waiting lines, each but the first after a line break.
    mutable QString pending_;
    mutable bool hasPending_ = false;
};

// An editable multi-line text box whose lines wrap at its width. Tab moves the focus on.
// ImeName names the input method the keyboard switches to while the box has the focus; the
// one that was current comes back when it loses the focus.
class TMemo : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString ScrollBars READ ScrollBars WRITE SetScrollBars)
    Q_PROPERTY(QString ImeName READ ImeName WRITE SetImeName)

  public:
    explicit TMemo(QWidget* parent = nullptr);

    TStrings* Lines() { return &lines_; }

    QString ScrollBars() const { return scrollBars_; }
    // One of "ssNone", "ssHorizontal", "ssVertical", "ssBoth"; a horizontal bar means the
    // lines do not wrap.
    void SetScrollBars(const QString& bars);
    QString ImeName() const { return imeName_; }
    void SetImeName(const QString& name) { imeName_ = name; }

  protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    TStrings lines_{*this};
    QString scrollBars_ = "ssNone";
    QString imeName_;
    TInputMethodSwitch inputMethod_;
};
