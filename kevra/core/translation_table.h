#pragma once

#include "kevra/core/codepage.h"
#include "kevra/core/wordlist_file.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kevra {

class SubstringAutomaton;

struct TranslateOptions {
    bool filterSymbols = false;
    bool caseSensitive = false;
    bool searchSubStrings = false;
};

// The translation table of the component: language names and a
// language-major table (row 0 the native strings, row i the translations into
// language i; entry k of every row belongs to native string k).
//
// Lookups are indexed: a hash of the whole texts and an Aho-Corasick automaton
// per source language and case mode, built on first use and dropped when the
// table is replaced. Not thread safe: the indexes are built lazily.
class TranslationTable {
public:
    TranslationTable();
    ~TranslationTable();
    TranslationTable(const TranslationTable&) = delete;
    TranslationTable& operator=(const TranslationTable&) = delete;

    // Replaces the table with a word list's contents.
    void load(WordListContents contents);

    int languageCount() const { return FLanguageCount; }
    int stringCount() const { return FStringCount; } // -1 while nothing is loaded
    const std::vector<std::string>& languageNames() const { return FLanguageNames; }
    // Entry k of row `language`; empty outside the table.
    const std::string& entry(int language, int k) const;
    // UTF-8 when every name and cell is valid UTF-8 (so also for an empty table).
    TextEncoding encoding() const { return encoding_; }

    // Language number 1..n of the first name equal to `name` with a-z folded, or -1.
    int LanguageByName(std::string_view name) const;

    // The text translated from language `source` into `target`. A language
    // the table lacks finds nothing. `found`, when given, tells whether a
    // native string matched (false also when the filtered text is empty).
    std::string Translate(std::string_view text, int source, int target, const TranslateOptions& options,
                          bool* found = nullptr) const;

private:
    struct WholeTextIndex;
    using IndexKey = std::pair<int, bool>; // source language, case sensitive

    const WholeTextIndex& wholeTextIndex(int source, bool caseSensitive) const;
    const SubstringAutomaton& automaton(int source, bool caseSensitive) const;

    std::vector<std::vector<std::string>> FTable;
    int FLanguageCount = 0;
    int FStringCount = -1;
    std::vector<std::string> FLanguageNames;
    TextEncoding encoding_ = TextEncoding::Utf8;

    mutable std::map<IndexKey, std::unique_ptr<WholeTextIndex>> wholeTextIndexes_;
    mutable std::map<IndexKey, std::unique_ptr<SubstringAutomaton>> automata_;
};

// How reading a word list into a table went. The component shows only
// NotFound; the others leave the table as it was, silently.
struct LoadResult {
    enum Status { Loaded, NotFound, Unreadable, EndsInHeader } status = Loaded;
    std::string ioError; // the reason for Unreadable ("File access denied", ...)
};

// The component's reading of a word list file: the lenient reader, so a file
// damaged inside its rows keeps the complete rows before the damage.
LoadResult loadLanguageList(const std::string& path, TranslationTable& table);

} // namespace kevra
