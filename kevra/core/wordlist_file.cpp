#include "kevra/core/wordlist_file.h"

#include "kevra/core/codepage.h"
#include "kevra/core/file_bytes.h"
#include "kevra/core/io_error.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace kevra {

namespace {

[[noreturn]] void readBeyondEnd()
{
    throw IoError(io_text::ReadBeyondEnd);
}

WordListContents contentsOf(const WordListLayout& layout)
{
    WordListContents out;
    out.languages = layout.languages;
    const size_t n = layout.cellsPerRow();
    out.rows.reserve(layout.rowCount());
    for (size_t first = 0; first < layout.cells.size(); first += n) {
        std::vector<std::string> row;
        row.reserve(n);
        for (size_t c = 0; c < n; ++c)
            row.emplace_back(cellAt(layout.cells[first + c]));
        out.rows.push_back(std::move(row));
    }
    return out;
}

} // namespace

// Never reads past the end and never reserves for a length that the rest of
// the bytes cannot hold: every cell takes at least its 4-byte length.
template <typename Cell>
BasicWordListLayouter<Cell>::BasicWordListLayouter(const char* begin, size_t expectedSize)
    : data_(begin), p_(begin), expected_(expectedSize)
{
}

template <>
void BasicWordListLayouter<uint32_t>::moveTo(const char* data, size_t offset)
{
    p_ = data + (offsetOf(p_) - offset);
    if (unchecked_)
        unchecked_ = data + (offsetOf(unchecked_) - offset);
    data_ = data;
    dataAt_ = offset;
}

template <>
const char* BasicWordListLayouter<const char*>::cellOf(const char* p) const
{
    return p;
}

template <>
size_t BasicWordListLayouter<const char*>::offsetOfCell(const char* cell) const
{
    return offsetOf(cell);
}

template <>
uint32_t BasicWordListLayouter<uint32_t>::cellOf(const char* p) const
{
    return static_cast<uint32_t>(offsetOf(p));
}

template <>
size_t BasicWordListLayouter<uint32_t>::offsetOfCell(uint32_t cell) const
{
    return cell;
}

namespace {

uint32_t lengthWord(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}

} // namespace

// Past the cell at `at` (whose length it is sure to read) when it ends by
// `end`; false, and `at` unmoved, when it does not. The next cell's place
// hangs on the length's load and one add alone: a negative length (an empty
// cell) is mended on a path of its own, which an ordinary list never takes.
template <typename Cell>
inline bool BasicWordListLayouter<Cell>::stepOver(const char*& at, const char* end, bool& plain)
{
    const uint32_t word = lengthWord(at);
    size_t size = word;
    if (word & 0x80808080u) [[unlikely]] {
        // A length that is no ASCII: the stretch before it is checked now.
        check(at);
        unchecked_ = at + 4;
        if (static_cast<int32_t>(word) < 0) {
            size = 0;
            plain = false;
        }
    }
    if (static_cast<size_t>(end - at) - 4 < size)
        return false;
    at += 4 + size;
    return true;
}

template <typename Cell>
void BasicWordListLayouter<Cell>::feed(const char* end)
{
    // The next cell, if it lies complete before `end`.
    const auto next = [&](const char*& cell) {
        if (end - p_ < 4)
            return false;
        const std::string_view text = cellAt(p_);
        if (static_cast<size_t>(end - text.data()) < text.size())
            return false;
        if (text.empty() && (p_[3] & 0x80))
            out_.plainLengths = false;
        cell = p_;
        p_ = text.data() + text.size();
        return true;
    };
    if (part_ == Part::Count) {
        if (end - p_ < 4)
            return;
        names_ = static_cast<int32_t>(lengthWord(p_));
        p_ += 4;
        part_ = Part::Names;
    }
    for (; part_ == Part::Names && names_ > 0; --names_) {
        const char* name = nullptr;
        if (!next(name))
            return;
        out_.languages.emplace_back(cellAt(name));
        out_.utf8 = out_.utf8 && isValidUtf8(out_.languages.back());
    }
    if (part_ != Part::Rows) {
        part_ = Part::Rows;
        unchecked_ = p_;
    }

    // The rows: the hot loop of a load. Its state stays in locals, and the
    // table grows in large steps without being cleared, so each cell costs a
    // few instructions. It never grows by more cells than the rest of the
    // bytes (as far as they are known) can hold, as a cell takes at least 4.
    const size_t n = out_.cellsPerRow();
    const char* p = p_;
    size_t inRow = inRow_;
    size_t used = used_;
    bool plain = out_.plainLengths;
    auto& cells = out_.cells;
    const auto makeRoom = [&](size_t room) {
        if (used + room <= cells.size())
            return;
        const size_t known = std::max(offsetOf(end), expected_) - offsetOf(p);
        const size_t most = known / 4;
        size_t more = std::max(room, std::min(cells.size(), most));
        if (used == n) {
            // After the first row: a guess at the whole table from its size.
            const size_t rowBytes = offsetOf(p) - offsetOfCell(cells.front());
            more = std::max(room, std::min(most, (known / rowBytes + 2) * n * 5 / 4));
        }
        cells.resize(used + more);
    };
    // Two walks at once once the table has its size (after the first row),
    // while enough bytes are left, unless guesses at where a cell starts
    // keep failing (bytes that are not text, say).
    int failedGuesses = 0;
    for (;;) {
        if (used >= n && failedGuesses < kMostFailedGuesses && static_cast<size_t>(end - p) >= 2 * kLeastHalf) {
            // The bytes left in halves (none longer than kMostHalf). The
            // room is no more than those bytes can hold, as a cell takes 4.
            const size_t half = std::min(static_cast<size_t>(end - p) / 2, kMostHalf);
            makeRoom((half + kGuessReach) / 4 + 1 + kSideCells);
            bool held = false;
            const size_t got = walkTwo(p, end, half, cells.data() + used, plain, held);
            failedGuesses += !held;
            used += got;
            inRow = (inRow + got) % n;
            continue;
        }
        const size_t room = std::min(n - inRow, static_cast<size_t>(end - p) / 4);
        if (room == 0)
            break;
        makeRoom(room);
        Cell* into = cells.data() + used;
        size_t got = 0;
        while (got < room) {
            const char* cell = p;
            if (!stepOver(p, end, plain))
                break;
            into[got++] = cellOf(cell);
            if (got < room && end - p < 4)
                break;
        }
        used += got;
        if (got < room) {
            inRow += got;
            break;
        }
        inRow = (inRow + got) % n;
    }
    p_ = p;
    inRow_ = inRow;
    used_ = used;
    out_.plainLengths = plain;
    check(p);
}

namespace {

// A place from `from` on (within `reach` bytes) where a cell seems to start: eight
// lengths below 64 KB in a row, each leading to the next before `end`. Text
// seldom holds such a run (it takes a length's zero bytes, over and over).
// Null when there is none.
const char* likelyCellStart(const char* from, const char* end, size_t reach)
{
    constexpr int kChain = 8;
    const char* const last = static_cast<size_t>(end - from) > reach + 4 ? from + reach : end - 4;
    for (const char* g = from; g < last; ++g) {
        const char* q = g;
        int k = 0;
        for (; k < kChain && end - q >= 4; ++k) {
            const uint32_t w = lengthWord(q);
            if (w >= 65536 || static_cast<size_t>(end - q) - 4 < w)
                break;
            q += 4 + w;
        }
        if (k == kChain)
            return g;
    }
    return nullptr;
}

} // namespace

// Lays out the cells from `p` on in two walks at once: one from `p`, one
// from a place about `half` bytes on that looks like where a cell starts
// (likelyCellStart). A walk waits for each length before it can read the
// next; two walks overlap their waits. Where the first comes to the second's
// start exactly, that was a cell's start and the second's cells are the
// right ones: both are kept (and `held` is true). Where it steps over it,
// the second's cells are dropped; so they are when there is no likely
// start, and nothing is laid out. Either way the cells are the ones one
// walk finds. Writes them at `into` (the caller has room for (half +
// kGuessReach) / 4 + 1 + kSideCells), moves `p` past them and returns how many.
template <typename Cell>
size_t BasicWordListLayouter<Cell>::walkTwo(const char*& p, const char* end, size_t half, Cell* into, bool& plain,
                                            bool& held)
{
    const char* const start = likelyCellStart(p + half, end, kGuessReach);
    held = false;
    if (!start)
        return 0;
    side_.resize(kSideCells);
    sideStretchEnds_.clear();
    const char* a = p;
    const char* b = start;
    size_t gotA = 0, gotB = 0;
    bool bGoes = true, bNegative = false;
    while (a < start) {
        // The first walk, as feed's own loop steps.
        const char* cell = a;
        if (!stepOver(a, end, plain))
            break;
        into[gotA++] = cellOf(cell);
        // The second: its lengths that are no ASCII are noted, to be
        // checked up to once its cells are known to be right.
        if (!bGoes)
            continue;
        if (end - b < 4 || gotB == kSideCells) {
            bGoes = false;
            continue;
        }
        const uint32_t wordB = lengthWord(b);
        size_t sizeB = wordB;
        if (wordB & 0x80808080u) [[unlikely]] {
            if (static_cast<int32_t>(wordB) < 0) {
                sizeB = 0;
                bNegative = true;
            }
            if (static_cast<size_t>(end - b) - 4 >= sizeB)
                sideStretchEnds_.push_back(b);
        }
        if (static_cast<size_t>(end - b) - 4 < sizeB) {
            bGoes = false;
            continue;
        }
        side_[gotB++] = cellOf(b);
        b += 4 + sizeB;
    }
    if (a != start) {
        p = a;
        return gotA;
    }
    for (const char* length : sideStretchEnds_) {
        check(length);
        unchecked_ = length + 4;
    }
    plain = plain && !bNegative;
    std::copy(side_.data(), side_.data() + gotB, into + gotA);
    p = b;
    held = true;
    return gotA + gotB;
}

template <typename Cell>
void BasicWordListLayouter<Cell>::check(const char* to)
{
    if (out_.utf8 && to > unchecked_)
        out_.utf8 = isValidUtf8({unchecked_, static_cast<size_t>(to - unchecked_)});
    unchecked_ = to;
}

template <typename Cell>
bool BasicWordListLayouter<Cell>::finish(const char* end, BasicWordListLayout<Cell>& out)
{
    feed(end);
    if (part_ != Part::Rows)
        return false;
    if (inRow_ != 0 && !out_.utf8) {
        // The cells of the damaged last row are dropped: only the rows kept count.
        out_.utf8 = std::all_of(out_.languages.begin(), out_.languages.end(),
                                [](const std::string& name) { return isValidUtf8(name); });
        for (size_t i = 0; out_.utf8 && i < used_ - inRow_; ++i)
            out_.utf8 = isValidUtf8(cellAt(at(out_.cells[i])));
    }
    out_.cells.resize(used_ - inRow_);
    if (inRow_ != 0 || p_ != end)
        out_.complete = false;
    out = std::move(out_);
    return true;
}

template <typename Cell>
bool layoutWordList(std::string_view bytes, BasicWordListLayout<Cell>& out)
{
    BasicWordListLayouter<Cell> layouter(bytes.data(), bytes.size());
    return layouter.finish(bytes.data() + bytes.size(), out);
}

namespace {

// The layout of the bytes `take` (readFileBuffer) gives.
template <typename Cell, typename Take>
bool layoutWhileTaken(const std::string& path, ByteBuffer& bytes, BasicWordListLayout<Cell>& layout, Take&& take)
{
    std::optional<BasicWordListLayouter<Cell>> layouter;
    const char* start = nullptr;
    bytes = take(path, [&](const char* at, size_t got, size_t expected) {
        // The buffer moves when the file grew while it was read: start over.
        if (at != start) {
            start = at;
            layouter.emplace(at, expected);
        }
        layouter->feed(at + got);
    });
    // The last byte of a file that grew (or of a pipe) may have moved the
    // buffer after the last piece was laid out: then start over in it.
    if (!layouter || start != bytes.data())
        layouter.emplace(bytes.data(), bytes.size());
    return layouter->finish(bytes.data() + bytes.size(), layout);
}

} // namespace

template <typename Cell>
bool readWordListLayout(const std::string& path, ByteBuffer& bytes, BasicWordListLayout<Cell>& layout)
{
    return layoutWhileTaken(path, bytes, layout, readFileBuffer);
}

template class BasicWordListLayouter<const char*>;
template class BasicWordListLayouter<uint32_t>;
template bool readWordListLayout(const std::string&, ByteBuffer&, WordListLayout&);
template bool readWordListLayout(const std::string&, ByteBuffer&, WordListOffsets&);
template bool layoutWordList(std::string_view, WordListLayout&);
template bool layoutWordList(std::string_view, WordListOffsets&);

WordListContents parseWordListStrict(std::string_view bytes)
{
    WordListLayout layout;
    if (!layoutWordList(bytes, layout) || !layout.complete)
        readBeyondEnd();
    return contentsOf(layout);
}

WordListContents readWordListStrict(const std::string& path)
{
    return parseWordListStrict(readFileBytes(path));
}

bool parseWordListLenient(std::string_view bytes, WordListContents& out)
{
    WordListLayout layout;
    if (!layoutWordList(bytes, layout))
        return false;
    out = contentsOf(layout);
    return true;
}

std::string serializeWordList(const WordListContents& contents)
{
    const size_t cells = 1 + contents.languages.size();
    const auto cellOf = [](const std::vector<std::string>& row, size_t c) {
        return c < row.size() ? std::string_view(row[c]) : std::string_view();
    };
    size_t total = 4;
    for (const auto& name : contents.languages)
        total += 4 + name.size();
    for (const auto& row : contents.rows)
        for (size_t c = 0; c < cells; ++c)
            total += 4 + cellOf(row, c).size();

    // One allocation of the exact size, then plain copies: a large list is
    // written at close to memory speed.
    std::string bytes(total, '\0');
    char* p = bytes.data();
    p = putInteger(p, static_cast<uint32_t>(contents.languages.size()));
    for (const auto& name : contents.languages)
        p = putCell(p, name);
    for (const auto& row : contents.rows)
        for (size_t c = 0; c < cells; ++c)
            p = putCell(p, cellOf(row, c));
    return bytes;
}

void writeWordList(const std::string& path, const WordListContents& contents)
{
    writeFileAtomically(path, serializeWordList(contents));
}

} // namespace kevra
