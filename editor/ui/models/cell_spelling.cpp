/*
 * Answers which words of a drawn cell are misspelt, keeping each answer under a key of language
 * index and both shown texts. Whatever needs a dictionary calls follow first, which sets the
 * dictionaries up again and empties the memory if the choices, encoding or language names have
 * changed. Only then may misspelt look up its key, and only a miss reaches the dictionary.
 */
#include "editor/ui/models/cell_spelling.h"

#include "editor/document/word_list.h"

namespace brixo {

namespace {

// Drawn cells only, but a long session scrolls through many: past this the
// memory starts again.
constexpr size_t kRememberedCells = 20000;

// The start of a cell the grid shows, at most MaxShownChars characters.
std::string_view shownPart(std::string_view bytes, CellEncoding encoding)
{
    // A character takes at least one byte, so a text this short is within the limit without
    // decoding.
    if (bytes.size() <= size_t(MaxShownChars))
        return bytes;
    if (encoding == CellEncoding::Windows1252)
        return bytes.substr(0, size_t(MaxShownChars));
    size_t pos = 0;
    for (qsizetype n = 0; n < MaxShownChars && pos < bytes.size(); ++n)
        kevra::decodeUtf8At(bytes, pos);
    return bytes.substr(0, pos);
}

// The length in front keeps different pairs apart: "ab" and "c" give "2:ab1:c", "a" and "bc" give
// "1:a2:bc".
void appendSized(std::string& key, std::string_view part)
{
    key += std::to_string(part.size());
    key += ':';
    key += part;
}

} // namespace

CellSpelling::CellSpelling(const WordList& words) : words_(words) {}

void CellSpelling::setChoices(spelling::DictionaryChoices choices)
{
    spelling_.setChoices(std::move(choices));
    // The old answers stay until the next follow, which clears them before misspelt can read any.
    followed_ = false;
}

void CellSpelling::setEnabled(bool on)
{
    enabled_ = on;
}

void CellSpelling::follow(CellEncoding encoding)
{
    if (followed_ && encoding == encoding_ && words_.languageNames() == languages_)
        return;
    spelling_.follow(words_, encoding);
    languages_ = words_.languageNames();
    encoding_ = encoding;
    followed_ = true;
    // The key holds neither encoding, language name nor dictionary, so an old answer could
    // otherwise be found for a changed setup.
    remembered_.clear();
}

QString CellSpelling::dictionaryName(int language, CellEncoding encoding)
{
    follow(encoding);
    return spelling_.dictionaryName(language);
}

spelling::Dictionary* CellSpelling::dictionary(int language, CellEncoding encoding)
{
    follow(encoding);
    return spelling_.dictionary(language);
}

// The reference points into remembered_ or to the shared empty list. A later call may clear the
// memory, so copy the words to keep them longer.
const std::vector<QString>& CellSpelling::misspelt(int language, std::string_view native,
                                                  std::string_view translation, CellEncoding encoding)
{
    static const std::vector<QString> none;
    if (!enabled_ || translation.empty() || native.empty())
        return none;
    follow(encoding);
    if (!spelling_.dictionary(language))
        return none;
    native = shownPart(native, encoding);
    translation = shownPart(translation, encoding);
    std::string key = std::to_string(language);
    key += ':';
    appendSized(key, native);
    appendSized(key, translation);
    if (const auto it = remembered_.find(key); it != remembered_.end())
        return it->second;
    // Clearing comes before the new entry goes in, so the reference returned below stays valid.
    if (remembered_.size() >= kRememberedCells)
        remembered_.clear();
    auto words = spelling_.misspelt(language, native, translation);
    return remembered_.emplace(std::move(key), std::move(words)).first->second;
}

} // namespace brixo
