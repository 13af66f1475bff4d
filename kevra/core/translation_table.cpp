#include "kevra/core/translation_table.h"

#include "kevra/core/file_bytes.h"
#include "kevra/core/io_error.h"
#include "kevra/core/substring_automaton.h"
#include "kevra/core/text.h"

#include <algorithm>

namespace kevra {

namespace {

const std::string kEmpty;

uint64_t hashText(std::string_view s, bool caseless)
{
    uint64_t h = 1469598103934665603ull;
    for (char c : s) {
        h ^= static_cast<unsigned char>(caseless ? foldAscii(c) : c);
        h *= 1099511628211ull;
    }
    return h ^ (h >> 29);
}

} // namespace

// Open addressing over the entries of one source row. A slot holds what a
// probe needs (hash, length, the text's bytes) so that a lookup touches the
// slot and the bytes, whatever the size of the table.
struct TranslationTable::WholeTextIndex {
    struct Slot {
        uint64_t hash = 0;
        const char* data = nullptr;
        uint32_t size = 0;
        int32_t index = -1; // -1: empty
    };
    std::vector<Slot> slots;
    bool caseless;

    WholeTextIndex(const std::vector<std::string>& entries, size_t count, bool caseless) : caseless(caseless)
    {
        count = std::min(count, entries.size());
        size_t capacity = 16;
        while (capacity < count * 2)
            capacity *= 2;
        slots.resize(capacity);
        // Later entries overwrite earlier equal ones: the highest index wins.
        for (size_t k = 0; k < count; ++k) {
            const std::string& e = entries[k];
            const uint64_t hash = hashText(e, caseless);
            slots[find(e, hash)] = Slot{hash, e.data(), static_cast<uint32_t>(e.size()), static_cast<int32_t>(k)};
        }
    }

    // The slot holding `text`, or the empty slot where it would go.
    size_t find(std::string_view text, uint64_t hash) const
    {
        const size_t mask = slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots[i];
            if (slot.index < 0)
                return i;
            if (slot.hash == hash && slot.size == text.size()) {
                const std::string_view stored(slot.data, slot.size);
                if (caseless ? equalFolded(stored, text) : stored == text)
                    return i;
            }
        }
    }

    int lookup(std::string_view text) const
    {
        return slots[find(text, hashText(text, caseless))].index;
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
        if (const int k = wholeTextIndex(source, options.caseSensitive).lookup(filtered); k >= 0) {
            if (found)
                *found = true;
            return entry(target, k);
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
