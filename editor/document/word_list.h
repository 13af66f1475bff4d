#pragma once

// The open word list as data: languages and rows, free of any widget.
//
// Rows are immutable and shared (copy on write): a snapshot (TState) holds the
// same row objects as the document until one of them is edited, so taking a
// snapshot costs one pointer per row, not a copy of every string.

#include "kevra/core/wordlist_file.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brixo {

struct Row {
    std::string native;
    std::vector<std::string> translations; // one per language, in language order

    bool operator==(const Row&) const = default;
};
using RowPtr = std::shared_ptr<const Row>;

// The snapshot of a whole word list. The row-major, shared layout replaces the
// language-major table; cell() gives the same view (language 0 = native).
struct TState {
    std::vector<std::string> Languages;
    std::vector<RowPtr> Rows;
    int StringCount = 0;
    int LanguageCount = 0;

    const std::string& cell(int language, int k) const;
    bool sameContentAs(const TState& other) const;
};

class WordList {
public:
    WordList() = default;
    explicit WordList(const kevra::WordListContents& contents);

    // Languages. Every operation keeps one translation per language in every row.
    int languageCount() const;
    const std::string& languageName(int i) const; // i from 0: language i + 1
    const std::vector<std::string>& languageNames() const;
    void setLanguageName(int i, std::string name);
    void addLanguage(std::string name);           // appended; rows gain an empty translation
    void deleteLanguage(int i);                   // the name and every row's translation i
    int findLanguage(std::string_view exact) const; // first exact match, or -1

    // Rows.
    int rowCount() const;
    const Row& row(int j) const;
    const std::string& native(int j) const;
    const std::string& translation(int j, int k) const; // k from 0: language k + 1
    void setNative(int j, std::string text);
    void setTranslation(int j, int k, std::string text);
    void appendRow(std::string native);           // with one empty translation per language
    void appendRows(std::vector<std::string> natives);
    void deleteRows(std::vector<int> indices);    // any order, duplicates ignored
    // The header-click sort: stable, by column (0 native, c translation c - 1),
    // letters a-z as A-Z, a prefix before longer texts, empty texts last.
    void sortByColumn(int column);

    void clear();                                 // no languages, no rows

    TState saveState() const;                     // shares the rows
    void restoreState(const TState& state);       // shares the rows

    kevra::WordListContents toContents() const;

private:
    std::vector<std::string> languages_;
    std::vector<RowPtr> rows_;
};

} // namespace brixo
