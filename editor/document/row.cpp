/*
 * Makes rows in three ways that differ in who owns the cell bytes. build() copies texts into a
 * block of the row's own, withNotes() borrows another row's cells and keeps that row alive, and
 * LoadedRows points its rows into the buffer of a file. Readers go through the same table of cell
 * pointers in all three cases. A row is filled in here before it is handed out as a pointer to
 * const, and not changed afterwards.
 */
#include "editor/document/row.h"

#include <algorithm>
#include <cstring>

namespace brixo {

RowPtr Row::make(std::span<const std::string_view> cells) { return build(cells); }

std::shared_ptr<Row> Row::build(std::span<const std::string_view> cells)
{
    // One block: the pointers, then the cells one after the other.
    size_t bytes = cells.size() * sizeof(const char*);
    // Each cell takes a 4-byte length and its text: "ab" and "" need 6 + 4 bytes, after two
    // pointers.
    for (const auto& text : cells)
        bytes += 4 + text.size();
    auto row = std::make_shared<Row>();
    row->own_ = std::make_unique_for_overwrite<char[]>(bytes ? bytes : 1);
    // The pointers come first because a new char array is aligned for them; the cells after them
    // need no alignment.
    auto** pointers = reinterpret_cast<const char**>(row->own_.get());
    char* p = row->own_.get() + cells.size() * sizeof(const char*);
    for (size_t c = 0; c < cells.size(); ++c) {
        pointers[c] = p;
        p = kevra::putCell(p, cells[c]);
    }
    row->cells_ = pointers;
    row->count_ = static_cast<uint32_t>(cells.size());
    return row;
}

RowPtr Row::make(std::initializer_list<std::string_view> cells)
{
    return make(std::span<const std::string_view>(cells.begin(), cells.size()));
}

void Row::cells(std::vector<std::string_view>& out, size_t atLeast) const
{
    out.assign(std::max<size_t>(count_, atLeast), std::string_view());
    for (size_t c = 0; c < count_; ++c)
        out[c] = cell(c);
}

RowPtr Row::with(size_t slot, std::string_view text) const
{
    std::vector<std::string_view> texts;
    // Pads with empty texts when the slot lies past the end: setting slot 4 of a two-slot row
    // gives five slots, with 2 and 3 empty. The views point into this row until build() copies
    // them.
    cells(texts, slot + 1);
    texts[slot] = text;
    auto row = build(texts);
    row->notes_ = notes_;
    return row;
}

RowPtr Row::withNotes(const RowPtr& row, RowNotesPtr notes)
{
    if (notes && notes->empty())
        notes.reset();
    // Compares the pointers, not the contents: another notes object with equal notes still makes a
    // new row.
    if (row->notes_ == notes)
        return row;
    auto shared = std::make_shared<Row>();
    shared->cells_ = row->cells_;
    shared->count_ = row->count_;
    shared->plainLengths_ = row->plainLengths_;
    // Points at the row that really holds the cells, so changing notes again and again doesn't
    // build a chain of rows kept alive.
    shared->base_ = row->base_ ? row->base_ : row;
    shared->notes_ = std::move(notes);
    return shared;
}

std::optional<std::string_view> Row::fileBytes(size_t n) const
{
    if (!plainLengths_)
        return std::nullopt;
    n = std::min<size_t>(n, count_);
    if (n == 0)
        return std::string_view();
    const std::string_view last = cell(n - 1);
    // The cells lie one behind the other, so the range runs from the first length to the end of
    // the last text: "ab" and "c" give 6 + 5 = 11 bytes.
    return std::string_view(cells_[0], static_cast<size_t>(last.data() + last.size() - cells_[0]));
}

std::shared_ptr<LoadedRows> LoadedRows::load(kevra::ByteBuffer bytes)
{
    kevra::WordListLayout layout;
    if (!kevra::layoutWordList(bytes.view(), layout))
        return nullptr;
    return adopt(std::move(bytes), std::move(layout));
}

std::shared_ptr<LoadedRows> LoadedRows::adopt(kevra::ByteBuffer bytes, kevra::WordListLayout layout)
{
    // Moving the buffer keeps its block where it is: the layout's pointers
    // stay good.
    auto loaded = std::make_shared<LoadedRows>();
    loaded->bytes_ = std::move(bytes);
    loaded->layout_ = std::move(layout);
    const size_t n = loaded->layout_.cellsPerRow();
    const size_t count = loaded->layout_.rowCount();
    // Sized once and for all: row() hands out pointers to these elements, which a reallocation
    // would leave dangling.
    loaded->rows_ = std::vector<Row>(count);
    const char* const* cells = loaded->layout_.cells.data();
    for (size_t j = 0; j < count; ++j) {
        Row& row = loaded->rows_[j];
        // The layout lists the cells row by row: with 3 cells a row, row 2 starts at pointer 6.
        row.cells_ = cells + j * n;
        row.count_ = static_cast<uint32_t>(n);
        row.plainLengths_ = loaded->layout_.plainLengths;
    }
    return loaded;
}

} // namespace brixo
