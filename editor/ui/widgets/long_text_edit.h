#pragma once

// A multi-line edit box that opens a text of any length at once. Qt lays out
// a paragraph whole, so a line of millions of characters would be laid out
// whole before the box could paint. Such a line is shown cut into display
// paragraphs of at most DisplayChars characters; the cuts are remembered and
// left out again when the text is read back, so text() returns exactly what
// was set, with the user's edits. The box itself never adds or drops a
// character: Shift+Enter breaks the line as Enter does, and no character is
// folded (no-break spaces stay).

#include <QPlainTextEdit>
#include <QTextCursor>
#include <vector>

namespace brixo {

class LongTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LongTextEdit(QWidget* parent = nullptr);

    static constexpr qsizetype DisplayChars = 1000;

    // Line breaks are '\n'. A text with cut lines cannot be undone inside
    // the box (Qt's undo would bring a cut back as a real line break).
    void setText(const QString& text);
    QString text() const;
    bool isEmpty() const;

    // Whether the text came back through the box unchanged (a '\r' or a
    // paragraph separator would be read back as '\n').
    static bool holdsExactly(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    // The text between two document positions, without the cuts.
    QString textBetween(int from, int to) const;

    // Each selects one paragraph separator that the box put in. Qt keeps a
    // cursor in place through edits; one whose separator was deleted
    // collapses.
    std::vector<QTextCursor> cuts_;
};

} // namespace brixo
