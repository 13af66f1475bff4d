/*
 * Finds the words in a translation that its dictionary does not know and that do not occur in the
 * native string either. follow() ties each language index of a word list to a dictionary and must
 * run before the cells are checked, and again when the languages or the encoding change. Cells are
 * then decoded with the encoding it stored. The word sets of native strings are cached, since the
 * translations of one string share them.
 */
#include "editor/spelling/list_spelling.h"

#include "editor/document/word_list.h"
#include "editor/spelling/dictionary.h"
#include "kevra/text_codec.h"

#include <optional>

namespace brixo::spelling {

namespace {

// The native string's words matter only for a word the dictionary does not
// know, which most cells lack: `nativeWords()` is asked only when one turns up.
template <typename NativeWords>
std::vector<WordSpan> unknownWords(Dictionary& dictionary, const QString& text, const NativeWords& nativeWords)
{
    std::vector<WordSpan> wrong;
    // No native words are handed over here; they are compared below, just for words the dictionary
    // does not know.
    for (WordSpan& word : wordsToCheck(text, {})) {
        if (dictionary.knows(word.word))
            continue;
        // The word is case-folded before the lookup, so the set must hold folded words too.
        if (!nativeWords().contains(word.word.toCaseFolded()))
            wrong.push_back(std::move(word));
    }
    return wrong;
}

} // namespace

std::vector<WordSpan> misspeltWords(Dictionary& dictionary, const QString& text, const QString& native)
{
    std::optional<QSet<QString>> nativeWords;
    // The set is built at the first unknown word and kept for the rest of this call. The written
    // return type makes the lambda hand out a reference; without it each call would copy the set.
    return unknownWords(dictionary, text, [&]() -> const QSet<QString>& {
        if (!nativeWords)
            nativeWords = nativeWordSet(native);
        return *nativeWords;
    });
}

std::vector<WordSpan> misspeltWords(Dictionary& dictionary, const QString& text, const QSet<QString>& nativeWords)
{
    return unknownWords(dictionary, text, [&]() -> const QSet<QString>& { return nativeWords; });
}

QString cellText(std::string_view bytes, kevra::TextEncoding encoding)
{
    return kevra::decodeText(bytes, encoding);
}

ListSpelling::ListSpelling(DictionaryChoices choices, QStringList installed)
    : choices_(std::move(choices)), installed_(std::move(installed))
{
}

void ListSpelling::follow(const WordList& words, kevra::TextEncoding encoding)
{
    encoding_ = encoding;
    // The cache is keyed by raw bytes, and their text depends on the encoding, so old entries
    // could be wrong now.
    nativeWords_.clear();
    // Each language keeps its slot even without a dictionary, so the positions match the list's
    // language indexes. The pointers are not owned; Dictionary::open keeps the objects.
    dictionaries_.assign(size_t(words.languageCount()), nullptr);
    for (int i = 0; i < words.languageCount(); ++i) {
        const QString name = dictionaryForLanguage(cellText(words.languageName(i), encoding), choices_, installed_);
        if (!name.isEmpty())
            dictionaries_[size_t(i)] = Dictionary::open(name);
    }
}

Dictionary* ListSpelling::dictionary(int language) const
{
    // An index outside the list followed last, or any index before the first follow(), gives null.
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
    // Without a dictionary, a translation or a native string there is nothing to judge, and the
    // cell counts as having no misspelt words.
    if (!d || translation.empty() || native.empty())
        return {};
    std::vector<QString> words;
    for (WordSpan& span : unknownWords(*d, cellText(translation, encoding_), [&]() -> const QSet<QString>& { return nativeWordsOf(native); }))
        words.push_back(std::move(span.word));
    return words;
}

const QSet<QString>& ListSpelling::nativeWordsOf(std::string_view native) const
{
    if (const auto it = nativeWords_.find(native); it != nativeWords_.end())
        return it->second;
    constexpr size_t kNatives = 4096; // then start again rather than grow
    // Clearing ends the references handed out before, so a caller may use a returned set only
    // until the next call.
    if (nativeWords_.size() >= kNatives)
        nativeWords_.clear();
    // The key is a copy, as the bytes behind the view belong to the caller.
    return nativeWords_.emplace(std::string(native), nativeWordSet(cellText(native, encoding_))).first->second;
}

} // namespace brixo::spelling
