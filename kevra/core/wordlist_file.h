#pragma once

#include "kevra/core/byte_buffer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

namespace kevra {

// The contents of a word list file: the language names and the rows, each row
// holding the native string followed by one translation per language, so that
// every row has exactly 1 + languages.size() cells.
struct WordListContents {
    std::vector<std::string> languages;
    std::vector<std::vector<std::string>> rows;

    bool operator==(const WordListContents&) const = default;
};

// A cell as it stands in the file: a 4-byte little-endian length, then that
// many bytes. A length of zero or less is an empty text.
inline std::string_view cellAt(const char* cell)
{
    const auto* p = reinterpret_cast<const unsigned char*>(cell);
    const int32_t length = static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16
                                                | uint32_t(p[3]) << 24);
    return {cell + 4, length > 0 ? static_cast<size_t>(length) : 0};
}

// Writes `value` as the file writes its integers (4 bytes, little-endian) at
// `p`; returns where the next byte goes.
inline char* putInteger(char* p, uint32_t value)
{
    p[0] = char(value & 0xFF), p[1] = char(value >> 8 & 0xFF), p[2] = char(value >> 16 & 0xFF),
    p[3] = char(value >> 24 & 0xFF);
    return p + 4;
}

// Writes a cell (its length, then its bytes) at `p`; returns where the next
// byte goes.
inline char* putCell(char* p, std::string_view text)
{
    p = putInteger(p, static_cast<uint32_t>(text.size()));
    if (!text.empty())
        std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

// An allocator that leaves new elements of a plain type uninitialised, so
// that a table that is filled right after it grows is not cleared first; a
// large table lies in huge pages where it can (allocateTable).
template <typename T>
struct UninitializedAllocator : std::allocator<T> {
    using value_type = T;
    template <typename U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <typename U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    T* allocate(size_t n)
    {
        if (n > SIZE_MAX / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(allocateTable(n * sizeof(T)));
    }
    void deallocate(T* p, size_t) noexcept { std::free(p); }
    template <typename U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// Where the parts of a word list lie in its bytes, found without copying any
// text: for each row, 1 + languages.size() cells, each recorded as where its
// length stands: a pointer (WordListLayout), or an offset from the first byte
// in half the room (WordListOffsets, for bytes of at most 4 GB).
template <typename Cell>
struct BasicWordListLayout {
    std::vector<std::string> languages;
    std::vector<Cell, UninitializedAllocator<Cell>> cells;
    bool complete = true;          // false: the bytes end inside a row, and
                                   // `cells` holds the rows before it
    bool plainLengths = true;      // no negative length: each cell's bytes are
                                   // exactly what writing its text gives
    bool utf8 = true;              // every language name and every cell of
                                   // the rows is valid UTF-8

    size_t cellsPerRow() const { return 1 + languages.size(); }
    size_t rowCount() const { return cells.size() / cellsPerRow(); }
};
using WordListLayout = BasicWordListLayout<const char*>;
using WordListOffsets = BasicWordListLayout<uint32_t>;

// The largest size of bytes that offsets can lay out.
constexpr size_t kMostOffsetBytes = UINT32_MAX;

// Lays out the bytes, which must outlive the result. False when they end
// inside the count or the language names. Offsets only for bytes of at most
// kMostOffsetBytes.
template <typename Cell>
bool layoutWordList(std::string_view bytes, BasicWordListLayout<Cell>& out);

// The same step by step, for bytes that arrive in pieces (a file being read):
// each feed lays out what lies complete before `end`, and checks it for
// UTF-8, while it is still in the processor's cache. Never reads at or past
// `end`. Offsets are taken only of bytes that lie within 4 GB of the first.
template <typename Cell>
class BasicWordListLayouter {
public:
    // `begin`: where the bytes start; `expectedSize`: a guess at their size.
    BasicWordListLayouter(const char* begin, size_t expectedSize);
    void feed(const char* end);
    // After the last feed, with the end of all the bytes. False when they end
    // inside the count or the names; else `out` holds the layout.
    bool finish(const char* end, BasicWordListLayout<Cell>& out);

    // Between feeds: the rows laid out so far (whole ones only), the cells
    // (the last row's too), and where cell `c` of row `row` stands; for a
    // reader that looks at the cells while they are in cache.
    size_t rowsLaidOut() const { return part_ == Part::Rows ? (used_ - inRow_) / out_.cellsPerRow() : 0; }
    size_t cellsLaidOut() const { return part_ == Part::Rows ? used_ : 0; }
    size_t cellsPerRow() const { return out_.cellsPerRow(); }
    const char* cellPointer(size_t row, size_t c) const { return at(out_.cells[row * out_.cellsPerRow() + c]); }

    // For bytes seen through a window that moves along them (read into a
    // buffer piece by piece, offsets only): where, from the first byte, the
    // next window must start (the first byte not yet used), and the move
    // itself: the bytes from `offset` (at most nextOffset()) on now stand at
    // `data`. Cells laid out before the move are no longer at hand, so
    // cellPointer() reaches only those of the feeds since. finish() needs all
    // the bytes: move to them first.
    size_t nextOffset() const { return offsetOf(p_); }
    void moveTo(const char* data, size_t offset);

private:
    enum class Part { Count, Names, Rows };
    const char* at(Cell cell) const;
    Cell cellOf(const char* p) const;
    size_t offsetOf(const char* p) const { return dataAt_ + static_cast<size_t>(p - data_); }
    size_t offsetOfCell(Cell cell) const;
    // Checks the cells from `unchecked_` up to `to` (where a cell's length
    // stands) for UTF-8.
    void check(const char* to);
    // One step of feed's walk over the rows (see the definitions), and the
    // walk in two halves at once.
    bool stepOver(const char*& at, const char* end, bool& plain);
    size_t walkTwo(const char*& p, const char* end, size_t half, Cell* into, bool& plain, bool& held);
    static constexpr size_t kLeastHalf = size_t(16) << 10;  // bytes: below, one walk
    static constexpr size_t kMostHalf = size_t(128) << 10;  // bytes
    static constexpr size_t kGuessReach = 4096;             // bytes searched for the second walk's start
    static constexpr size_t kSideCells = 8192;              // the most the second walk lays out
    static constexpr int kMostFailedGuesses = 4;            // in one feed

    const char* data_;  // where the bytes at hand start
    size_t dataAt_ = 0; // ... counted from the first byte
    const char* p_;
    size_t expected_;
    Part part_ = Part::Count;
    int32_t names_ = 0;    // names still to come
    size_t inRow_ = 0;     // cells of the current row laid out so far
    size_t used_ = 0;      // cells laid out; `out_.cells` may be longer
    // Where the cells not yet checked for UTF-8 start. The lengths between
    // them are checked with them: a length whose four bytes are all below
    // 0x80 is ASCII, and, like any ASCII byte, ends a sequence; a sequence
    // left open before it is an error, as it is at the end of a cell. Other
    // lengths end a stretch that is checked on its own.
    const char* unchecked_ = nullptr;
    BasicWordListLayout<Cell> out_;
    // The second walk's cells and its lengths that are no ASCII, until the
    // first walk shows them right.
    std::vector<Cell> side_;
    std::vector<const char*> sideStretchEnds_;
};
using WordListLayouter = BasicWordListLayouter<const char*>;

// Inline: a reader of the cells between feeds asks for each.
template <>
inline const char* BasicWordListLayouter<const char*>::at(const char* cell) const
{
    return cell;
}

template <>
inline const char* BasicWordListLayouter<uint32_t>::at(uint32_t cell) const
{
    return data_ + (cell - dataAt_);
}

// Reads a word list file into one buffer, laying it out piece by piece while
// the bytes arrive. False when they end inside the count or the language
// names. Throws IoError when the file cannot be read.
template <typename Cell>
bool readWordListLayout(const std::string& path, ByteBuffer& bytes, BasicWordListLayout<Cell>& layout);


// The editor's reader. Every cell must be complete: a file that ends inside
// the count, a name or a row throws IoError("Read beyond end of file"). A
// negative language count reads as no languages (rows of one cell).
WordListContents parseWordListStrict(std::string_view bytes);

// The strict reader on a file: "File not found" when it does not exist,
// "File access denied" when it cannot be opened.
WordListContents readWordListStrict(const std::string& path);

// The component's reader. It reports nothing. A file that ends inside the
// count or the language names is not taken at all (returns false, `out`
// untouched); a file that ends inside a row keeps the complete rows before it.
bool parseWordListLenient(std::string_view bytes, WordListContents& out);

// Serialises the word list byte for byte in the file layout. Each row must
// hold 1 + languages.size() cells; missing cells are written empty and
// surplus ones are left out, so the file is always well formed.
std::string serializeWordList(const WordListContents& contents);

// Writes the word list to a file, replacing it only when the new content is
// complete. Throws IoError on failure; the old file then stays as it was.
void writeWordList(const std::string& path, const WordListContents& contents);

} // namespace kevra
