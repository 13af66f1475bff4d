#include "editor/ui/widgets/long_text_edit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextDocument>

#include <algorithm>

namespace brixo {

namespace {

constexpr QChar kParagraph(QChar::ParagraphSeparator);

// Where to cut a line of more than DisplayChars characters: after a blank
// near the limit when there is one, never inside a surrogate pair.
qsizetype cutAt(const QString& text, qsizetype from, qsizetype lineEnd)
{
    qsizetype end = from + LongTextEdit::DisplayChars;
    if (end >= lineEnd)
        return lineEnd;
    for (qsizetype i = end; i > end - LongTextEdit::DisplayChars / 5; --i)
        if (text.at(i - 1) == QLatin1Char(' '))
            return i;
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return end;
}

} // namespace

LongTextEdit::LongTextEdit(QWidget* parent) : QPlainTextEdit(parent) {}

bool LongTextEdit::holdsExactly(const QString& text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return c == QLatin1Char('\r') || c == kParagraph || c.unicode() == 0xfdd0 || c.unicode() == 0xfdd1;
    });
}

void LongTextEdit::setText(const QString& text)
{
    cuts_.clear();
    QString shown;
    std::vector<qsizetype> cuts;
    if (text.size() > DisplayChars) {
        shown.reserve(text.size() + text.size() / (DisplayChars / 2));
        for (qsizetype start = 0; start <= text.size();) {
            qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), start);
            if (lineEnd < 0)
                lineEnd = text.size();
            for (qsizetype from = start;;) {
                const qsizetype to = cutAt(text, from, lineEnd);
                shown += QStringView(text).mid(from, to - from);
                if (to == lineEnd)
                    break;
                cuts.push_back(shown.size());
                shown += QLatin1Char('\n');
                from = to;
            }
            if (lineEnd == text.size())
                break;
            shown += QLatin1Char('\n');
            start = lineEnd + 1;
        }
    }
    setPlainText(cuts.empty() ? text : shown);
    document()->setUndoRedoEnabled(cuts.empty());
    // Inside an edit block a cursor that moves does not lay out its
    // paragraph to find its column, which would lay out every paragraph.
    QTextCursor batch(document());
    batch.beginEditBlock();
    cuts_.reserve(cuts.size());
    for (const qsizetype at : cuts) {
        QTextCursor c(document());
        c.setPosition(static_cast<int>(at));
        c.setPosition(static_cast<int>(at) + 1, QTextCursor::KeepAnchor);
        cuts_.push_back(c);
    }
    batch.endEditBlock();
}

QString LongTextEdit::text() const
{
    return textBetween(0, document()->characterCount() - 1);
}

QString LongTextEdit::textBetween(int from, int to) const
{
    const QString raw = document()->toRawText();
    std::vector<qsizetype> cuts;
    for (const QTextCursor& c : cuts_)
        if (c.hasSelection() && c.selectionStart() >= from && c.selectionStart() < to
            && raw.at(c.selectionStart()) == kParagraph)
            cuts.push_back(c.selectionStart());
    std::sort(cuts.begin(), cuts.end());
    QString out;
    out.reserve(to - from);
    auto next = cuts.begin();
    qsizetype run = from;
    for (qsizetype i = from; i < to; ++i) {
        if (raw.at(i) != kParagraph)
            continue;
        out += QStringView(raw).mid(run, i - run);
        run = i + 1;
        while (next != cuts.end() && *next < i)
            ++next;
        if (next == cuts.end() || *next != i)
            out += QLatin1Char('\n');
    }
    out += QStringView(raw).mid(run, to - run);
    return out;
}

QMimeData* LongTextEdit::createMimeDataFromSelection() const
{
    // What is copied, cut or dragged is the text without the cuts, so that
    // pasting it back adds no line break.
    const QTextCursor c = textCursor();
    auto* data = new QMimeData;
    data->setText(textBetween(c.selectionStart(), c.selectionEnd()));
    return data;
}

bool LongTextEdit::isEmpty() const
{
    return document()->isEmpty();
}

void LongTextEdit::keyPressEvent(QKeyEvent* event)
{
    // Shift+Enter would put in a line separator, which is not a line break
    // of the text; it breaks the line as Enter does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && event->modifiers().testFlag(Qt::ShiftModifier)) {
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text());
        QPlainTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace brixo
