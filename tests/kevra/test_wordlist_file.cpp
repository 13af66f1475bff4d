/*
 * Pins down a binary word list format: a 4-byte little-endian language count, the language names,
 * then cells, each name and cell behind its own 4-byte length. Cells carry no row marks, so a
 * reader groups them by language count plus one. The first tests check the writer and the strict
 * and lenient readers against hand-written bytes and damaged input. The later ones check the
 * layouters, which record where cells start instead of copying them, by comparing runs over the
 * whole data, in pieces, through moving windows and from a pipe with each other or with a plain
 * walk.
 */
#include "kevra/core/codepage.h"
#include "kevra/core/io_error.h"
#include "kevra/core/wordlist_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <optional>
#include <sys/stat.h>
#include <thread>

using kevra::WordListContents;

namespace {

// Turns pairs of hex digits into raw bytes. Spaces are skipped only between pairs, so the two
// digits of a byte must stand together: "02 00" gives the bytes 2 and 0.
std::string hex(std::string_view hexText)
{
    std::string out;
    for (size_t i = 0; i + 1 < hexText.size();) {
        if (hexText[i] == ' ') {
            ++i;
            continue;
        }
        out += static_cast<char>(std::stoi(std::string(hexText.substr(i, 2)), nullptr, 16));
        i += 2;
    }
    return out;
}

// The two-language example: DE and FR, Yes (Ja, Oui) and No (Nein, empty).
const std::string kExampleBytes = hex(
    "02 00 00 00 02 00 00 00 44 45 02 00 00 00 46 52 03 00 00 00 59 65 73 02 00 00 00 4A 61 03 00 00 "
    "00 4F 75 69 02 00 00 00 4E 6F 04 00 00 00 4E 65 69 6E 00 00 00 00");

WordListContents example()
{
    return {{"DE", "FR"}, {{"Yes", "Ja", "Oui"}, {"No", "Nein", ""}}};
}

// Gives the strict reader's error text, or "no error" when the bytes parse. Only IoError is
// caught, so a different exception, say from a huge allocation, escapes and fails the test that
// called this.
std::string readError(std::string_view bytes)
{
    try {
        kevra::parseWordListStrict(bytes);
    } catch (const kevra::IoError& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(WordListFile, WritesTheWorkedExampleByteForByte)
{
    const auto bytes = kevra::serializeWordList(example());
    // 4 for the count, 6 + 6 for the names, 7 + 6 + 7 for the first row and 6 + 8 + 4 for the
    // second: 54. The empty last cell still costs its 4 length bytes.
    EXPECT_EQ(bytes.size(), 54u);
    EXPECT_EQ(bytes, kExampleBytes);
}

TEST(WordListFile, BothReadersReadTheWorkedExample)
{
    EXPECT_EQ(kevra::parseWordListStrict(kExampleBytes), example());
    WordListContents lenient;
    ASSERT_TRUE(kevra::parseWordListLenient(kExampleBytes, lenient));
    EXPECT_EQ(lenient, example());
}

TEST(WordListFile, RoundTripsLineBreaksHighBytesAndEmptyCells)
{
    // An empty name, a CR LF inside a cell, control bytes and bytes above 0x7F that are no UTF-8
    // must come back unchanged, so neither side may convert text or line ends.
    const WordListContents contents{{"", "N\xC9"},
                                    {{"two\r\nlines", "", "\xE9\xFF\x00z"}, {"", "x", ""}, {"\x01\x1A", "", ""}}};
    EXPECT_EQ(kevra::parseWordListStrict(kevra::serializeWordList(contents)), contents);
}

TEST(WordListFile, EmptyListIsFourZeroBytes)
{
    EXPECT_EQ(kevra::serializeWordList({}), std::string(4, '\0'));
    EXPECT_EQ(kevra::parseWordListStrict(std::string(4, '\0')), WordListContents{});
}

TEST(WordListFile, LanguagesWithoutRowsEndAfterTheNames)
{
    const WordListContents contents{{"DE", "FR"}, {}};
    const auto bytes = kevra::serializeWordList(contents);
    // The count, then two names of 4 + 2 bytes each. Nothing marks the missing rows; the data just
    // ends.
    EXPECT_EQ(bytes.size(), 4u + 6 + 6);
    EXPECT_EQ(kevra::parseWordListStrict(bytes), contents);
}

TEST(WordListFile, WriterPadsShortRowsAndDropsSurplusCells)
{
    // With two languages a row takes three cells. "x" gains two empty ones and "y" loses its "3";
    // without this the cells of later rows would shift, since rows are told apart by counting
    // alone.
    const WordListContents ragged{{"A", "B"}, {{"x"}, {"y", "1", "2", "3"}}};
    const WordListContents fixed{{"A", "B"}, {{"x", "", ""}, {"y", "1", "2"}}};
    EXPECT_EQ(kevra::parseWordListStrict(kevra::serializeWordList(ragged)), fixed);
}

TEST(WordListFile, NegativeCountReadsAsNoLanguagesWithSingleCellRows)
{
    // The count is -1 as a signed number. No names are read and a row is 0 + 1 cells wide, so "a"
    // and the empty cell become two rows.
    const std::string bytes = hex("FF FF FF FF 01 00 00 00 61 00 00 00 00");
    const WordListContents expected{{}, {{"a"}, {""}}};
    EXPECT_EQ(kevra::parseWordListStrict(bytes), expected);
}

TEST(WordListFile, NegativeAndZeroLengthsAreEmptyCellsWithoutBytes)
{
    // The name has length -16, the cells 0 and -2. Each takes up its 4 length bytes and no text,
    // so the next length follows directly.
    const std::string bytes = hex("01 00 00 00 F0 FF FF FF 00 00 00 00 FE FF FF FF");
    const WordListContents expected{{""}, {{"", ""}}};
    EXPECT_EQ(kevra::parseWordListStrict(bytes), expected);
}

TEST(WordListFile, CellsOutOfStepReadWithoutErrorWhenTheTotalFits)
{
    // Two languages, and six cells of one-cell "rows": read as two rows of three.
    WordListContents oneLanguageShape{{"A"}, {{"1", "a"}, {"2", "b"}, {"3", "c"}}};
    auto bytes = kevra::serializeWordList(oneLanguageShape);
    // Raises the language count to 2 in its low byte, then puts the name "B" after the count (4
    // bytes) and the name "A" (5 bytes). The six cells stay as they were, and a row of three now
    // ends after the "1" of 6 / 3 = 2 groups: 1, a, 2 and b, 3, c.
    bytes[0] = 2;
    bytes.insert(4 + 5, hex("01 00 00 00 42"));
    const WordListContents expected{{"A", "B"}, {{"1", "a", "2"}, {"b", "3", "c"}}};
    EXPECT_EQ(kevra::parseWordListStrict(bytes), expected);
}

// A file that the strict reader must refuse. The name becomes part of the test's name, where
// GoogleTest wants letters and digits, unique within the suite.
struct DamagedCase {
    const char* name;
    std::string bytes;
};

class DamagedFile : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedFile, StrictReaderFailsWithReadBeyondEnd)
{
    EXPECT_EQ(readError(GetParam().bytes), "Read beyond end of file");
}

// Each cut falls at a different stage. Byte 45 lies inside the length of "Nein" (42 to 45), byte
// 52 inside the last cell's length (50 to 53). The added "Z" is a complete cell but starts a row
// that never fills. The absurd numbers are large positive values, which must lead to the same read
// error and not to an attempt to reserve that much memory.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    ::testing::Values(
        DamagedCase{"empty", ""},
        DamagedCase{"insideCount", hex("02 00")},
        DamagedCase{"insideNameLength", hex("01 00 00 00 02 00")},
        DamagedCase{"insideName", hex("01 00 00 00 05 00 00 00 41 42")},
        DamagedCase{"missingNames", hex("02 00 00 00 01 00 00 00 41")},
        DamagedCase{"insideRow", kExampleBytes.substr(0, 45)},
        DamagedCase{"lastCellLengthCut", kExampleBytes.substr(0, 52)},
        DamagedCase{"cellCountNotMultiple", kExampleBytes + hex("01 00 00 00 5A")},
        DamagedCase{"absurdNameLength", hex("01 00 00 00 FF FF FF 7F 41")},
        DamagedCase{"absurdCellLength", hex("00 00 00 00 00 00 00 70 41 42")},
        DamagedCase{"absurdLanguageCount", hex("FF FF FF 7F 00 00 00 00")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WordListFile, LenientReaderRejectsAFileThatEndsInsideTheNames)
{
    // Filled beforehand to show that a refused file leaves the caller's contents as they were,
    // even where, as in the second call, one of the three names could be read.
    WordListContents out{{"KEEP"}, {{"x", "y"}}};
    const auto before = out;
    EXPECT_FALSE(kevra::parseWordListLenient("", out));
    EXPECT_FALSE(kevra::parseWordListLenient(hex("03 00 00 00 01 00 00 00 41"), out));
    EXPECT_FALSE(kevra::parseWordListLenient(hex("FF FF FF 7F"), out));
    EXPECT_EQ(out, before);
}

TEST(WordListFile, LenientReaderKeepsTheCompleteRowsBeforeDamage)
{
    WordListContents out;
    // At byte 45 the cell "No" is complete but its row is not, so the whole second row goes and
    // only the first is kept.
    ASSERT_TRUE(kevra::parseWordListLenient(kExampleBytes.substr(0, 45), out));
    const WordListContents expected{{"DE", "FR"}, {{"Yes", "Ja", "Oui"}}};
    EXPECT_EQ(out, expected);
    // Here both rows are complete. The "Z" after them starts a third row, and the next length,
    // 0x00700000, reaches far past the end, so that row is dropped.
    ASSERT_TRUE(kevra::parseWordListLenient(kExampleBytes + hex("01 00 00 00 5A 00 00 70 00"), out));
    EXPECT_EQ(out, example());
}

TEST(WordListFile, ReadsAndWritesFiles)
{
    TempDir dir;
    const auto path = dir.file("list.lng");
    kevra::writeWordList(path, example());
    EXPECT_EQ(TempDir::read(path), kExampleBytes);
    EXPECT_EQ(kevra::readWordListStrict(path), example());
}

TEST(WordListFile, MissingFileIsFileNotFound)
{
    TempDir dir;
    try {
        kevra::readWordListStrict(dir.file("nope.lng"));
        // Reached only if the read does not throw. FAIL returns from the test, it does not throw,
        // so the handler below cannot swallow it.
        FAIL() << "no error";
    } catch (const kevra::IoError& e) {
        EXPECT_STREQ(e.what(), "File not found");
    }
}

// A file read in pieces is laid out as it arrives: whatever the pieces, the
// result is the one of the whole bytes, cut anywhere, with the cells as
// pointers or as offsets.
TEST(WordListFile, LayoutInPiecesIsTheLayoutOfTheWhole)
{
    // One more row of three empty cells, the first written with length -2, so the runs below also
    // meet a length that is not plain.
    const std::string negative = kExampleBytes + hex("FE FF FF FF 00 00 00 00 00 00 00 00");
    // A lone lead byte at a cell's end, then a length whose first byte would
    // complete it: bad UTF-8 that only checking cell by cell finds.
    const std::string leadThenLength =
        kExampleBytes + hex("03 00 00 00 61 62 C3 A9 00 00 00") + std::string(0xA9, 'x') + hex("00 00 00 00");
    // The opposite trap: the cell is valid, but the next length starts with 0xA9 (169), a stray
    // continuation byte to a check that runs over lengths and text alike.
    const std::string good =
        kExampleBytes + hex("03 00 00 00 61 C3 A9 A9 00 00 00") + std::string(0xA9, 'x') + hex("00 00 00 00");
    for (const auto& [file, utf8] : {std::pair{leadThenLength, false}, std::pair{good, true}}) {
        kevra::WordListLayout layout;
        ASSERT_TRUE(kevra::layoutWordList(file, layout));
        EXPECT_TRUE(layout.complete);
        EXPECT_EQ(layout.utf8, utf8);
    }
    for (const std::string& file : {kExampleBytes, negative, leadThenLength, good}) {
        // Cutting at every byte, from nothing to the full file, puts the end inside the count, a
        // name, a length and a text in turn.
        for (size_t cut = 0; cut <= file.size(); ++cut) {
            const std::string_view bytes(file.data(), cut);
            kevra::WordListLayout whole;
            const bool wholeOk = kevra::layoutWordList(bytes, whole);
            for (size_t piece : {1, 2, 3, 7}) {
                // Gets 8 whatever the cut, while the windowed layouter below gets the real size,
                // so the result must not depend on this number matching the data.
                kevra::WordListLayouter layouter(bytes.data(), 8);
                // feed takes the end of the bytes that have arrived so far, not a piece and its
                // length. With a cut of 5 and pieces of 2 the ends are 2, 4 and 5.
                for (size_t at = 0; at < cut; at += piece)
                    layouter.feed(bytes.data() + std::min(cut, at + piece));
                kevra::WordListLayout pieces;
                ASSERT_EQ(layouter.finish(bytes.data() + cut, pieces), wholeOk) << cut << "/" << piece;
                // The layout failed both ways, as it should, so there are no results to compare.
                if (!wholeOk)
                    continue;
                EXPECT_EQ(pieces.languages, whole.languages);
                EXPECT_EQ(pieces.cells, whole.cells) << cut << "/" << piece;
                EXPECT_EQ(pieces.complete, whole.complete);
                EXPECT_EQ(pieces.plainLengths, whole.plainLengths);
                EXPECT_EQ(pieces.utf8, whole.utf8) << cut << "/" << piece;

                kevra::BasicWordListLayouter<uint32_t> offsetLayouter(bytes.data(), 8);
                for (size_t at = 0; at < cut; at += piece)
                    offsetLayouter.feed(bytes.data() + std::min(cut, at + piece));
                kevra::WordListOffsets offsets;
                ASSERT_TRUE(offsetLayouter.finish(bytes.data() + cut, offsets));
                std::vector<const char*> fromOffsets;
                // Offsets count from the start of the data; adding the base turns them into the
                // pointers that the other layout holds.
                for (uint32_t offset : offsets.cells)
                    fromOffsets.push_back(bytes.data() + offset);
                EXPECT_EQ(fromOffsets, std::vector<const char*>(whole.cells.begin(), whole.cells.end()));
                EXPECT_EQ(offsets.languages, whole.languages);
                EXPECT_EQ(offsets.complete, whole.complete);
                EXPECT_EQ(offsets.plainLengths, whole.plainLengths);
                EXPECT_EQ(offsets.utf8, whole.utf8);

                // Through a window of `piece` + 4 bytes copied apart, moved
                // to where the layouter asks; larger while it asks for no
                // progress. The bytes outside it are never at hand.
                std::optional<kevra::BasicWordListLayouter<uint32_t>> windowed;
                // The window is a fresh string each time round, so a pointer kept into the
                // previous one would dangle. With pieces of 1 the room starts at 5 bytes; if that
                // brings no progress it is 10, then 20, and after progress 5 again. Without the
                // doubling, a cell longer than the window would hold the loop in place for good.
                for (size_t from = 0, room = piece + 4; from < cut;) {
                    const std::string window(bytes.substr(from, room));
                    if (!windowed)
                        windowed.emplace(window.data(), cut);
                    // Tells the layouter that this address now stands for offset `from`. It has to
                    // come before feed, whose end pointer belongs to the new window.
                    windowed->moveTo(window.data(), from);
                    windowed->feed(window.data() + window.size());
                    if (from + window.size() == cut)
                        break;
                    const size_t next = windowed->nextOffset();
                    room = next == from ? 2 * room : piece + 4;
                    from = next;
                }
                // Still empty only for a cut of 0, where the loop body never runs.
                if (!windowed)
                    windowed.emplace(bytes.data(), cut);
                // The last window is gone by now, so the layouter is set back onto the full data,
                // the same memory that the end pointer given to finish belongs to.
                windowed->moveTo(bytes.data(), 0);
                kevra::WordListOffsets throughWindows;
                ASSERT_TRUE(windowed->finish(bytes.data() + cut, throughWindows));
                EXPECT_EQ(throughWindows.cells, offsets.cells) << cut << "/" << piece;
                EXPECT_EQ(throughWindows.languages, whole.languages);
                EXPECT_EQ(throughWindows.complete, whole.complete);
                EXPECT_EQ(throughWindows.plainLengths, whole.plainLengths);
                EXPECT_EQ(throughWindows.utf8, whole.utf8) << cut << "/" << piece;
            }
        }
    }
}

namespace {

// What one plain walk over the cells finds, the reference for the layouts
// of large lists below.
struct WalkedLayout {
    std::vector<size_t> cells; // offsets, of whole rows only
    // complete is false if a started row or stray bytes remain at the end. plainLengths covers
    // each cell that could be read, also those of a dropped last row, while utf8 covers only the
    // names and the rows kept.
    bool complete = true, plainLengths = true, utf8 = true;
};

// Takes the language count from the caller and steps over the one in the data. With 3 languages a
// row is 4 cells: of 10 cells, 8 are kept, 2 are dropped and complete is false.
WalkedLayout walkCells(std::string_view bytes, size_t languages)
{
    WalkedLayout out;
    size_t at = 4;
    const auto cellAt = [&](size_t p, std::string_view& text) {
        // p never passes the end, since a cell is stepped over only after it was found to fit, so
        // the unsigned subtractions here cannot wrap.
        if (bytes.size() - p < 4)
            return false;
        uint32_t word = 0;
        // Copied because a length may start at any address, and a cast pointer would read it
        // unaligned.
        std::memcpy(&word, bytes.data() + p, 4);
        const size_t size = static_cast<int32_t>(word) > 0 ? word : 0;
        if (bytes.size() - p - 4 < size)
            return false;
        out.plainLengths = out.plainLengths && static_cast<int32_t>(word) >= 0;
        text = bytes.substr(p + 4, size);
        return true;
    };
    std::string_view text;
    for (size_t i = 0; i < languages; ++i, at += 4 + text.size()) {
        EXPECT_TRUE(cellAt(at, text));
        out.utf8 = out.utf8 && kevra::isValidUtf8(text);
    }
    std::vector<size_t> row;
    bool rowUtf8 = true;
    while (cellAt(at, text)) {
        row.push_back(at);
        // Held back per row and merged only when the row is full, so a bad cell in an unfinished
        // last row does not count against the layout.
        rowUtf8 = rowUtf8 && kevra::isValidUtf8(text);
        at += 4 + text.size();
        if (row.size() == languages + 1) {
            out.cells.insert(out.cells.end(), row.begin(), row.end());
            out.utf8 = out.utf8 && rowUtf8;
            row.clear();
            rowUtf8 = true;
        }
    }
    // Both parts are needed: three stray bytes after a full row leave the row empty but `at` short
    // of the end.
    out.complete = row.empty() && at == bytes.size();
    return out;
}

// A list of about `bytes` bytes in three languages whose cells hold what
// misleads a walk that guesses where cells start: text, long cells (their
// lengths are no ASCII), empty cells written with a negative length, runs
// of zeros, and bytes that read as a run of short cells. With `badAt`, the
// cell nearest that offset is not UTF-8.
std::string misleadingList(std::mt19937& rng, size_t bytes, size_t badAt)
{
    std::string out = hex("03 00 00 00 02 00 00 00 44 45 02 00 00 00 46 52 02 00 00 00 52 55");
    const auto putLength = [&](uint32_t length) {
        char word[4];
        std::memcpy(word, &length, 4);
        out.append(word, 4);
    };
    // Without a bad cell wanted, this counts as done from the start.
    bool badDone = badAt == std::string::npos;
    // Stops by size, not by row, so the last row may well be unfinished; the plain walk settles
    // what is expected.
    while (out.size() < bytes) {
        std::string text;
        switch (rng() % 8) {
        case 0: // reads as eight short cells and more
            for (int i = 0; i < 10; ++i) {
                const uint32_t n = rng() % 6;
                text.append(reinterpret_cast<const char*>(&n), 4);
                text.append(n, 'a');
            }
            break;
        case 1:
            text.assign(128 + rng() % 400, 'x'); // a length byte from 0x80
            // Swaps two bytes for one two-byte character, so the length stays as drawn.
            text.replace(text.size() / 2, 2, "\xC3\xA9");
            break;
        case 2:
            text.assign(rng() % 40, '\0');
            break;
        case 3:
            if (rng() % 2) {
                putLength(0xFFFFFFFFu - rng() % 5); // negative: an empty cell
                // Such a cell is its length alone, so the text part below is skipped, and with it
                // the bad byte, which then waits for the next cell.
                continue;
            }
            break;
        case 4:
            text = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
            break;
        default:
            text.assign(1 + rng() % 60, static_cast<char>('a' + rng() % 26));
            break;
        }
        if (!badDone && out.size() >= badAt) {
            // Goes to the first cell with a written text that starts at or after badAt. As a lead
            // byte with nothing behind it, it makes any text invalid.
            text += "\xE9"; // Windows-1252, no UTF-8
            badDone = true;
        }
        putLength(static_cast<uint32_t>(text.size()));
        out += text;
    }
    return out;
}

} // namespace

// Lists large enough for the walk in two halves: whether its guesses at
// where cells start hold or fail, the layout is the one of a plain walk,
// whole, in pieces and through windows, cut anywhere.
TEST(WordListFile, LargeListsAreLaidOutAsOnePlainWalkFindsThem)
{
    // The fixed seed gives the same lists on each run, so the round number printed with a failure
    // is enough to find the list again.
    std::mt19937 rng(11);
    for (int round = 0; round < 24; ++round) {
        const size_t size = 200000 + rng() % 600000;
        // Rounds 0, 3, 6 and so on ask for a bad cell; rounds 1, 5, 9 and so on lose up to 300
        // bytes at the end. Round 9 has both.
        const size_t badAt = round % 3 == 0 ? rng() % size : std::string::npos;
        std::string file = misleadingList(rng, size, badAt);
        if (round % 4 == 1)
            file.resize(file.size() - 1 - rng() % 300); // ends inside a row
        const WalkedLayout expected = walkCells(file, 3);
        // Brings both kinds of layout to plain offsets, so one comparison serves pointers and
        // offsets.
        const auto offsetsOf = [&](const auto& layout) {
            std::vector<size_t> offsets;
            for (const auto& cell : layout.cells) {
                if constexpr (std::is_pointer_v<std::decay_t<decltype(cell)>>)
                    offsets.push_back(static_cast<size_t>(cell - file.data()));
                else
                    offsets.push_back(cell);
            }
            return offsets;
        };
        const auto expectAsWalked = [&](const auto& layout, const char* how) {
            EXPECT_EQ(offsetsOf(layout), expected.cells) << how << " " << round;
            EXPECT_EQ(layout.complete, expected.complete) << how << " " << round;
            EXPECT_EQ(layout.plainLengths, expected.plainLengths) << how << " " << round;
            EXPECT_EQ(layout.utf8, expected.utf8) << how << " " << round;
        };
        kevra::WordListLayout whole;
        ASSERT_TRUE(kevra::layoutWordList(file, whole));
        expectAsWalked(whole, "whole");
        kevra::WordListOffsets offsets;
        ASSERT_TRUE(kevra::layoutWordList(file, offsets));
        expectAsWalked(offsets, "offsets");
        // In pieces of 100,000 bytes, and through a 256 KB window moved to
        // where the layouter asks (as a load reads a file).
        kevra::WordListLayouter layouter(file.data(), file.size());
        for (size_t at = 0; at < file.size(); at += 100000)
            layouter.feed(file.data() + std::min(file.size(), at + 100000));
        kevra::WordListLayout pieces;
        ASSERT_TRUE(layouter.finish(file.data() + file.size(), pieces));
        expectAsWalked(pieces, "pieces");
        std::optional<kevra::BasicWordListLayouter<uint32_t>> windowed;
        // Lists run from about 200,000 to 800,000 bytes, so the shortest fit in a single window of
        // 262,144 and the others need several.
        for (size_t from = 0, room = 256 << 10; from < file.size();) {
            const std::string window = file.substr(from, room);
            if (!windowed)
                windowed.emplace(window.data(), file.size());
            windowed->moveTo(window.data(), from);
            windowed->feed(window.data() + window.size());
            if (from + window.size() == file.size())
                break;
            const size_t next = windowed->nextOffset();
            room = next == from ? 2 * room : size_t(256) << 10;
            from = next;
        }
        // As in the small test, finish must work on the full data, since the last window no longer
        // exists.
        windowed->moveTo(file.data(), 0);
        kevra::WordListOffsets throughWindows;
        ASSERT_TRUE(windowed->finish(file.data() + file.size(), throughWindows));
        expectAsWalked(throughWindows, "windows");
    }
}

// The layout tells whether every language name and every cell of the rows
// it keeps is valid UTF-8, as a check of each of them one by one would.
struct Utf8LayoutCase {
    // Also carries the expected result: the test takes a name that starts with "utf8" to mean
    // valid, so renaming a case can change what it checks.
    const char* name;
    WordListContents list;
    size_t cutFromEnd; // bytes cut off the end: a damaged last row
};

class Utf8Layout : public testing::TestWithParam<Utf8LayoutCase> {};

TEST_P(Utf8Layout, AgreesWithCheckingEachCell)
{
    WordListContents list = GetParam().list;
    // Before them, rows in several scripts whose cells pass 127 bytes, so
    // their lengths are no ASCII either.
    std::vector<std::vector<std::string>> rows;
    for (int k = 0; k < 300; ++k) {
        std::string native = "Text " + std::to_string(k), russian = "\xD0\xA2\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82";
        std::string chinese;
        for (int i = 0; i < k % 90; ++i)
            chinese += "\xE6\x96\x87";
        std::vector<std::string> row{native, russian, chinese};
        // Fits the added rows to the case's own language count; the writer would pad or trim them
        // anyway, but the list then says what is written.
        row.resize(1 + list.languages.size());
        rows.push_back(std::move(row));
    }
    // The case's rows go last, so a bad cell or a cut comes at the end of a long run of valid
    // text.
    rows.insert(rows.end(), list.rows.begin(), list.rows.end());
    list.rows = std::move(rows);
    std::string bytes = kevra::serializeWordList(list);
    bytes.resize(bytes.size() - GetParam().cutFromEnd);

    kevra::WordListOffsets layout;
    ASSERT_TRUE(kevra::layoutWordList(bytes, layout));
    bool expected = true;
    for (const auto& name : layout.languages)
        expected = expected && kevra::isValidUtf8(name);
    // Only cells the layout kept are checked, so text in a dropped last row has no say here
    // either.
    for (uint32_t cell : layout.cells)
        expected = expected && kevra::isValidUtf8(kevra::cellAt(bytes.data() + cell));
    EXPECT_EQ(layout.utf8, expected);
    EXPECT_EQ(layout.utf8, std::string(GetParam().name).starts_with("utf8")) << "the case's own name says which";
}

// The bad bytes sit where a check over many cells at once could miss them: at the very end of the
// data, in a name, or right behind a length. In the last case the cut takes the "z" of "yz", so
// the row with "\xFF\xFE" is dropped and the rest is valid.
INSTANTIATE_TEST_SUITE_P(
    WordListFile, Utf8Layout,
    testing::Values(
        Utf8LayoutCase{"utf8Everywhere", {{"DE", "\xD0\xA0\xD1\x83"}, {{"Gr\xC3\xBC\xC3\x9F", "a", "\xCE\xB1"}}}, 0},
        Utf8LayoutCase{"windows1252Cell", {{"DE", "RU"}, {{"caf\xE9", "a", "b"}}}, 0},
        Utf8LayoutCase{"badLastCell", {{"DE", "RU"}, {{"a", "b", std::string(200, 'c') + "\xE6\x96"}}}, 0},
        Utf8LayoutCase{"badLanguageName", {{"DE", "R\xFC"}, {{"a", "b", "c"}}}, 0},
        Utf8LayoutCase{"badFirstByteOfALongCell", {{"DE", "RU"}, {{"a", "\x80" + std::string(300, 'b'), "c"}}}, 0},
        Utf8LayoutCase{"utf8InTheRowsKept", {{"DE", "RU"}, {{"a", "b", "c"}, {"\xFF\xFE", "x", "yz"}}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A pipe's size is not known before it ends, so the buffer grows (and moves)
// while the bytes arrive; the last byte may be the one that makes it move.
TEST(WordListFile, AListReadFromAPipeIsLaidOutInTheBufferItEndsIn)
{
    for (size_t size : {size_t(100), size_t(65536), size_t(65537), size_t(131073)}) {
        WordListContents list{{"DE"}, {}};
        for (int k = 0; k < 1000; ++k)
            list.rows.push_back({"Text " + std::to_string(k), "Wort " + std::to_string(k)});
        list.rows.push_back({"end", ""});
        // The list with its 1000 rows takes 23,801 bytes, so only the target of 100 is too small
        // for it. That list shrinks to its first two rows, and "Wort 1" gives way to the filler.
        const size_t without = kevra::serializeWordList(list).size();
        if (size < without)
            list.rows.resize(2);
        list.rows.back()[1].clear();
        // The cell is emptied first so that the measured size leaves it out; each "x" then adds
        // exactly one byte. For 100 the rest takes 44 bytes, which leaves 56 for the filler.
        list.rows.back()[1].assign(size - kevra::serializeWordList(list).size(), 'x');
        const std::string bytes = kevra::serializeWordList(list);
        ASSERT_EQ(bytes.size(), size);

        TempDir dir;
        const auto path = dir.file("pipe");
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        const auto readThroughPipe = [&](auto& layout) {
            // Opening a pipe for writing blocks until a reader opens it, and the other way round,
            // so the writer needs a thread of its own. On a single thread the test would hang.
            std::thread writer([&] { std::ofstream(path, std::ios::binary) << bytes; });
            kevra::ByteBuffer read;
            const bool ok = kevra::readWordListLayout(path, read, layout);
            writer.join();
            EXPECT_TRUE(ok) << size;
            EXPECT_EQ(read.view(), bytes) << size;
            return read;
        };
        kevra::WordListLayout pointers;
        // The cells are pointers into this buffer, so it has to stay alive until their texts are
        // copied out below, though nothing else uses it.
        const kevra::ByteBuffer first = readThroughPipe(pointers);
        std::vector<std::string> cells;
        for (const char* cell : pointers.cells)
            cells.emplace_back(kevra::cellAt(cell));
        kevra::WordListOffsets offsets;
        // The pipe is read a second time with a new writer. These cells are offsets, which only
        // mean something together with the start of this buffer.
        const kevra::ByteBuffer second = readThroughPipe(offsets);
        std::vector<std::string> fromOffsets;
        for (uint32_t offset : offsets.cells)
            fromOffsets.emplace_back(kevra::cellAt(second.data() + offset));
        std::vector<std::string> expected;
        for (const auto& row : list.rows)
            expected.insert(expected.end(), row.begin(), row.end());
        EXPECT_EQ(cells, expected) << size;
        EXPECT_EQ(fromOffsets, expected) << size;
        EXPECT_TRUE(pointers.complete && offsets.complete) << size;
    }
}
