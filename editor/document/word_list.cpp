/*
 * Holds a word list as language names, a slot map and shared rows. A language's position leads
 * through slots_ to a cell slot in each row, with slot 0 for the native text, so adding or
 * deleting a language changes the map and no row. An edit puts a new row in the old one's place,
 * which lets snapshots and saved states share rows with the list. utf8_ remembers whether all
 * texts are valid UTF-8; edits adjust or drop that answer, and textsAreValidUtf8 works it out
 * again when asked.
 */
#include "editor/document/word_list.h"

#include "kevra/core/codepage.h"
#include "kevra/core/file_bytes.h"
#include "kevra/core/io_error.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace brixo {

namespace {

// Slot 0 belongs to the native text, so languages start at slot 1: two languages get slots 1 and
// 2, and next is 3.
SlotMap plainSlots(size_t languages)
{
    SlotMap map;
    for (size_t i = 0; i < languages; ++i)
        map.slotOfLanguage.push_back(static_cast<uint32_t>(i + 1));
    map.next = static_cast<uint32_t>(languages + 1);
    return map;
}

// plainSlots sets next to 1 or more, so 0 marks a map that was not filled in. A map whose size
// differs from the number of languages cannot be used either.
bool hasSlots(const TState& state)
{
    return state.Slots.next != 0 && state.Slots.slotOfLanguage.size() == state.Languages.size();
}

unsigned char foldAz(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// The header-click order: empty texts after all others; otherwise a-z count as
// A-Z, other bytes by their code, and a text comes before those it begins.
bool sortsBefore(std::string_view a, std::string_view b)
{
    // Two empty texts must give false both ways, or the sort would lack the strict order it
    // requires.
    if (a.empty() || b.empty())
        return !a.empty() && b.empty();
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = foldAz(static_cast<unsigned char>(a[i]));
        const unsigned char y = foldAz(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

} // namespace

// A state made by hand has no map: the plain layout, and a free slot past
// the longest row.
SlotMap TState::slotMap() const
{
    if (hasSlots(*this))
        return Slots;
    SlotMap map = plainSlots(Languages.size());
    // The free slot must lie past the cells that rows already have. With two languages and a row
    // of five slots next becomes 5, so a language added later does not show that row's old cells.
    for (const auto& row : Rows)
        map.next = std::max(map.next, static_cast<uint32_t>(row->slotCount()));
    return map;
}

size_t TState::slotOf(int language) const
{
    // Languages count from 1 here. A 0 wraps to a huge index and is refused by the same test, so
    // callers handle the native text themselves, as cell() does.
    const auto i = static_cast<size_t>(language - 1);
    if (i >= Languages.size())
        throw std::out_of_range("TState: no such language");
    return hasSlots(*this) ? Slots.slotOfLanguage[i] : i + 1;
}

std::string_view TState::cell(int language, int k) const
{
    const Row& row = *Rows.at(static_cast<size_t>(k));
    return language == 0 ? row.native() : row.cell(slotOf(language));
}

bool TState::sameContentAs(const TState& other) const
{
    if (StringCount != other.StringCount || LanguageCount != other.LanguageCount
        || Languages != other.Languages || Rows.size() != other.Rows.size())
        return false;
    // The same row object proves equal texts only when both states read it through the same slots;
    // under different maps it can show different cells. Rows that are not shared are compared text
    // by text, and row notes do not count.
    const bool sameSlots = slotMap().slotOfLanguage == other.slotMap().slotOfLanguage;
    for (size_t k = 0; k < Rows.size(); ++k) {
        if (Rows[k] == other.Rows[k] && sameSlots)
            continue;
        for (int language = 0; language <= static_cast<int>(Languages.size()); ++language)
            if (cell(language, static_cast<int>(k)) != other.cell(language, static_cast<int>(k)))
                return false;
    }
    return true;
}

WordList::WordList(const kevra::WordListContents& contents)
    : languages_(contents.languages), slots_(plainSlots(contents.languages.size())), utf8_(std::nullopt)
{
    const size_t n = 1 + languages_.size();
    std::vector<std::string_view> cells(n);
    for (const auto& row : contents.rows) {
        // Makes every row as wide as the header: with two languages n is 3, a row of one cell gets
        // two empty ones, and a fourth cell is dropped.
        for (size_t c = 0; c < n; ++c)
            cells[c] = c < row.size() ? std::string_view(row[c]) : std::string_view();
        rows_.push_back(Row::make(cells));
    }
}

WordList WordList::fromFileBytes(kevra::ByteBuffer bytes)
{
    return fromLoadedRows(LoadedRows::load(std::move(bytes)));
}

WordList WordList::fromLoadedRows(const std::shared_ptr<LoadedRows>& loaded)
{
    if (!loaded || !loaded->complete())
        throw kevra::IoError(kevra::io_text::ReadBeyondEnd);
    WordList list;
    list.languages_ = loaded->languages();
    list.slots_ = plainSlots(list.languages_.size());
    std::vector<RowPtr> rows;
    rows.reserve(loaded->rowCount());
    for (size_t j = 0; j < loaded->rowCount(); ++j)
        rows.push_back(loaded->row(j, loaded));
    list.rows_.assign(std::move(rows));
    list.utf8_ = loaded->utf8(); // checked while the bytes were laid out
    return list;
}

WordList WordList::readFile(const std::string& path)
{
    // The cells are found piece by piece as the file arrives.
    kevra::ByteBuffer bytes;
    kevra::WordListLayout layout;
    if (!kevra::readWordListLayout(path, bytes, layout))
        throw kevra::IoError(kevra::io_text::ReadBeyondEnd);
    return fromLoadedRows(LoadedRows::adopt(std::move(bytes), std::move(layout)));
}

int WordList::languageCount() const { return static_cast<int>(languages_.size()); }

const std::string& WordList::languageName(int i) const { return languages_.at(static_cast<size_t>(i)); }

const std::vector<std::string>& WordList::languageNames() const { return languages_; }

void WordList::setLanguageName(int i, std::string name)
{
    // Has to look at the name before the move below takes its text away.
    textAdded(name);
    languages_.at(static_cast<size_t>(i)) = std::move(name);
}

void WordList::addLanguage(std::string name)
{
    textAdded(name);
    languages_.push_back(std::move(name));
    // Takes a slot that no row has filled, so the new language starts out empty in every row
    // without a row being touched.
    slots_.slotOfLanguage.push_back(slots_.next++);
}

void WordList::deleteLanguage(int i)
{
    if (i < 0 || i >= languageCount())
        throw std::out_of_range("deleteLanguage: no such language");
    languages_.erase(languages_.begin() + i);
    textsRemoved();
    // Only the map entry goes; the rows keep the deleted language's cells. next is not lowered, so
    // the slot is not given out again: deleting the first of two languages and adding one turns
    // {1, 2} into {2, 3}.
    slots_.slotOfLanguage.erase(slots_.slotOfLanguage.begin() + i);
}

int WordList::findLanguage(std::string_view exact) const
{
    for (size_t i = 0; i < languages_.size(); ++i)
        if (languages_[i] == exact)
            return static_cast<int>(i);
    return -1;
}

int WordList::rowCount() const { return static_cast<int>(rows_.size()); }

const Row& WordList::row(int j) const { return *rows_.at(static_cast<size_t>(j)); }

std::string_view WordList::native(int j) const { return row(j).native(); }

std::string_view WordList::translation(int j, int k) const { return row(j).cell(slotOf(k)); }

std::string_view WordList::cell(int j, int column) const
{
    return column == 0 ? native(j) : translation(j, column - 1);
}

void WordList::columnCells(int column, int first, int count, std::string_view* out) const
{
    // The signs are tested before the casts, and the sum is taken in size_t, where two ints cannot
    // overflow. A count of 0 at the very end of the list is allowed.
    if (first < 0 || count < 0 || static_cast<size_t>(first) + static_cast<size_t>(count) > rows_.size())
        throw std::out_of_range("WordList::columnCells");
    const size_t slot = column == 0 ? 0 : slotOf(column - 1);
    for (size_t j = static_cast<size_t>(first), end = j + static_cast<size_t>(count); j < end; ++j)
        *out++ = rows_[j]->cell(slot);
}

// Rows are never changed in place, since snapshots may share them: an edit
// makes a new row and puts it in the old one's place.
void WordList::setCell(int j, size_t slot, std::string_view text)
{
    const Row& old = row(j);
    // Writing the same text again keeps the row shared with the snapshots and the known UTF-8
    // answer in place.
    if (old.cell(slot) == text)
        return;
    textAdded(text);
    rows_.set(static_cast<size_t>(j), old.with(slot, text));
}

// A valid text keeps a valid list valid; any text may mend an invalid one.
void WordList::textAdded(std::string_view text)
{
    // An empty optional equals neither true nor false, so an unknown answer stays unknown. A list
    // known to be valid takes the verdict on the new text alone, which saves a scan of all the
    // others.
    if (utf8_ == true)
        utf8_ = kevra::isValidUtf8(text);
    else
        utf8_.reset();
}

// Taking texts away cannot spoil a valid list, but it may remove the only invalid text, so just a
// false answer goes back to unknown.
void WordList::textsRemoved()
{
    if (utf8_ == false)
        utf8_.reset();
}

void WordList::setNative(int j, std::string_view text) { setCell(j, 0, text); }

void WordList::setTranslation(int j, int k, std::string_view text) { setCell(j, slotOf(k), text); }

void WordList::appendRow(std::string_view native)
{
    textAdded(native);
    // The row holds the native cell alone; its missing cells count as empty, and toFileBytes pads
    // them when writing.
    rows_.push_back(Row::make({native}));
}

void WordList::appendRows(const std::vector<std::string>& natives)
{
    for (const auto& text : natives)
        appendRow(text);
}

void WordList::deleteRows(std::vector<int> indices)
{
    std::vector<size_t> gone;
    gone.reserve(indices.size());
    // Positions outside the list are passed over. The rest are sorted and made unique, so that
    // rows_.erase gets each row once in ascending order: {3, 1, 3, 9} on five rows becomes {1, 3}.
    for (int j : indices)
        if (j >= 0 && static_cast<size_t>(j) < rows_.size())
            gone.push_back(static_cast<size_t>(j));
    std::sort(gone.begin(), gone.end());
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    rows_.erase(gone);
    textsRemoved();
}

void WordList::sortByColumn(int column)
{
    if (column < 0 || column > languageCount())
        return;
    const size_t slot = column == 0 ? 0 : slotOf(column - 1);
    // The keys once, beside their rows: the sort then never follows a row
    // pointer into memory it has not just read.
    struct Keyed {
        // A view into the row's own text, good because rows_ holds the rows until the sorted order
        // is assigned at the end.
        std::string_view key;
        size_t j;
    };
    std::vector<Keyed> keyed(rows_.size());
    for (size_t j = 0; j < rows_.size(); ++j)
        keyed[j] = {rows_[j]->cell(slot), j};
    // Stability matters: rows whose keys differ only in a-z case, or are both empty, keep their
    // present order, so an earlier sort by another column still shows among them.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return sortsBefore(a.key, b.key); });
    std::vector<RowPtr> rows;
    rows.reserve(keyed.size());
    for (const auto& k : keyed)
        rows.push_back(rows_[k.j]);
    rows_.assign(std::move(rows));
}

void WordList::setRowNotes(int j, RowNotes notes)
{
    // Empty notes are stored as a null pointer, the same as a row that has none.
    setRowNotes(j, notes.empty() ? nullptr : std::make_shared<const RowNotes>(std::move(notes)));
}

void WordList::setRowNotes(int j, RowNotesPtr notes)
{
    // utf8_ stays as it is, since checkTextsForUtf8 looks at language names and cells, not at
    // notes.
    rows_.set(static_cast<size_t>(j), Row::withNotes(rowPtr(j), std::move(notes)));
}

// Marks are filed by slot, not by language position, so they stay with their language when an
// earlier one is deleted: position 2 in slot 3 becomes position 1, still in slot 3.
const ReviewMark* WordList::reviewMark(int j, int k) const
{
    const RowNotes* notes = rowNotes(j);
    return notes ? notes->review(slotOf(k)) : nullptr;
}

void WordList::setReviewMark(int j, int k, std::optional<ReviewMark> mark)
{
    const RowNotes* old = rowNotes(j);
    const size_t slot = slotOf(k);
    const CellNotes* cell = old ? old->cell(slot) : nullptr;
    // The first comparison is true when a mark is absent on both sides or present on both, so the
    // two marks are dereferenced only when both exist.
    if ((cell && cell->review) == mark.has_value() && (!mark || *cell->review == *mark))
        return; // unchanged: the row stays as it is
    // Works on copies of the row's and the cell's notes, so that everything but this one mark is
    // carried over. An empty `mark` removes the present one.
    RowNotes notes = old ? *old : RowNotes();
    CellNotes changed = cell ? *cell : CellNotes();
    changed.review = std::move(mark);
    notes.setCell(slot, std::move(changed));
    setRowNotes(j, std::move(notes));
}

void WordList::clear()
{
    listNotes_ = {};
    languages_.clear();
    slots_ = plainSlots(0);
    rows_.clear();
    // A list without texts has no invalid one, so the answer is known; appending can then go on
    // checking just the new texts.
    utf8_ = true;
}

TState WordList::saveState() const
{
    TState s;
    s.Languages = languages_;
    s.Rows = rows_.toVector();
    s.StringCount = rowCount();
    s.LanguageCount = languageCount();
    s.Slots = slots_;
    return s;
}

// Leaves listNotes_ alone, as saveState does not put them in a TState; snapshot and
// restoreSnapshot do carry them.
void WordList::restoreState(const TState& state)
{
    languages_ = state.Languages;
    slots_ = state.slotMap();
    rows_.assign(state.Rows);
    utf8_.reset();
}

void WordList::restoreState(TState&& state)
{
    // slotMap() reads the state's languages and may read its rows, so it must run before either is
    // moved out.
    slots_ = state.slotMap();
    languages_ = std::move(state.Languages);
    rows_.assign(std::move(state.Rows));
    utf8_.reset();
}

DocumentSnapshot WordList::snapshot() const { return {languages_, slots_, rows_, listNotes_}; }

void WordList::restoreSnapshot(const DocumentSnapshot& snapshot)
{
    listNotes_ = snapshot.notes;
    languages_ = snapshot.languages;
    slots_ = snapshot.slotMap;
    rows_ = snapshot.rows;
    // A snapshot does not carry the UTF-8 answer, so it has to be found anew.
    utf8_.reset();
}

TState DocumentSnapshot::toState() const
{
    TState s;
    s.Languages = languages;
    s.Rows = rows.toVector();
    s.StringCount = static_cast<int>(rows.size());
    s.LanguageCount = static_cast<int>(languages.size());
    s.Slots = slotMap;
    return s;
}

// Language i + 1 in slot i + 1: a row's live cells are its first ones, as
// in the file.
bool WordList::hasPlainLayout() const
{
    for (size_t i = 0; i < slots_.slotOfLanguage.size(); ++i)
        if (slots_.slotOfLanguage[i] != i + 1)
            return false;
    return true;
}

bool WordList::textsAreValidUtf8() const
{
    // The first question after the answer was dropped pays for a scan of the list; later ones read
    // the stored result until an edit drops it again.
    if (!utf8_)
        utf8_ = checkTextsForUtf8();
    return *utf8_;
}

bool WordList::checkTextsForUtf8() const
{
    for (const auto& name : languages_)
        if (!kevra::isValidUtf8(name))
            return false;
    const size_t n = 1 + languages_.size();
    const bool plainLayout = hasPlainLayout();
    for (size_t j = 0; j < rows_.size(); ++j) {
        const Row& row = *rows_[j];
        // The lengths are in the bytes too, but one below 128 has no byte
        // above 127 either; any such byte sends the row cell by cell.
        const auto bytes = plainLayout ? row.fileBytes(n) : std::nullopt;
        // A row can miss this shortcut and still be plain ASCII: a cell of 200 bytes has a length
        // byte of 200, which is above 127, and the cells are then checked one by one.
        if (bytes && kevra::isAscii(*bytes))
            continue;
        if (!kevra::isValidUtf8(row.native()))
            return false;
        // Goes through the map, so leftover cells of deleted languages have no say.
        for (const uint32_t slot : slots_.slotOfLanguage)
            if (!kevra::isValidUtf8(row.cell(slot)))
                return false;
    }
    return true;
}

kevra::WordListContents WordList::toContents() const
{
    kevra::WordListContents c;
    c.languages = languages_;
    c.rows.reserve(rows_.size());
    for (int j = 0; j < rowCount(); ++j) {
        std::vector<std::string> cells;
        cells.reserve(1 + languages_.size());
        for (int column = 0; column <= languageCount(); ++column)
            cells.emplace_back(cell(j, column));
        c.rows.push_back(std::move(cells));
    }
    return c;
}

kevra::ByteBuffer WordList::toFileBytes() const
{
    const size_t n = 1 + languages_.size();
    const bool plainLayout = hasPlainLayout();

    // Each row as pieces of bytes to copy: in the plain layout a row's cells
    // lie in one piece (followed by empty cells when the row is shorter), and
    // the pieces of rows read one after the other from a file join up.
    struct Piece {
        const char* data = nullptr; // none: row `row` is written cell by cell
        size_t size = 0;
        size_t padding = 0;         // empty cells after the piece
        size_t row = 0;
    };
    std::vector<Piece> pieces;
    // Four bytes for the number of languages, then four for the length of each name or cell
    // besides its text: one language "de" and no rows make 10. The sum must match what is written
    // below exactly, because the buffer has this size and p runs through it unchecked.
    size_t total = 4;
    for (const auto& name : languages_)
        total += 4 + name.size();
    for (size_t j = 0; j < rows_.size(); ++j) {
        const Row& row = *rows_[j];
        const auto bytes = plainLayout ? row.fileBytes(n) : std::nullopt;
        if (!bytes) {
            pieces.push_back({nullptr, 0, 0, j});
            for (size_t c = 0; c < n; ++c)
                total += 4 + cell(static_cast<int>(j), static_cast<int>(c)).size();
            continue;
        }
        // A row of one cell in a list of two languages needs 3 - 1 = 2 empty cells. The min keeps
        // a row with more slots than n from wrapping the subtraction.
        const size_t padding = n - std::min<size_t>(n, row.slotCount());
        total += bytes->size() + 4 * padding;
        Piece* last = pieces.empty() ? nullptr : &pieces.back();
        // Pieces join only when their bytes touch in memory and the earlier one has no padding,
        // since its empty cells must be written before the next row. The joined piece takes over
        // the new row's padding, which ends the run if it is not 0.
        if (last && last->data && last->padding == 0 && last->data + last->size == bytes->data()) {
            last->size += bytes->size();
            last->padding = padding;
        } else {
            pieces.push_back({bytes->data(), bytes->size(), padding, j});
        }
    }

    kevra::ByteBuffer out(total);
    char* p = out.data();
    p = kevra::putInteger(p, static_cast<uint32_t>(languages_.size()));
    for (const auto& name : languages_)
        p = kevra::putCell(p, name);
    for (const Piece& piece : pieces) {
        if (!piece.data) {
            for (size_t c = 0; c < n; ++c)
                p = kevra::putCell(p, cell(static_cast<int>(piece.row), static_cast<int>(c)));
            continue;
        }
        if (piece.size)
            std::memcpy(p, piece.data, piece.size);
        p += piece.size;
        // An empty cell is nothing but its length, a zero of four bytes.
        for (size_t m = 0; m < piece.padding; ++m)
            p = kevra::putInteger(p, 0);
    }
    return out;
}

} // namespace brixo
