/*
 * Puts a red wavy underline under the misspelt words of each text block as Qt highlights it. The
 * native string becomes a word set once, at construction, and later changes to that string are not
 * followed.
 */
#include "editor/ui/dialogs/spelling_highlighter.h"

#include "editor/spelling/dictionary.h"
#include "editor/spelling/list_spelling.h"

#include <QTextCharFormat>

namespace brixo {

// The dictionary is held by reference and must outlive the highlighter.
SpellingHighlighter::SpellingHighlighter(QTextDocument* document, spelling::Dictionary& dictionary,
                                         const QString& native)
    : QSyntaxHighlighter(document), dictionary_(dictionary), nativeWords_(spelling::nativeWordSet(native))
{
}

void SpellingHighlighter::highlightBlock(const QString& text)
{
    QTextCharFormat wrong;
    wrong.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    wrong.setUnderlineColor(Qt::red);
    for (const auto& word : spelling::misspeltWords(dictionary_, text, nativeWords_))
        setFormat(int(word.start), int(word.length), wrong);
}

} // namespace brixo
