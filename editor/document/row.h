#pragma once

// One row of a word list: the native string in slot 0, then the translations
// in the slots the word list gives its languages. A slot past the end of a row
// reads as an empty text, so adding a language changes no row.
//
// Cells are kept as the file keeps them (a 4-byte length, then the bytes), in
// one piece per row. A row read from a file points into that file's bytes,
// which its rows share; a new or edited row owns one block with its cells.
// Rows never change: an edit makes a new row, so snapshots can share them.
//
// A row also carries its notes (review marks, notes, context; see
// notes/row_notes.h): an edit's new row takes them over, so they travel
// with the texts through every edit, undo and redo.

#include "editor/document/notes/row_notes.h"

#include "kevra/core/byte_buffer.h"
#include "kevra/core/wordlist_file.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace brixo {

class Row;
using RowPtr = std::shared_ptr<const Row>;

class Row {
public:
    Row() = default;
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;

    // A row owning copies of these texts, in slot order.
    static RowPtr make(std::span<const std::string_view> cells);
    static RowPtr make(std::initializer_list<std::string_view> cells);

    size_t slotCount() const { return count_; }
    std::string_view cell(size_t slot) const { return slot < count_ ? kevra::cellAt(cells_[slot]) : std::string_view(); }
    std::string_view native() const { return cell(0); }

    // The texts of the row's slots into `out`, and empty ones up to
    // `atLeast` slots (`out` is reused, for loops over many rows).
    void cells(std::vector<std::string_view>& out, size_t atLeast = 0) const;
    // This row with `text` in `slot`; the other slots, and the notes, as they are.
    RowPtr with(size_t slot, std::string_view text) const;

    // The row's notes; none when it has none.
    const RowNotes* notes() const { return notes_.get(); }
    const RowNotesPtr& notesPtr() const { return notes_; }
    // `row` with these notes (an empty one counts as none). The new row
    // shares `row`'s cells, bytes and all: a save writes it as it would
    // `row`, and marking a read row copies no text.
    static RowPtr withNotes(const RowPtr& row, RowNotesPtr notes);

    // The file bytes of the first n slots, or of all when the row has fewer,
    // in one piece as a save writes them; nothing when the row's bytes differ
    // from what writing its texts gives (a negative length read from a file).
    std::optional<std::string_view> fileBytes(size_t n) const;

private:
    friend class LoadedRows;

    const char* const* cells_ = nullptr; // each at a cell's length
    uint32_t count_ = 0;
    bool plainLengths_ = true;
    std::unique_ptr<char[]> own_;        // a made row: its pointers and cells
    RowPtr base_;                        // a row sharing another's cells keeps it alive
    RowNotesPtr notes_;

    static std::shared_ptr<Row> build(std::span<const std::string_view> cells);
};

// The rows of one file read into memory, sharing its bytes. Each row handed out
// keeps the whole file alive.
class LoadedRows {
public:
    // Takes the bytes; none when they end inside the count or the names.
    // Rows cut off by the end of the bytes are left out and noted.
    static std::shared_ptr<LoadedRows> load(kevra::ByteBuffer bytes);
    // Takes the bytes with their layout, found on these very bytes.
    static std::shared_ptr<LoadedRows> adopt(kevra::ByteBuffer bytes, kevra::WordListLayout layout);

    const std::vector<std::string>& languages() const { return layout_.languages; }
    bool complete() const { return layout_.complete; }
    bool utf8() const { return layout_.utf8; } // every name and cell of the rows kept
    std::string_view bytes() const { return bytes_.view(); } // the file's, as read
    size_t rowCount() const { return rows_.size(); }
    RowPtr row(size_t j, const std::shared_ptr<LoadedRows>& self) const { return RowPtr(self, &rows_[j]); }

private:
    kevra::ByteBuffer bytes_;
    kevra::WordListLayout layout_;
    std::vector<Row> rows_;
};

} // namespace brixo
