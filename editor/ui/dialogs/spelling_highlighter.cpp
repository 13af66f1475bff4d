#include "editor/ui/dialogs/spelling_highlighter.h"

#include "editor/spelling/dictionary.h"
#include "editor/spelling/spelling_words.h"

#include <QTextCharFormat>

namespace brixo {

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
    for (const auto& word : spelling::wordsToCheck(text, nativeWords_))
        if (!dictionary_.knows(word.word))
            setFormat(int(word.start), int(word.length), wrong);
}

} // namespace brixo
