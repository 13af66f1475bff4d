#pragma once

#include "kevra/core/byte_buffer.h"
#include "kevra/core/codepage.h"
#include "kevra/core/wordlist_file.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kevra {

class SubstringIndex;
struct LoadResult;
struct LoadOptions;

// What lookup() and Translate() throw when a substring replacement would be
// larger than mostReplacedBytes (text.h) of the text: a translation of a short
// native string that is megabytes long would multiply the text each time it
// holds that string.
class TranslationTooLarge : public std::length_error {
public:
    TranslationTooLarge();
};

struct TranslateOptions {
    bool filterSymbols = false;
    bool caseSensitive = false;
    bool searchSubStrings = false;
};

// The translation table of the component: the word list file's bytes, kept
// as they were read (or mapped), and where its cells lie in them. Entry k of language 0
// is native string k, entry k of language i its translation into language i.
//
// Lookups are indexed: a hash of the whole texts per source language, case
// mode and target language, built on the first lookup between those
// languages (a few MB per pair for 100,000 texts) over its own copy of the
// pair's texts, each native text beside its translation, laid out to spare
// cache lines, and a substring
// index built on the first lookup that searches substrings (only Translate
// and lookup with searchSubStrings build it). Both are dropped when the table
// is replaced.
//
// Threads: every const member may be called from several threads at once on
// one table (each index is built once, under std::call_once). load() must not
// run while another thread uses the table.
class TranslationTable {
public:
    TranslationTable();
    ~TranslationTable();
    TranslationTable(const TranslationTable&) = delete;
    TranslationTable& operator=(const TranslationTable&) = delete;

    // Replaces the table with a word list's contents.
    void load(const WordListContents& contents);
    // Replaces the table with the bytes of a word list file, read leniently
    // (a file damaged inside its rows keeps the complete rows before the
    // damage). False, and the table unchanged, when the bytes end inside the
    // count or the language names.
    bool load(ByteBuffer bytes);
    // The same with the bytes' layout already found (for a file laid out
    // while it was read); `layout` must describe `bytes`.
    void load(ByteBuffer bytes, WordListLayout layout);
    void load(ByteBuffer bytes, WordListOffsets layout); // bytes of at most kMostOffsetBytes

    int languageCount() const { return FLanguageCount; }
    int stringCount() const { return FStringCount; } // -1 while nothing is loaded
    const std::vector<std::string>& languageNames() const { return layout_.languages; }
    // Entry k of language `language`; empty outside the table.
    std::string_view entry(int language, int k) const;
    // UTF-8 when every name and cell is valid UTF-8 (so also for an empty
    // table). Found while the table is laid out.
    TextEncoding encoding() const { return encoding_; }

    // Language number 1..n of the first name equal to `name` with a-z folded, or -1.
    int LanguageByName(std::string_view name) const;

    // The text translated from language `source` into `target`. A language
    // the table lacks finds nothing. `found`, when given, tells whether a
    // native string matched (false also when the filtered text is empty).
    std::string Translate(std::string_view text, int source, int target, const TranslateOptions& options,
                          bool* found = nullptr) const;

    // Translate without copying: returns whether a native string matched and
    // sets `result` to the translation. A whole-text match views the table's
    // bytes (valid until the next load), a substring replacement views
    // `storage`; with no match `result` is `text` itself, or empty when the
    // filtered text is empty. Throws TranslationTooLarge (and std::bad_alloc,
    // as any allocation) and then leaves `result` as it was.
    bool lookup(std::string_view text, int source, int target, const TranslateOptions& options,
                std::string_view& result, std::string& storage) const;

    // Asks the memory for what lookup() of `text` will read, so that a caller
    // with several texts can overlap their waits: first the place where the
    // search starts, then, some time later (`texts`), the texts found there.
    // Only a hint: it changes no result, and does nothing for a text with
    // "&" when symbols are filtered.
    void prefetch(std::string_view text, int source, int target, const TranslateOptions& options, bool texts) const;

    // For a program that translates a few texts and ends: the next `lookups`
    // whole-text lookups compare the native strings one by one instead of
    // building the hash (cheaper than hashing every text for one answer).
    // They find what the hash finds. Call it after load(), which drops it, and
    // not while another thread uses the table. loadLanguageList sets a few
    // (kScansAfterFileLoad) by itself.
    void scanBeforeIndexing(int lookups);

private:
    friend LoadResult loadLanguageList(const std::string& path, TranslationTable& table, const LoadOptions& options);
    struct WholeTextIndex;
    struct WholeTextIndexes;
    struct NativeKeys;
    template <typename T>
    struct Lazy {
        std::once_flag once;
        std::unique_ptr<T> value;
        std::atomic<T*> ready{nullptr}; // `value`, once built: lookups then skip call_once

        template <typename Make>
        T& get(Make&& make)
        {
            if (T* built = ready.load(std::memory_order_acquire))
                return *built;
            std::call_once(once, [&] {
                value = make();
                ready.store(value.get(), std::memory_order_release);
            });
            return *value;
        }
    };

    void reset(ByteBuffer bytes, std::vector<std::string> languages, size_t cellCount, bool utf8);
    std::string_view cell(size_t row, int language) const
    {
        return cellAt(cellPointer(row, language));
    }
    const char* cellPointer(size_t row, int language) const
    {
        const size_t i = row * cellsPerRow_ + static_cast<size_t>(language);
        return cellOffsets_.empty() ? layout_.cells[i] : bytes_.data() + cellOffsets_[i];
    }
    // Whether the table has strings and both languages are in it (0: the native strings).
    bool searchable(int source, int target) const
    {
        const auto inTable = [&](int language) { return language >= 0 && language <= FLanguageCount; };
        return FStringCount > 0 && inTable(source) && inTable(target);
    }
    const WholeTextIndex& wholeTextIndex(int source, bool caseSensitive, int target) const;
    // Row of the last native string equal to `text`, or -1, without an index.
    long scanRows(std::string_view text, int source, bool caseSensitive) const;
    const SubstringIndex& substringIndex(int source, bool caseSensitive) const;

    ByteBuffer bytes_;
    // The language names, and the cells as pointers only in bytes beyond 4 GB.
    WordListLayout layout_;
    decltype(WordListOffsets::cells) cellOffsets_; // the cells in bytes of at most 4 GB
    size_t cellsPerRow_ = 1;
    int FLanguageCount = 0;
    int FStringCount = -1;

    TextEncoding encoding_ = TextEncoding::Utf8;
    // One of each per source language and case mode.
    std::unique_ptr<Lazy<WholeTextIndexes>[]> wholeTextIndexes_;
    std::unique_ptr<NativeKeys> nativeKeys_; // of the native strings, taken while a file is laid out
    mutable std::atomic<int> scansLeft_{0};
    // Whole-text lookups that scan the native strings' keys after
    // loadLanguageList, before the first index is built.
    static constexpr int kScansAfterFileLoad = 3;
    std::unique_ptr<Lazy<SubstringIndex>[]> substringIndexes_;
};

// The largest copy of a language pair's texts a whole-text index makes
// (never more than 4 GB, where its 32-bit offsets end); an index whose copy
// would be larger, or finds no memory, finds the cells by row instead. For
// tests of that reading: it applies to the indexes built after the call.
void setMostPairCopyBytes(size_t bytes);

// How reading a word list into a table went. The component shows only
// NotFound; the others leave the table as it was, silently.
struct LoadResult {
    enum Status { Loaded, NotFound, Unreadable, EndsInHeader, EndsInRow } status = Loaded;
    std::string ioError; // the reason for Unreadable ("File access denied", ...)
};

// The component's reading of a word list file: mapped where that is safe
// (mapFileBuffer), else one read into one buffer, laid out and checked for
// UTF-8 while it arrives; the lenient reader's rules.
LoadResult loadLanguageList(const std::string& path, TranslationTable& table);

// For a reader that watches a file another program rewrites: the bytes are
// read, never mapped (a program that shortens the file in place would pull
// mapped ones away), and a file that ends inside a row is half written, so it
// is refused (EndsInRow) and the table stays as it was.
struct LoadOptions {
    bool mayMap = true;
    bool wholeRowsOnly = false;
};
LoadResult loadLanguageList(const std::string& path, TranslationTable& table, const LoadOptions& options);

} // namespace kevra
