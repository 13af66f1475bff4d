/*
 * Attaches a spelling highlighter to a text box and offers replacements on a right-click.
 * checkSpellingIn hangs the highlighter on the box's document, where spellingContextMenu finds it
 * again and takes the dictionary and the native words from it, so the menu and the underlines work
 * from the same data. A box without a highlighter just gets its standard menu.
 */
#include "editor/ui/dialogs/spelling_menu.h"

#include "editor/spelling/dictionary.h"
#include "editor/spelling/spelling_words.h"
#include "editor/ui/dialogs/spelling_highlighter.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace brixo {

namespace {

constexpr int kMaxSuggestions = 8;

// The word the dictionary does not know at `cursor`'s place, as a cursor
// that selects it; a null cursor when there is none.
QTextCursor misspeltWordAt(const QTextCursor& cursor, SpellingHighlighter& highlighter, QString& word)
{
    const QTextBlock block = cursor.block();
    const int at = cursor.positionInBlock();
    for (const auto& span : spelling::wordsToCheck(block.text(), highlighter.nativeWords())) {
        // Both ends count as being on the word: a span with start 4 and length 5 matches places 4
        // to 9, 9 being right after its last character.
        if (at < span.start || at > span.start + span.length)
            continue;
        if (highlighter.dictionary().knows(span.word))
            return {};
        QTextCursor selection(block);
        // Spans count from the start of the block, cursors from the start of the document, hence
        // block.position(). The first call sets the anchor, the second stretches the selection.
        selection.setPosition(block.position() + int(span.start));
        selection.setPosition(block.position() + int(span.start + span.length), QTextCursor::KeepAnchor);
        word = span.word;
        return selection;
    }
    return {};
}

} // namespace

QMenu* spellingContextMenu(QPlainTextEdit& box, const QPoint& pos, const QString& noSuggestions)
{
    QMenu* menu = box.createStandardContextMenu(pos);
    auto* highlighter = box.document()->findChild<SpellingHighlighter*>();
    if (!highlighter)
        return menu;
    QString word;
    const QTextCursor selection = misspeltWordAt(box.cursorForPosition(pos), *highlighter, word);
    if (selection.isNull())
        return menu;
    // Every item goes in before this same action, which keeps the suggestions in order. For an
    // empty menu it is null, and insertAction then appends.
    QAction* first = menu->actions().value(0);
    const QStringList suggestions = highlighter->dictionary().suggestions(word).mid(0, kMaxSuggestions);
    for (const QString& suggestion : suggestions) {
        auto* item = new QAction(suggestion, menu);
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        // an accelerator's "&" in front of the word stays in front of it
        const bool accelerator = selection.selectedText().startsWith(u'&');
        QObject::connect(item, &QAction::triggered, &box, [&box, selection, suggestion, accelerator] {
            // The captured cursor is const inside the lambda, so a copy does the edit. insertText
            // replaces the selection: with "&Fiel" selected and "File" suggested, "&File" goes in.
            QTextCursor edit = selection;
            edit.insertText(accelerator ? u'&' + suggestion : suggestion);
            box.setTextCursor(edit);
        });
        menu->insertAction(first, item);
    }
    if (suggestions.isEmpty()) {
        auto* none = new QAction(noSuggestions, menu);
        none->setEnabled(false);
        menu->insertAction(first, none);
    }
    menu->insertSeparator(first);
    return menu;
}

// Call it once for a box: a second call would add another highlighter and open a second menu on
// each click.
void checkSpellingIn(QPlainTextEdit& box, spelling::Dictionary& dictionary, const QString& native,
                     const QString& noSuggestions)
{
    // Not leaked: the document is its parent and deletes it.
    new SpellingHighlighter(box.document(), dictionary, native);
    // Without this policy the box would open its own menu and never emit the signal connected
    // below.
    box.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&box, &QWidget::customContextMenuRequested, &box, [&box, noSuggestions](const QPoint& pos) {
        QMenu* menu = spellingContextMenu(box, pos, noSuggestions);
        // popup() returns at once, so nobody is left to delete the menu after it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(box.viewport()->mapToGlobal(pos));
    });
}

} // namespace brixo
