/*
 * Implements the multi-line text box and its batched list of lines. TMemo maps the ScrollBars
 * setting onto Qt's scroll-bar and wrap policies, flushes waiting lines before it handles any
 * event, and enters or leaves the input method as it gains and loses the focus. TStrings collects
 * added lines in one string and writes them into the document in a single insertion. Count and
 * Strings flush first, so they read every line that was added.
 */
#include "memo.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <stdexcept>

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    // Applies the default "ssNone": no scroll bars, and lines wrapped at the box's width.
    SetScrollBars(scrollBars_);
}

void TMemo::SetScrollBars(const QString& bars) {
    const bool horizontal = bars == "ssHorizontal" || bars == "ssBoth";
    const bool vertical = bars == "ssVertical" || bars == "ssBoth";
    if (!horizontal && !vertical && bars != "ssNone")
        throw std::invalid_argument("Unknown scroll bar setting " + bars.toStdString());
    scrollBars_ = bars;
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setLineWrapMode(horizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

bool TMemo::event(QEvent* event) {
    // Flushing before every event, paint included, means the box never shows or edits its text
    // while lines are still waiting.
    lines_.Flush();
    return QPlainTextEdit::event(event);
}

void TMemo::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    inputMethod_.Enter(TInputMethodSwitch::EngineFor(imeName_));
}

void TMemo::focusOutEvent(QFocusEvent* event) {
    inputMethod_.Leave();
    QPlainTextEdit::focusOutEvent(event);
}

void TStrings::Add(const std::string& line) {
    if (!hasPending_) {
        hasPending_ = true;
        pending_.clear();
        // Lines added outside a handler still reach the document once the loop runs.
        QTimer::singleShot(0, &memo_, [this] { Flush(); });
    } else {
        pending_ += QChar('\n');
    }
    pending_ += QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

void TStrings::Flush() const {
    if (!hasPending_)
        return;
    hasPending_ = false;
    // Straight through the document: the editor's own append also moves its cursor and
    // scrolls, and lays out the last screenful of lines again for every line.
    QTextCursor cursor(memo_.document());
    cursor.movePosition(QTextCursor::End);
    // A last block that holds text has a length above 1, because its length counts the block
    // separator, so a line break goes first. After "a\n", or in an empty document, the text goes
    // straight in.
    if (cursor.block().length() > 1)
        pending_.prepend(QChar('\n'));
    cursor.insertText(pending_);
    pending_.clear();
}

int TStrings::Count() const {
    Flush();
    const QTextDocument* document = memo_.document();
    const int blocks = document->blockCount();
    // A document that ends in a line break has an empty last block, which is not counted: "a\nb\n"
    // has 3 blocks and 2 lines, and an empty document gives 0.
    return document->lastBlock().text().isEmpty() ? blocks - 1 : blocks;
}

std::string TStrings::Strings(int index) const {
    if (index < 0 || index >= Count())
        throw std::out_of_range("List index out of bounds");
    return memo_.document()->findBlockByNumber(index).text().toStdString();
}
