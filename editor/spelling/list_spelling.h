#pragma once

// Spelling over a word list: which dictionary checks each language, and the
// misspelt words of one cell. The grid's markers, the "With problems" filter
// and `brixo-lng check --spelling` all ask here.

#include "editor/spelling/dictionary_choice.h"
#include "editor/spelling/spelling_words.h"
#include "kevra/core/codepage.h"

#include <QSet>
#include <QString>
#include <string>
#include <unordered_map>
#include <string_view>
#include <vector>

namespace brixo {
class WordList;
}

namespace brixo::spelling {

class Dictionary;

// The misspelt words of `text`, in order, as wordsToCheck finds them.
std::vector<WordSpan> misspeltWords(Dictionary& dictionary, const QString& text, const QString& native);
// The same with the native string's words already found (nativeWordSet).
std::vector<WordSpan> misspeltWords(Dictionary& dictionary, const QString& text, const QSet<QString>& nativeWords);

// A cell's bytes as text for the dictionary.
QString cellText(std::string_view bytes, kevra::TextEncoding encoding);

class ListSpelling {
public:
    explicit ListSpelling(DictionaryChoices choices = {}, QStringList installed = installedDictionaries());

    // Works out each language's dictionary anew (after the languages or the
    // choices changed).
    void follow(const WordList& words, kevra::TextEncoding encoding);
    void setChoices(DictionaryChoices choices) { choices_ = std::move(choices); }
    const DictionaryChoices& choices() const { return choices_; }
    const QStringList& installed() const { return installed_; }

    // The dictionary of language i (from 0), null when it has none.
    Dictionary* dictionary(int language) const;
    // Its name, empty when none.
    QString dictionaryName(int language) const;

    // The misspelt words of row j's translation into language i; none when
    // the language has no dictionary or the translation is empty.
    std::vector<QString> misspelt(const WordList& words, int j, int language) const;
    // The same for a cell's bytes.
    std::vector<QString> misspelt(int language, std::string_view native, std::string_view translation) const;

private:
    // The words of a native string, kept: a row's translations into several
    // languages share it, and the grid asks about a screen's rows column by
    // column as often as row by row.
    const QSet<QString>& nativeWordsOf(std::string_view native) const;

    DictionaryChoices choices_;
    QStringList installed_;
    kevra::TextEncoding encoding_ = kevra::TextEncoding::Utf8;
    std::vector<Dictionary*> dictionaries_;
    struct Hash : std::hash<std::string_view> {
        using is_transparent = void;
    };
    mutable std::unordered_map<std::string, QSet<QString>, Hash, std::equal_to<>> nativeWords_;
};

} // namespace brixo::spelling
