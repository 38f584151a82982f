#include "memo.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <stdexcept>

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    setAttribute(Qt::WA_InputMethodEnabled, true);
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

void TStrings::Add(const std::string& line) {
    QTextDocument* document = memo_.document();
    // Straight through the document: the editor's own append also moves its cursor and
    // scrolls, which costs more with every line already there.
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    if (!cursor.block().text().isEmpty())
        cursor.insertBlock();
    cursor.insertText(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
}

int TStrings::Count() const {
    const QTextDocument* document = memo_.document();
    const int blocks = document->blockCount();
    return document->lastBlock().text().isEmpty() ? blocks - 1 : blocks;
}

std::string TStrings::Strings(int index) const {
    if (index < 0 || index >= Count())
        throw std::out_of_range("List index out of bounds");
    return memo_.document()->findBlockByNumber(index).text().toStdString();
}
