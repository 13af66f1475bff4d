#include "kevra/core/translation_table.h"

#include "kevra/core/file_bytes.h"
#include "kevra/core/io_error.h"
#include "kevra/core/substring_index.h"
#include "kevra/core/text.h"

#include <algorithm>
#include <cstring>

namespace kevra {

namespace {

constexpr uint64_t kOnes = 0x0101010101010101u;
constexpr uint64_t kHighBits = 0x8080808080808080u;

// a-z to A-Z in eight bytes at once; bytes from 0x80 stay as they are.
uint64_t foldWord(uint64_t x)
{
    const uint64_t low7 = x & ~kHighBits;
    const uint64_t atLeastA = low7 + (0x80 - 'a') * kOnes;
    const uint64_t aboveZ = low7 + (0x80 - 'z' - 1) * kOnes;
    const uint64_t lower = atLeastA & ~aboveZ & ~x & kHighBits;
    return x - (lower >> 2);
}

// Equality with a-z folded, eight bytes at a time.
bool equalFoldedWords(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    size_t i = 0;
    for (; a.size() - i >= 8; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y && foldWord(x) != foldWord(y))
            return false;
    }
    for (; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i]))
            return false;
    return true;
}

// Eight bytes at a time: a lookup hashes a 40-byte text in a few cycles.
uint64_t hashText(std::string_view s, bool caseless)
{
    const auto mix = [](uint64_t h, uint64_t w) {
        h = (h ^ w) * 0x9E3779B97F4A7C15u;
        return h ^ (h >> 32);
    };
    uint64_t h = s.size() * 0xC2B2AE3D27D4EB4Fu;
    const char* p = s.data();
    size_t left = s.size();
    for (; left >= 8; p += 8, left -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = mix(h, caseless ? foldWord(w) : w);
    }
    if (left) {
        uint64_t w = 0;
        std::memcpy(&w, p, left);
        h = mix(h, caseless ? foldWord(w) : w);
    }
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9u;
    return h ^ (h >> 31);
}

} // namespace

// Open addressing over the entries of one source language. A slot is eight
// bytes, a 32-bit piece of the hash and the row, so a probe reads one slot
// and, only when the pieces agree, the text where it stands in the file.
struct TranslationTable::WholeTextIndex {
    struct Slot {
        uint32_t hash = 0;
        uint32_t row = 0; // row + 1; 0: empty
    };
    std::vector<Slot> slots;
    size_t mask = 0;
    bool caseless;

    WholeTextIndex(const TranslationTable& table, int source, bool caseless) : caseless(caseless)
    {
        const auto count = static_cast<size_t>(table.FStringCount);
        size_t capacity = 16;
        while (capacity < count * 2)
            capacity *= 2;
        slots.resize(capacity);
        mask = capacity - 1;
        // Later entries overwrite earlier equal ones: the highest index wins.
        for (size_t k = 0; k < count; ++k) {
            const std::string_view text = table.cell(k, source);
            const uint64_t hash = hashText(text, caseless);
            slots[find(table, source, text, hash)] = Slot{static_cast<uint32_t>(hash >> 32), static_cast<uint32_t>(k + 1)};
        }
    }

    // The slot holding `text`, or the empty slot where it would go. With
    // `target`, a candidate's translation is fetched while its text is
    // compared, so a hit waits for memory three times, not four.
    size_t find(const TranslationTable& table, int source, std::string_view text, uint64_t hash, int target = -1) const
    {
        const auto piece = static_cast<uint32_t>(hash >> 32);
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot slot = slots[i];
            if (slot.row == 0)
                return i;
            if (slot.hash == piece) {
                const char* const* cells = table.layout_.cells.data() + (slot.row - 1) * table.cellsPerRow_;
                if (target >= 0)
                    __builtin_prefetch(cells[target]);
                const std::string_view stored = cellAt(cells[source]);
                if (caseless ? equalFoldedWords(stored, text) : stored == text)
                    return i;
            }
        }
    }

    // Row of `text`, or -1.
    long lookup(const TranslationTable& table, int source, int target, std::string_view text) const
    {
        return static_cast<long>(slots[find(table, source, text, hashText(text, caseless), target)].row) - 1;
    }
};

TranslationTable::TranslationTable() = default;
TranslationTable::~TranslationTable() = default;

void TranslationTable::reset(ByteBuffer bytes, WordListLayout layout)
{
    bytes_ = std::move(bytes);
    layout_ = std::move(layout);
    cellsPerRow_ = layout_.cellsPerRow();
    FLanguageCount = static_cast<int>(layout_.languages.size());
    FStringCount = static_cast<int>(layout_.rowCount());
    const size_t kinds = 2 * cellsPerRow_;
    wholeTextIndexes_ = std::make_unique<Lazy<WholeTextIndex>[]>(kinds);
    substringIndexes_ = std::make_unique<Lazy<SubstringIndex>[]>(kinds);
    encoding_ = std::make_unique<Lazy<TextEncoding>>();
}

void TranslationTable::load(ByteBuffer bytes, WordListLayout layout)
{
    reset(std::move(bytes), std::move(layout));
}

bool TranslationTable::load(ByteBuffer bytes)
{
    WordListLayout layout;
    if (!layoutWordList(bytes.view(), layout))
        return false;
    reset(std::move(bytes), std::move(layout));
    return true;
}

void TranslationTable::load(const WordListContents& contents)
{
    const std::string serialized = serializeWordList(contents);
    ByteBuffer bytes(serialized.size());
    if (!serialized.empty())
        std::memcpy(bytes.data(), serialized.data(), serialized.size());
    load(std::move(bytes));
}

std::string_view TranslationTable::entry(int language, int k) const
{
    if (language < 0 || language > FLanguageCount || k < 0 || k >= FStringCount)
        return {};
    return cell(static_cast<size_t>(k), language);
}

TextEncoding TranslationTable::encoding() const
{
    if (!encoding_)
        return TextEncoding::Utf8;
    std::call_once(encoding_->once, [&] {
        bool utf8 = true;
        for (const auto& name : layout_.languages)
            utf8 = utf8 && isValidUtf8(name);
        const size_t n = cellsPerRow_;
        for (size_t row = 0; utf8 && row < static_cast<size_t>(FStringCount); ++row) {
            // A row's cells lie in one piece; a piece without a byte from
            // 0x80 (lengths included) is plain ASCII and passes whole.
            const char* first = layout_.cells[row * n];
            const std::string_view last = cell(row, static_cast<int>(n - 1));
            if (isAscii({first, static_cast<size_t>(last.data() + last.size() - first)}))
                continue;
            for (size_t c = 0; utf8 && c < n; ++c)
                utf8 = isValidUtf8(cell(row, static_cast<int>(c)));
        }
        encoding_->value = std::make_unique<TextEncoding>(utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1252);
    });
    return *encoding_->value;
}

int TranslationTable::LanguageByName(std::string_view name) const
{
    for (int i = 0; i < FLanguageCount; ++i)
        if (equalFolded(name, layout_.languages[static_cast<size_t>(i)]))
            return i + 1;
    return -1;
}

const TranslationTable::WholeTextIndex& TranslationTable::wholeTextIndex(int source, bool caseSensitive) const
{
    auto& lazy = wholeTextIndexes_[2 * static_cast<size_t>(source) + caseSensitive];
    std::call_once(lazy.once, [&] { lazy.value = std::make_unique<WholeTextIndex>(*this, source, !caseSensitive); });
    return *lazy.value;
}

const SubstringIndex& TranslationTable::substringIndex(int source, bool caseSensitive) const
{
    auto& lazy = substringIndexes_[2 * static_cast<size_t>(source) + caseSensitive];
    std::call_once(lazy.once, [&] {
        std::vector<std::string_view> entries(static_cast<size_t>(FStringCount));
        for (size_t k = 0; k < entries.size(); ++k)
            entries[k] = cell(k, source);
        lazy.value = std::make_unique<SubstringIndex>(entries, !caseSensitive);
    });
    return *lazy.value;
}

bool TranslationTable::lookup(std::string_view text, int source, int target, const TranslateOptions& options,
                              std::string_view& result, std::string& storage) const
{
    std::string filteredStore;
    std::string_view filtered = text;
    if (options.filterSymbols && text.find('&') != std::string_view::npos) {
        filteredStore = StripAmpersands(text);
        filtered = filteredStore;
    }
    if (filtered.empty()) {
        result = {};
        return false;
    }

    const auto inTable = [&](int language) { return language >= 0 && language <= FLanguageCount; };
    if (FStringCount > 0 && inTable(source) && inTable(target)) {
        if (const long k = wholeTextIndex(source, options.caseSensitive).lookup(*this, source, target, filtered); k >= 0) {
            result = cell(static_cast<size_t>(k), target);
            return true;
        }
        if (options.searchSubStrings) {
            const int k = substringIndex(source, options.caseSensitive).bestContained(filtered);
            if (k >= 0) {
                const std::string_view native = cell(static_cast<size_t>(k), source);
                const std::string_view translation = cell(static_cast<size_t>(k), target);
                storage = options.caseSensitive ? replaceAllExact(filtered, native, translation)
                                                : replaceAllCaseless(filtered, native, translation, encoding());
                result = storage;
                return true;
            }
        }
    }
    result = text;
    return false;
}

std::string TranslationTable::Translate(std::string_view text, int source, int target, const TranslateOptions& options,
                                        bool* found) const
{
    std::string_view result;
    std::string storage;
    const bool matched = lookup(text, source, target, options, result, storage);
    if (found)
        *found = matched;
    if (result.data() == storage.data() && !storage.empty())
        return storage;
    return std::string(result);
}

LoadResult loadLanguageList(const std::string& path, TranslationTable& table)
{
    if (!fileExists(path))
        return {LoadResult::NotFound, {}};
    ByteBuffer bytes;
    WordListLayout layout;
    try {
        if (!readWordListLayout(path, bytes, layout))
            return {LoadResult::EndsInHeader, {}};
    } catch (const IoError& e) {
        return {LoadResult::Unreadable, e.what()};
    }
    table.load(std::move(bytes), std::move(layout));
    return {};
}

} // namespace kevra
