#include "kevra/core/translation_table.h"

#include "kevra/core/file_bytes.h"
#include "kevra/core/io_error.h"
#include "kevra/core/substring_index.h"
#include "kevra/core/text.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>

namespace kevra {

namespace {

uint64_t load64(const char* p)
{
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

uint64_t load32(const char* p)
{
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

// The one word a text of fewer than eight bytes is packed into, without a
// byte loop (0 for the empty text). Equal texts give equal words.
uint64_t shortTextWord(const char* p, size_t n)
{
    if (n >= 4)
        return load32(p) | load32(p + n - 4) << 32;
    const auto byte = [&](size_t i) { return uint64_t(static_cast<unsigned char>(p[i])); };
    return n > 0 ? byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16 : 0;
}

// The bytes of a text as whole words, without a call or a byte loop for the
// tail: a text of 8 bytes or more ends with the word that ends where it ends
// (overlapping the one before), a shorter one is packed into one word.
// Equal texts give equal words.
template <typename Visit>
void forEachWord(const char* p, size_t n, Visit visit)
{
    if (n >= 8) {
        const char* last = p + n - 8;
        for (; p < last; p += 8)
            visit(load64(p));
        visit(load64(last));
    } else if (n > 0) {
        visit(shortTextWord(p, n));
    }
}

// Equality with a-z folded, eight bytes at a time, the last eight ending
// where the texts end.
bool equalFoldedWords(std::string_view a, std::string_view b)
{
    const size_t n = a.size();
    if (n != b.size())
        return false;
    if (n < 8)
        return equalFolded(a, b);
    const auto same = [](const char* p, const char* q) {
        const uint64_t x = load64(p), y = load64(q);
        return x == y || foldAsciiWord(x) == foldAsciiWord(y);
    };
    for (size_t i = 0; i + 8 < n; i += 8)
        if (!same(a.data() + i, b.data() + i))
            return false;
    return same(a.data() + n - 8, b.data() + n - 8);
}

// Asks for the cache line at `p`. The compiler takes a function whose only
// effect is a prefetch for one without effects and drops calls to it; the
// empty volatile statement keeps the request.
inline void requestLine(const void* p)
{
    __builtin_prefetch(p);
    asm volatile("" : : "r"(p));
}

// The largest copy of a language pair's texts an index makes (offsets are
// 32 bits); lowered by tests of the reading by row.
std::atomic<size_t> g_mostPairCopyBytes{UINT32_MAX};

// Eight bytes at a time: a lookup hashes a 40-byte text in a few cycles.
uint64_t hashText(std::string_view s, bool caseless)
{
    uint64_t h = s.size() * 0xC2B2AE3D27D4EB4Fu;
    forEachWord(s.data(), s.size(), [&](uint64_t w) {
        h = (h ^ (caseless ? foldAsciiWord(w) : w)) * 0x9E3779B97F4A7C15u;
        h ^= h >> 32;
    });
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9u;
    return h ^ (h >> 31);
}

} // namespace

// Where an index's copy of a language pair's texts puts them: in cache
// lines, so that a record of up to 64 bytes never straddles two.
struct RecordLines {
    static constexpr size_t kLine = 64;
    static constexpr size_t kHugeTable = size_t(2) << 20; // where allocateTable takes huge pages

    // Where the next `size` bytes go, those before them having ended at
    // `end` (which moves past them): at the next line's start when they fit
    // in one line, or two, but would reach into one more where they are.
    // (Longer ones are left where they are: their padding would cost more
    // than the line it spares.)
    static size_t place(size_t& end, size_t size)
    {
        const size_t lines = (size + kLine - 1) / kLine;
        const size_t from = lines <= 2 && end % kLine + size > lines * kLine ? (end + kLine - 1) / kLine * kLine : end;
        end = from + size;
        return from;
    }

    // `size` bytes (rounded up to whole lines) on a line's start, in huge
    // pages where they pay; nullptr when there is no memory for them.
    static char* allocate(size_t size)
    {
        size = (size + kLine) / kLine * kLine;
        try {
            return static_cast<char*>(size >= kHugeTable ? allocateTable(size) : std::aligned_alloc(kLine, size));
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
};

// A summary of each native text, taken while a file is laid out, for the
// scans of the first lookups: eight bytes a row, from the text's length and
// its first and last eight bytes with a-z folded. Texts equal in either case
// mode have equal keys, so a scan compares keys and reads from the file only
// the texts whose key is the one it looks for (mostly just the one it finds).
// Taking a key costs a few instructions, a copy of the texts several times
// that; and the file's pages a scan would touch cost a fault each.
struct TranslationTable::NativeKeys {
    std::vector<uint64_t, UninitializedAllocator<uint64_t>> keys; // one a row, in the order of the rows
    bool made = true; // false: no memory for them

    static uint64_t keyOf(std::string_view text)
    {
        const char* p = text.data();
        const size_t n = text.size();
        const uint64_t first = n >= 8 ? load64(p) : shortTextWord(p, n);
        const uint64_t last = n >= 8 ? load64(p + n - 8) : 0;
        uint64_t h = (foldAsciiWord(first) + n) * 0x9E3779B97F4A7C15u ^ foldAsciiWord(last) * 0xC2B2AE3D27D4EB4Fu;
        return h ^ h >> 29;
    }

    // As many rows as `bytes` bytes of rows of `cells` cells can hold (a
    // cell takes 4 bytes or more): one block, of which only what the rows
    // use is ever touched, instead of copies as it doubles, each in fresh
    // pages that cost a fault apiece.
    void reserve(size_t bytes, size_t cells)
    {
        try {
            keys.reserve(bytes / (4 * cells) + 1);
        } catch (const std::bad_alloc&) {
            made = false; // the scans then compare the texts in the file
        }
    }

    void add(std::string_view text)
    {
        if (!made)
            return;
        if (keys.size() == keys.capacity()) { // more rows than reserved for: a file that grew
            try {
                keys.reserve(std::max<size_t>(64, 2 * keys.capacity()));
            } catch (const std::bad_alloc&) {
                made = false;
                return;
            }
        }
        keys.push_back(keyOf(text));
    }

    // The keys of the first `rows` rows alone.
    void keep(size_t rows)
    {
        if (rows < keys.size())
            keys.resize(rows);
    }
};

// Open addressing over the native texts of one source language, for one
// target language, with its own copy of the pair's texts: each row's native
// text and its translation side by side (two cells, one record), placed as
// RecordLines places them, so that a record of up to 64 bytes lies in one
// cache line and one of up to 128 in two. A slot is eight bytes: a piece of
// the hash and where the record stands. A hit then reads the slot and one
// record (mostly one line or two adjacent ones), and nothing else. Where the
// copy cannot be made (beyond 4 GB, or no memory) a slot holds the row
// instead and the cells are read from the table. Beside the slots, three bits
// per text in one word of a small filter (4 to 8 bits a text: 64 KB for
// 100,000) turn away nine in ten texts the table lacks before their slot
// arrives from memory. Kept that small, it stays in cache while the slots and
// records stream through, so a hit pays no miss for it.
struct TranslationTable::WholeTextIndex {
    struct Slot {
        // The hash's upper half, its lowest bit replaced by whether the
        // record crosses into a second line (then both are asked for at once).
        uint32_t hash = 0;
        uint32_t at = 0; // where the record starts in `records` (never 0), or row + 1; 0: empty
    };
    std::vector<Slot, UninitializedAllocator<Slot>> slots; // in huge pages when large
    std::vector<uint64_t> filter;                          // a power of two words
    std::unique_ptr<char, TableFree> records;              // null: the slots hold rows
    bool caseless;

    static uint32_t pieceOf(uint64_t hash) { return static_cast<uint32_t>(hash >> 32) & ~1u; }

    // The filter's word for a text with this hash, and its three bits there.
    // Taken from the hash mixed again: startOf and the slot's piece use it as it is.
    size_t filterWord(uint64_t hash) const
    {
        return static_cast<size_t>((hash * 0x9E3779B97F4A7C15u) >> 40) & (filter.size() - 1);
    }
    static uint64_t filterBits(uint64_t hash)
    {
        const uint64_t h = hash * 0xD6E8FEB86659FD93u;
        return uint64_t(1) << (h >> 58) | uint64_t(1) << (h >> 52 & 63) | uint64_t(1) << (h >> 46 & 63);
    }

    WholeTextIndex(const TranslationTable& table, int source, int target, bool caseless) : caseless(caseless)
    {
        const auto count = static_cast<size_t>(table.FStringCount);
        // The first line stays unused: a record's place is never 0.
        size_t total = RecordLines::kLine;
        for (size_t k = 0; k < count; ++k)
            RecordLines::place(total, 8 + table.cell(k, source).size() + table.cell(k, target).size());
        if (total <= g_mostPairCopyBytes.load(std::memory_order_relaxed))
            records.reset(RecordLines::allocate(total));
        // Seven slots for four texts: a miss mostly ends in the first cache line.
        slots.resize(std::max<size_t>(16, count + count / 4 * 3));
        filter.assign(std::bit_ceil(std::max<size_t>(1, count / 16)), 0);
        // Later entries overwrite earlier equal ones: the highest index wins.
        size_t end = RecordLines::kLine;
        for (size_t k = 0; k < count; ++k) {
            const std::string_view text = table.cell(k, source);
            const uint64_t hash = hashText(text, caseless);
            filter[filterWord(hash)] |= filterBits(hash);
            Slot& slot = slots[find(table, source, text, hash)];
            if (!records) {
                slot = Slot{pieceOf(hash), static_cast<uint32_t>(k + 1)};
                continue;
            }
            const std::string_view translation = table.cell(k, target);
            const size_t size = 8 + text.size() + translation.size();
            const size_t from = RecordLines::place(end, size);
            putCell(putCell(records.get() + from, text), translation);
            const bool crosses = from % RecordLines::kLine + size > RecordLines::kLine;
            slot = Slot{pieceOf(hash) | crosses, static_cast<uint32_t>(from)};
        }
    }

    const char* nativeCell(const TranslationTable& table, const Slot& slot, int source) const
    {
        return records ? records.get() + slot.at : table.cellPointer(slot.at - 1, source);
    }
    const char* translationCell(const TranslationTable& table, const Slot& slot, int target) const
    {
        if (!records)
            return table.cellPointer(slot.at - 1, target);
        const char* native = records.get() + slot.at;
        return native + 4 + cellAt(native).size();
    }

    // The slot where the search for a text with this hash starts.
    size_t startOf(uint64_t hash) const { return static_cast<size_t>((hash & 0xFFFFFFFFu) * slots.size() >> 32); }

    // Asks for the texts of a slot: its record, both lines when it crosses
    // into a second; without records, the two cells.
    void request(const TranslationTable& table, const Slot& slot, int source, int target) const
    {
        if (records) {
            const char* record = records.get() + slot.at;
            requestLine(record);
            if (slot.hash & 1)
                requestLine(record + RecordLines::kLine);
        } else {
            requestLine(table.cellPointer(slot.at - 1, source));
            requestLine(table.cellPointer(slot.at - 1, target));
        }
    }

    // The slot holding `text`, or the empty slot where it would go.
    size_t find(const TranslationTable& table, int source, std::string_view text, uint64_t hash, int target = -1) const
    {
        const uint32_t piece = pieceOf(hash);
        const size_t size = slots.size();
        for (size_t i = startOf(hash);; i = i + 1 == size ? 0 : i + 1) {
            const Slot& slot = slots[i];
            if (slot.at == 0)
                return i;
            if ((slot.hash & ~1u) == piece) {
                if (target >= 0)
                    request(table, slot, source, target); // the second line while the first is compared
                const std::string_view stored = cellAt(nativeCell(table, slot, source));
                if (caseless ? equalFoldedWords(stored, text) : stored == text)
                    return i;
            }
        }
    }

    // Asks for what a lookup of a text with this hash reads first: the slot
    // where its probe starts; with `texts`, once that slot is likely in
    // cache, the texts of the first slot whose piece of the hash agrees.
    void prefetch(const TranslationTable& table, int source, int target, uint64_t hash, bool texts) const
    {
        const size_t size = slots.size();
        const size_t first = startOf(hash);
        if (!texts) {
            requestLine(slots.data() + first);
            return;
        }
        const uint32_t piece = pieceOf(hash);
        for (size_t i = first, steps = 0; steps < 4 && slots[i].at != 0; i = i + 1 == size ? 0 : i + 1, ++steps)
            if ((slots[i].hash & ~1u) == piece) {
                request(table, slots[i], source, target);
                return;
            }
    }

    // The cell of the translation of `text`, or nullptr.
    const char* lookup(const TranslationTable& table, int source, int target, std::string_view text) const
    {
        const uint64_t hash = hashText(text, caseless);
        // The slot is asked for first, so a text the filter lets through
        // does not wait for the filter and then for the slot.
        requestLine(slots.data() + startOf(hash));
        const uint64_t bits = filterBits(hash);
        if ((filter[filterWord(hash)] & bits) != bits)
            return nullptr;
        const Slot& slot = slots[find(table, source, text, hash, target)];
        return slot.at == 0 ? nullptr : translationCell(table, slot, target);
    }
};

// The whole-text indexes of one source language and case mode, one per
// target language, each built on its first lookup.
struct TranslationTable::WholeTextIndexes {
    explicit WholeTextIndexes(size_t targets) : byTarget(std::make_unique<Lazy<WholeTextIndex>[]>(targets)) {}
    std::unique_ptr<Lazy<WholeTextIndex>[]> byTarget;
};

TranslationTooLarge::TranslationTooLarge()
    : std::length_error("the translation would be larger than 16 times the text plus 64 MB")
{
}

TranslationTable::TranslationTable() = default;
TranslationTable::~TranslationTable() = default;

void TranslationTable::reset(ByteBuffer bytes, std::vector<std::string> languages, size_t cellCount, bool utf8)
{
    // Made before anything changes: a table that finds no memory for them
    // stays the one it was, never new bytes under the old indexes.
    const size_t kinds = 2 * (languages.size() + 1);
    auto wholeTextIndexes = std::make_unique<Lazy<WholeTextIndexes>[]>(kinds);
    auto substringIndexes = std::make_unique<Lazy<SubstringIndex>[]>(kinds);
    encoding_ = utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    bytes_ = std::move(bytes);
    layout_.languages = std::move(languages);
    cellsPerRow_ = layout_.cellsPerRow();
    FLanguageCount = static_cast<int>(layout_.languages.size());
    FStringCount = static_cast<int>(cellCount / cellsPerRow_);
    wholeTextIndexes_ = std::move(wholeTextIndexes);
    nativeKeys_.reset();
    substringIndexes_ = std::move(substringIndexes);
    scansLeft_.store(0, std::memory_order_relaxed);
}

void TranslationTable::load(ByteBuffer bytes, WordListLayout layout)
{
    if (bytes.size() <= kMostOffsetBytes) {
        // Kept as offsets, in half the room.
        WordListOffsets offsets;
        offsets.cells.resize(layout.cells.size());
        for (size_t i = 0; i < layout.cells.size(); ++i)
            offsets.cells[i] = static_cast<uint32_t>(layout.cells[i] - bytes.data());
        offsets.languages = std::move(layout.languages);
        offsets.utf8 = layout.utf8;
        load(std::move(bytes), std::move(offsets));
        return;
    }
    const size_t count = layout.cells.size();
    reset(std::move(bytes), std::move(layout.languages), count, layout.utf8);
    layout_.cells = std::move(layout.cells);
    cellOffsets_ = {};
}

void TranslationTable::load(ByteBuffer bytes, WordListOffsets layout)
{
    const size_t count = layout.cells.size();
    reset(std::move(bytes), std::move(layout.languages), count, layout.utf8);
    cellOffsets_ = std::move(layout.cells);
    layout_.cells = {};
}

bool TranslationTable::load(ByteBuffer bytes)
{
    const auto laidOut = [&](auto layout) {
        if (!layoutWordList(bytes.view(), layout))
            return false;
        load(std::move(bytes), std::move(layout));
        return true;
    };
    // Offsets where they reach, pointers beyond.
    return bytes.size() <= kMostOffsetBytes ? laidOut(WordListOffsets{}) : laidOut(WordListLayout{});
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

int TranslationTable::LanguageByName(std::string_view name) const
{
    for (int i = 0; i < FLanguageCount; ++i)
        if (equalFolded(name, layout_.languages[static_cast<size_t>(i)]))
            return i + 1;
    return -1;
}

const TranslationTable::WholeTextIndex& TranslationTable::wholeTextIndex(int source, bool caseSensitive,
                                                                        int target) const
{
    auto& indexes = wholeTextIndexes_[2 * static_cast<size_t>(source) + caseSensitive].get(
        [&] { return std::make_unique<WholeTextIndexes>(cellsPerRow_); });
    return indexes.byTarget[static_cast<size_t>(target)].get(
        [&] { return std::make_unique<WholeTextIndex>(*this, source, target, !caseSensitive); });
}

long TranslationTable::scanRows(std::string_view text, int source, bool caseSensitive) const
{
    const auto equal = [&](std::string_view stored) {
        return stored.size() == text.size() && (caseSensitive ? stored == text : equalFoldedWords(stored, text));
    };
    // With the native strings' keys, only a text whose key is the one
    // sought is read from the rows.
    if (source == 0 && nativeKeys_) {
        const uint64_t key = NativeKeys::keyOf(text);
        const uint64_t* keys = nativeKeys_->keys.data();
        for (size_t k = static_cast<size_t>(FStringCount); k-- > 0;)
            if (keys[k] == key && equal(cell(k, source)))
                return static_cast<long>(k);
        return -1;
    }
    for (size_t k = static_cast<size_t>(FStringCount); k-- > 0;)
        if (equal(cell(k, source)))
            return static_cast<long>(k);
    return -1;
}

void TranslationTable::scanBeforeIndexing(int lookups)
{
    scansLeft_.store(std::max(lookups, 0), std::memory_order_relaxed);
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

    if (searchable(source, target)) {
        // A program that said it looks up only a few texts is spared hashing them all.
        if (scansLeft_.load(std::memory_order_relaxed) > 0 && scansLeft_.fetch_sub(1, std::memory_order_relaxed) > 0) {
            if (const long k = scanRows(filtered, source, options.caseSensitive); k >= 0) {
                result = cell(static_cast<size_t>(k), target);
                return true;
            }
        } else if (const char* translation =
                       wholeTextIndex(source, options.caseSensitive, target).lookup(*this, source, target, filtered)) {
            result = cellAt(translation);
            return true;
        }
        if (options.searchSubStrings) {
            const int k = substringIndex(source, options.caseSensitive).bestContained(filtered);
            if (k >= 0) {
                const std::string_view native = cell(static_cast<size_t>(k), source);
                const std::string_view translation = cell(static_cast<size_t>(k), target);
                // Written into `storage`'s own room; a text that lies in it
                // (an earlier result) is read from a copy.
                const auto within = [&](const char* p) {
                    return std::less_equal<const char*>()(storage.data(), p)
                        && std::less<const char*>()(p, storage.data() + storage.size());
                };
                std::string copied;
                std::string_view from = filtered;
                if (!filtered.empty() && within(filtered.data()))
                    from = copied = filtered;
                storage.clear();
                const size_t most = mostReplacedBytes(from.size());
                if (!(options.caseSensitive ? replaceAllExact(from, native, translation, storage, most)
                                            : replaceAllCaseless(from, native, translation, encoding(), storage, most)))
                    throw TranslationTooLarge();
                result = storage;
                return true;
            }
        }
    }
    result = text;
    return false;
}

void TranslationTable::prefetch(std::string_view text, int source, int target, const TranslateOptions& options,
                                bool texts) const
{
    if (!searchable(source, target) || text.empty()
        || (options.filterSymbols && text.find('&') != std::string_view::npos)
        || scansLeft_.load(std::memory_order_relaxed) > 0)
        return; // a text with "&" is looked up without it: not worth a copy here
    const WholeTextIndex& index = wholeTextIndex(source, options.caseSensitive, target);
    index.prefetch(*this, source, target, hashText(text, index.caseless), texts);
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

void setMostPairCopyBytes(size_t bytes)
{
    g_mostPairCopyBytes.store(std::min<size_t>(bytes, UINT32_MAX), std::memory_order_relaxed);
}

LoadResult loadLanguageList(const std::string& path, TranslationTable& table)
{
    return loadLanguageList(path, table, LoadOptions{});
}

LoadResult loadLanguageList(const std::string& path, TranslationTable& table, const LoadOptions& options)
{
    if (!fileExists(path))
        return {LoadResult::NotFound, {}};
    ByteBuffer bytes;
    WordListOffsets layout;
    // The native strings' keys (NativeKeys) are taken while each window is
    // laid out, still in cache: the first scans then never read the file's
    // bytes for them.
    std::optional<BasicWordListLayouter<uint32_t>> layouter;
    auto natives = std::make_unique<TranslationTable::NativeKeys>();
    size_t rows = 0; // whose native string has its key
    try {
        const WindowArrived window = [&](const char* data, size_t offset, size_t size, size_t total) {
            if (!layouter)
                layouter.emplace(data, total);
            layouter->moveTo(data, offset);
            layouter->feed(data + size);
            const size_t n = layouter->cellsPerRow();
            if (natives->made && natives->keys.capacity() == 0 && layouter->cellsLaidOut() != 0)
                natives->reserve(total, n);
            for (; rows * n < layouter->cellsLaidOut(); ++rows)
                natives->add(cellAt(layouter->cellPointer(rows, 0)));
            return layouter->nextOffset();
        };
        // A list read whole arrives in one window from the start that grows
        // (and moves when the file grew while it was read).
        bytes = options.mayMap ? mapFileBuffer(path, window)
                               : readFileBuffer(path, [&](const char* at, size_t got, size_t expected) {
                                     window(at, 0, got, expected);
                                 });
    } catch (const IoError& e) {
        return {LoadResult::Unreadable, e.what()};
    }
    if (!layouter)
        layouter.emplace(bytes.data(), bytes.size()); // no bytes came
    layouter->moveTo(bytes.data(), 0);
    if (!layouter->finish(bytes.data() + bytes.size(), layout))
        return {LoadResult::EndsInHeader, {}};
    if (options.wholeRowsOnly && !layout.complete)
        return {LoadResult::EndsInRow, {}};
    if (bytes.size() > kMostOffsetBytes) {
        // Offsets cannot reach that far: laid out again, with pointers.
        layout = {};
        return table.load(std::move(bytes)) ? LoadResult{} : LoadResult{LoadResult::EndsInHeader, {}};
    }
    const size_t rowCount = layout.rowCount();
    natives->keep(std::min(rows, rowCount)); // not the native string of a row cut off
    for (rows = natives->keys.size(); rows < rowCount; ++rows)
        natives->add(cellAt(bytes.data() + layout.cells[rows * layout.cellsPerRow()]));
    table.load(std::move(bytes), std::move(layout));
    if (natives->made && natives->keys.size() == rowCount) {
        table.nativeKeys_ = std::move(natives);
        // A scan of the keys costs a small part of the index's build: a
        // program that translates a text or two and ends never pays for it.
        table.scansLeft_.store(TranslationTable::kScansAfterFileLoad, std::memory_order_relaxed);
    }
    return {};
}

} // namespace kevra
