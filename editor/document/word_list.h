#pragma once

// The open word list as data: languages and rows, free of any widget.
//
// Rows are immutable and shared (copy on write): a snapshot holds the same row
// objects as the document until one of them is edited, so taking a snapshot
// never copies a string. The undo ring's snapshots (DocumentSnapshot) share
// even the row pointers, block by block (RowTable). A list read from a file
// keeps the file's bytes as the texts of its rows.
//
// Which slot of a row holds which language is the list's business (SlotMap),
// so adding or deleting a language changes no row.

#include "editor/document/row_table.h"

#include "kevra/core/byte_buffer.h"
#include "kevra/core/codepage.h"
#include "kevra/core/wordlist_file.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brixo {

// Where the rows keep each language's translation: language i + 1 in slot
// slotOfLanguage[i] (slot 0 is the native string). A deleted language's slot stays in
// the rows that have it, unused; `next` is a slot that no row has a text in,
// nor any after it, so a new language starts out empty in every row.
struct SlotMap {
    std::vector<uint32_t> slotOfLanguage;
    uint32_t next = 0; // 0: no map (see TState)

    bool operator==(const SlotMap&) const = default;
};

// The snapshot of a whole word list. The row-major, shared layout replaces the
// language-major table; cell() gives the same view (language 0 = native).
struct TState {
    std::vector<std::string> Languages;
    std::vector<RowPtr> Rows;
    int StringCount = 0;
    int LanguageCount = 0;
    // Left as it is made (as in a state made by hand), the plain layout:
    // language i + 1 in slot i + 1.
    SlotMap Slots;

    std::string_view cell(int language, int k) const;
    size_t slotOf(int language) const; // language from 1
    SlotMap slotMap() const;           // Slots, or the plain layout's map
    bool sameContentAs(const TState& other) const;
};

// The undo ring's form of a snapshot: what TState holds, with the rows in a
// shared RowTable, so that taking one costs a pointer per block of rows.
struct DocumentSnapshot {
    std::vector<std::string> languages;
    SlotMap slotMap;
    RowTable rows;
    ListNotes notes;

    TState toState() const;
};

class WordList {
public:
    WordList() = default;
    explicit WordList(const kevra::WordListContents& contents);

    // The editor's reader: the list in a file's bytes, which its rows keep as
    // their texts. Throws IoError("Read beyond end of file") when the bytes
    // end inside the count, a name or a row.
    static WordList fromFileBytes(kevra::ByteBuffer bytes);
    static WordList fromLoadedRows(const std::shared_ptr<LoadedRows>& loaded);
    // The same on a file ("File not found", "File access denied", ...).
    static WordList readFile(const std::string& path);

    // Languages. Every operation keeps one translation per language in every row.
    int languageCount() const;
    const std::string& languageName(int i) const; // i from 0: language i + 1
    const std::vector<std::string>& languageNames() const;
    void setLanguageName(int i, std::string name);
    void addLanguage(std::string name);           // appended; every row's translation is empty
    void deleteLanguage(int i);                   // the name and every row's translation i
    int findLanguage(std::string_view exact) const; // first exact match, or -1

    // Rows.
    int rowCount() const;
    const Row& row(int j) const;
    // The shared row itself, for those who keep it to see later whether it
    // was replaced (an edit makes a new row).
    const RowPtr& rowPtr(int j) const { return rows_.at(static_cast<size_t>(j)); }
    const RowTable& rowTable() const { return rows_; }
    // The slot of the rows that holds language k + 1's translation.
    size_t slotOfLanguage(int k) const { return slotOf(k); }
    std::string_view native(int j) const;
    std::string_view translation(int j, int k) const; // k from 0: language k + 1
    std::string_view cell(int j, int column) const;   // column 0 native, c translation c - 1
    // The cells of `column` in rows first .. first + count - 1, into out[0 .. count - 1].
    void columnCells(int column, int first, int count, std::string_view* out) const;
    void setNative(int j, std::string_view text);
    void setTranslation(int j, int k, std::string_view text);
    void appendRow(std::string_view native);      // with one empty translation per language
    void appendRows(const std::vector<std::string>& natives);
    void deleteRows(std::vector<int> indices);    // any order, duplicates ignored
    // The header-click sort: stable, by column (0 native, c translation c - 1),
    // letters a-z as A-Z, a prefix before longer texts, empty texts last.
    void sortByColumn(int column);

    void clear();                                 // no languages, no rows

    // Notes. A row's travel with it (see row.h); setting them makes a new
    // row sharing the old one's texts.
    const RowNotes* rowNotes(int j) const { return row(j).notes(); }
    void setRowNotes(int j, RowNotes notes);      // empty ones remove the row's
    void setRowNotes(int j, RowNotesPtr notes);
    // The review mark of language k + 1's cell in row j; none when it has none.
    const ReviewMark* reviewMark(int j, int k) const;
    void setReviewMark(int j, int k, std::optional<ReviewMark> mark);
    const ListNotes& listNotes() const { return listNotes_; }
    void setListNotes(ListNotes notes) { listNotes_ = std::move(notes); }

    // True when `test` holds for some native string; stops at the first.
    template <typename Test>
    bool anyNative(Test&& test) const
    {
        for (size_t j = 0; j < rows_.size(); ++j)
            if (test(rows_[j]->native()))
                return true;
        return false;
    }

    // True when every language name and every cell is valid UTF-8. A list
    // read from a file knows it from the read; edits keep the answer where
    // their texts decide it (a valid text in a valid list), else the next
    // question looks at every text again, passing rows whose bytes are all
    // below 128 (the usual case) whole.
    bool textsAreValidUtf8() const;
    // How the texts are meant: UTF-8 when all of them are valid UTF-8, else Windows-1252.
    kevra::TextEncoding textEncoding() const
    {
        return textsAreValidUtf8() ? kevra::TextEncoding::Utf8 : kevra::TextEncoding::Windows1252;
    }

    // TState has no room for the list's own notes: a restore keeps them.
    TState saveState() const;                     // shares the rows
    void restoreState(const TState& state);       // shares the rows
    void restoreState(TState&& state);            // takes the rows over

    DocumentSnapshot snapshot() const;            // shares the row blocks
    void restoreSnapshot(const DocumentSnapshot& snapshot);

    kevra::WordListContents toContents() const;
    // The file bytes, written straight from the rows (runs of unedited rows
    // of a read file in one copy); the same bytes as
    // serializeWordList(toContents()).
    kevra::ByteBuffer toFileBytes() const;

private:
    size_t slotOf(int k) const { return slots_.slotOfLanguage.at(static_cast<size_t>(k)); }
    bool hasPlainLayout() const;
    void setCell(int j, size_t slot, std::string_view text);
    void textAdded(std::string_view text);
    void textsRemoved();
    bool checkTextsForUtf8() const;

    std::vector<std::string> languages_;
    SlotMap slots_{{}, 1};
    RowTable rows_;
    mutable std::optional<bool> utf8_ = true; // textsAreValidUtf8(); none: not known
    ListNotes listNotes_;
};

} // namespace brixo
