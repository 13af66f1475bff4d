#pragma once

// The open word list as data: languages and rows, free of any widget.
//
// Rows are immutable and shared (copy on write): a snapshot holds the same row
// objects as the document until one of them is edited, so taking a snapshot
// never copies a string. The undo ring's snapshots (DocumentSnapshot) share
// even the row pointers, block by block (RowTable).

#include "editor/document/row_table.h"

#include "kevra/core/wordlist_file.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brixo {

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

// The undo ring's form of a snapshot: what TState holds, with the rows in a
// shared RowTable, so that taking one costs a pointer per block of rows.
struct DocumentSnapshot {
    std::vector<std::string> languages;
    RowTable rows;

    TState toState() const;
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

    DocumentSnapshot snapshot() const;            // shares the row blocks
    void restoreSnapshot(const DocumentSnapshot& snapshot);

    kevra::WordListContents toContents() const;
    // The file bytes, written straight from the rows without copying cells
    // first; the same bytes as serializeWordList(toContents()).
    std::string toFileBytes() const;

private:
    template <typename Edit>
    void editRow(int j, Edit&& edit);

    std::vector<std::string> languages_;
    RowTable rows_;
};

} // namespace brixo
