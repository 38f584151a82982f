#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <string>

class TMemo;

// The lines of a memo: its paragraphs, without the empty one that a final line break leaves.
class TStrings {
  public:
    explicit TStrings(TMemo& memo) : memo_(memo) {}
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;

    // Appends one line after the last; the text is UTF-8.
    void Add(const std::string& line);
    int Count() const;
    std::string Strings(int index) const;

  private:
    TMemo& memo_;
};

// An editable multi-line text box whose lines wrap at its width. Tab moves the focus on.
// ImeName names the input method the user's keyboard should switch to in it.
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

  private:
    TStrings lines_{*this};
    QString scrollBars_ = "ssNone";
    QString imeName_;
};
