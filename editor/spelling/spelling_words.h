#pragma once

// The words of a translation that a dictionary should judge. Placeholders,
// numbers, single letters (accelerators such as "(&D)") and words the native
// string holds too (names of products, commands, file types) are left out;
// the "&" of an accelerator is taken out of the word before it is judged.

#include <QString>
#include <QSet>
#include <vector>

namespace brixo::spelling {

struct WordSpan {
    qsizetype start = 0;  // in the text as given, "&" included
    qsizetype length = 0; // in the text as given
    QString word;         // as a dictionary sees it: without the accelerator's "&"

    bool operator==(const WordSpan&) const = default;
};

// The words of `text`, in order, with those left out that no dictionary
// should judge. `nativeWords` comes from nativeWordSet().
std::vector<WordSpan> wordsToCheck(const QString& text, const QSet<QString>& nativeWords);

// The words of a native string, case-folded, for wordsToCheck.
QSet<QString> nativeWordSet(const QString& native);

} // namespace brixo::spelling
