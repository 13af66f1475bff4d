#include "kevra/core/translation_table.h"

#include "kevra/core/file_bytes.h"
#include "kevra/core/io_error.h"
#include "kevra/core/substring_automaton.h"
#include "kevra/core/text.h"

#include <unordered_map>

namespace kevra {

namespace {

// Hash and equality of the whole-text index; in the caseless mode both see
// the text with a-z folded, without making folded copies.
struct TextHash {
    bool caseless;
    size_t operator()(std::string_view s) const
    {
        uint64_t h = 1469598103934665603ull;
        for (char c : s) {
            h ^= static_cast<unsigned char>(caseless ? foldAscii(c) : c);
            h *= 1099511628211ull;
        }
        return static_cast<size_t>(h ^ (h >> 32));
    }
};

struct TextEqual {
    bool caseless;
    bool operator()(std::string_view a, std::string_view b) const { return caseless ? equalFolded(a, b) : a == b; }
};

const std::string kEmpty;

} // namespace

struct TranslationTable::WholeTextIndex {
    // Keys view the table's own strings, which stay put until the next load.
    std::unordered_map<std::string_view, int, TextHash, TextEqual> first;

    WholeTextIndex(const std::vector<std::string>& entries, size_t count, bool caseless)
        : first(count, TextHash{caseless}, TextEqual{caseless})
    {
        // Later entries overwrite earlier ones: among equal texts the highest index wins.
        for (size_t k = 0; k < count && k < entries.size(); ++k)
            first.insert_or_assign(std::string_view(entries[k]), static_cast<int>(k));
    }
};

TranslationTable::TranslationTable() = default;
TranslationTable::~TranslationTable() = default;

void TranslationTable::load(WordListContents contents)
{
    wholeTextIndexes_.clear();
    automata_.clear();

    FLanguageNames = std::move(contents.languages);
    FLanguageCount = static_cast<int>(FLanguageNames.size());
    FStringCount = static_cast<int>(contents.rows.size());
    FTable.assign(static_cast<size_t>(FLanguageCount) + 1, {});
    for (auto& row : FTable)
        row.reserve(contents.rows.size());
    bool utf8 = true;
    for (const auto& name : FLanguageNames)
        utf8 = utf8 && isValidUtf8(name);
    for (auto& cells : contents.rows) {
        for (size_t j = 0; j < FTable.size(); ++j) {
            std::string cell = j < cells.size() ? std::move(cells[j]) : std::string();
            utf8 = utf8 && isValidUtf8(cell);
            FTable[j].push_back(std::move(cell));
        }
        std::vector<std::string>().swap(cells);
    }
    encoding_ = utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

const std::string& TranslationTable::entry(int language, int k) const
{
    if (language < 0 || language >= static_cast<int>(FTable.size()) || k < 0
        || k >= static_cast<int>(FTable[static_cast<size_t>(language)].size()))
        return kEmpty;
    return FTable[static_cast<size_t>(language)][static_cast<size_t>(k)];
}

int TranslationTable::LanguageByName(std::string_view name) const
{
    for (int i = 0; i < FLanguageCount; ++i)
        if (equalFolded(name, FLanguageNames[static_cast<size_t>(i)]))
            return i + 1;
    return -1;
}

const TranslationTable::WholeTextIndex& TranslationTable::wholeTextIndex(int source, bool caseSensitive) const
{
    auto& slot = wholeTextIndexes_[{source, caseSensitive}];
    if (!slot)
        slot = std::make_unique<WholeTextIndex>(FTable[static_cast<size_t>(source)], static_cast<size_t>(FStringCount),
                                                !caseSensitive);
    return *slot;
}

const SubstringAutomaton& TranslationTable::automaton(int source, bool caseSensitive) const
{
    auto& slot = automata_[{source, caseSensitive}];
    if (!slot)
        slot = std::make_unique<SubstringAutomaton>(FTable[static_cast<size_t>(source)],
                                                    static_cast<size_t>(FStringCount), !caseSensitive);
    return *slot;
}

std::string TranslationTable::Translate(std::string_view text, int source, int target, const TranslateOptions& options,
                                        bool* found) const
{
    if (found)
        *found = false;
    const std::string filtered = options.filterSymbols ? StripAmpersands(text) : std::string(text);
    if (filtered.empty())
        return {};

    const auto inTable = [&](int language) { return language >= 0 && language <= FLanguageCount; };
    if (FStringCount > 0 && inTable(source) && inTable(target)) {
        const auto& index = wholeTextIndex(source, options.caseSensitive).first;
        if (const auto it = index.find(filtered); it != index.end()) {
            if (found)
                *found = true;
            return entry(target, it->second);
        }
        if (options.searchSubStrings) {
            const int k = automaton(source, options.caseSensitive).bestContained(filtered);
            if (k >= 0) {
                if (found)
                    *found = true;
                const std::string& native = entry(source, k);
                const std::string& translation = entry(target, k);
                return options.caseSensitive ? replaceAllExact(filtered, native, translation)
                                             : replaceAllCaseless(filtered, native, translation, encoding_);
            }
        }
    }
    return std::string(text);
}

LoadResult loadLanguageList(const std::string& path, TranslationTable& table)
{
    if (!fileExists(path))
        return {LoadResult::NotFound, {}};
    WordListContents contents;
    try {
        if (!parseWordListLenient(readFileBytes(path), contents))
            return {LoadResult::EndsInHeader, {}};
    } catch (const IoError& e) {
        return {LoadResult::Unreadable, e.what()};
    }
    table.load(std::move(contents));
    return {};
}

} // namespace kevra
