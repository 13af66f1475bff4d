#include "editor/spelling/list_spelling.h"

#include "editor/document/word_list.h"
#include "editor/spelling/dictionary.h"

#include <optional>

namespace brixo::spelling {

std::vector<WordSpan> misspeltWords(Dictionary& dictionary, const QString& text, const QString& native)
{
    // The native string's words matter only for a word the dictionary does
    // not know, which most cells lack: they are found when one turns up.
    std::vector<WordSpan> wrong;
    std::optional<QSet<QString>> nativeWords;
    for (WordSpan& word : wordsToCheck(text, {})) {
        if (dictionary.knows(word.word))
            continue;
        if (!nativeWords)
            nativeWords = nativeWordSet(native);
        if (!nativeWords->contains(word.word.toCaseFolded()))
            wrong.push_back(std::move(word));
    }
    return wrong;
}

QString cellText(std::string_view bytes, kevra::TextEncoding encoding)
{
    if (encoding == kevra::TextEncoding::Utf8)
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (const char c : bytes)
        text += QChar(char16_t(kevra::windows1252ToUnicode(static_cast<unsigned char>(c))));
    return text;
}

ListSpelling::ListSpelling(DictionaryChoices choices, QStringList installed)
    : choices_(std::move(choices)), installed_(std::move(installed))
{
}

void ListSpelling::follow(const WordList& words, kevra::TextEncoding encoding)
{
    encoding_ = encoding;
    dictionaries_.assign(size_t(words.languageCount()), nullptr);
    for (int i = 0; i < words.languageCount(); ++i) {
        const QString name = dictionaryForLanguage(cellText(words.languageName(i), encoding), choices_, installed_);
        if (!name.isEmpty())
            dictionaries_[size_t(i)] = Dictionary::open(name);
    }
}

Dictionary* ListSpelling::dictionary(int language) const
{
    return language >= 0 && size_t(language) < dictionaries_.size() ? dictionaries_[size_t(language)] : nullptr;
}

QString ListSpelling::dictionaryName(int language) const
{
    const Dictionary* d = dictionary(language);
    return d ? d->name() : QString();
}

std::vector<QString> ListSpelling::misspelt(const WordList& words, int j, int language) const
{
    return misspelt(language, words.native(j), words.translation(j, language));
}

std::vector<QString> ListSpelling::misspelt(int language, std::string_view native, std::string_view translation) const
{
    Dictionary* d = dictionary(language);
    if (!d || translation.empty() || native.empty())
        return {};
    std::vector<QString> words;
    for (WordSpan& span : misspeltWords(*d, cellText(translation, encoding_), cellText(native, encoding_)))
        words.push_back(std::move(span.word));
    return words;
}

} // namespace brixo::spelling
