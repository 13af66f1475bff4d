/*
 * Checks a table of native texts with one translation per language, from loading through editing
 * to saving. Rows are shared between a list and its snapshots, and an edit replaces the row it
 * touches, so much here compares row addresses or old snapshots after later edits. Saved bytes are
 * compared with those of a separate serializer. Random edits run beside a plain nested vector, and
 * the remembered answer about valid UTF-8 is compared with that of a list built anew. In a row,
 * column 0 is the native text and language i is column i + 1.
 */
#include "editor/document/word_list.h"

#include "kevra/core/io_error.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

using brixo::TState;
using brixo::WordList;
using Cells = std::vector<std::vector<std::string>>;

namespace {

WordList makeList(std::vector<std::string> languages, Cells rows)
{
    return WordList(kevra::WordListContents{std::move(languages), std::move(rows)});
}

Cells cellsOf(const WordList& w) { return w.toContents().rows; }

} // namespace

TEST(WordList, ReadsContentsAndWritesThemBack)
{
    const kevra::WordListContents c{{"DE", "FR"}, {{"Yes", "Ja", "Oui"}, {"No", "Nein", ""}}};
    const WordList w(c);
    EXPECT_EQ(w.languageCount(), 2);
    EXPECT_EQ(w.rowCount(), 2);
    EXPECT_EQ(w.native(1), "No");
    EXPECT_EQ(w.translation(0, 1), "Oui");
    EXPECT_EQ(w.toContents(), c);
}

TEST(WordList, FileBytesAreTheWritersBytes)
{
    // One language has an empty name and one row an empty native text; both must be written as
    // texts of length zero, not left out.
    auto w = makeList({"DE", "", "FR"}, {{"Yes", "Ja", "", "Oui"}, {"", "", "\xE4", ""}});
    // Changes a cell and adds a row before saving, so the bytes must come from the edited state.
    w.setTranslation(0, 1, "x");
    w.appendRow("new");
    EXPECT_EQ(w.toFileBytes().view(), kevra::serializeWordList(w.toContents()));
    EXPECT_EQ(WordList(kevra::parseWordListStrict(w.toFileBytes())).toContents(), w.toContents());
    // An empty list still writes its language count, four zero bytes.
    EXPECT_EQ(WordList().toFileBytes().view(), std::string(4, '\0'));
}

TEST(WordList, RowsWithTheWrongCellCountGetOneTranslationPerLanguage)
{
    // With two languages a row needs three cells: the first row is filled up, the second loses its
    // 3, and the row without cells becomes three empty texts.
    const auto w = makeList({"DE", "FR"}, {{"a"}, {"b", "1", "2", "3"}, {}});
    EXPECT_EQ(cellsOf(w), (Cells{{"a", "", ""}, {"b", "1", "2"}, {"", "", ""}}));
}

TEST(WordList, NewLanguageGivesEveryRowAnEmptyLastTranslation)
{
    auto w = makeList({"DE"}, {{"Yes", "Ja"}, {"No", "Nein"}});
    w.addLanguage("FR");
    EXPECT_EQ(w.languageNames(), (std::vector<std::string>{"DE", "FR"}));
    EXPECT_EQ(cellsOf(w), (Cells{{"Yes", "Ja", ""}, {"No", "Nein", ""}}));
}

TEST(WordList, DeletingTheMiddleLanguageMovesTheLaterTranslationsUp)
{
    auto w = makeList({"A", "B", "C"}, {{"x", "a1", "b1", "c1"}, {"y", "a2", "b2", "c2"}});
    w.deleteLanguage(1);
    EXPECT_EQ(w.languageNames(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(cellsOf(w), (Cells{{"x", "a1", "c1"}, {"y", "a2", "c2"}}));
    // Indices close up after a deletion, so 0 is first A and then C. With both gone, 0 is out of
    // range too.
    w.deleteLanguage(0);
    w.deleteLanguage(0);
    EXPECT_EQ(cellsOf(w), (Cells{{"x"}, {"y"}}));
    EXPECT_THROW(w.deleteLanguage(0), std::out_of_range);
}

TEST(WordList, AColumnsCellsInABlockAreTheCellsOneByOneAfterLanguagesMoved)
{
    // Deleting A and adding D leaves the columns native, B, C, D, so a column number no longer
    // matches the place the language had at loading. Language 2 is now D, which is column 3.
    auto w = makeList({"A", "B", "C"}, {{"x", "a1", "b1", "c1"}, {"y", "a2", "b2", "c2"}, {"z", "a3", "b3", "c3"}});
    w.deleteLanguage(0);
    w.addLanguage("D");
    w.setTranslation(2, 2, "d3");
    // Runs up to and including the language count, because column 0 is the native text.
    for (int column = 0; column <= w.languageCount(); ++column) {
        std::string_view block[2];
        // Takes the first row and the number of rows, and fills one view per row; the array must
        // have room for that many.
        w.columnCells(column, 1, 2, block);
        EXPECT_EQ(block[0], w.cell(1, column)) << column;
        EXPECT_EQ(block[1], w.cell(2, column)) << column;
    }
    std::string_view d[3];
    w.columnCells(3, 0, 3, d);
    EXPECT_EQ(d[2], "d3");
    // Rows 2 and 3 are asked for but the last row is 2, so a block that starts inside the list and
    // runs past its end must throw.
    EXPECT_THROW(w.columnCells(0, 2, 2, d), std::out_of_range);
}

TEST(WordList, FindLanguageIsExactAndFindsTheFirst)
{
    const auto w = makeList({"German", "GERMAN", "GERMAN"}, {});
    // The name stands at 1 and 2, and the lower index wins; no match gives -1.
    EXPECT_EQ(w.findLanguage("GERMAN"), 1);
    EXPECT_EQ(w.findLanguage("German"), 0);
    EXPECT_EQ(w.findLanguage("german"), -1);
}

TEST(WordList, DeleteRowsTakesAnyOrderAndIgnoresRepeats)
{
    auto w = makeList({}, {{"0"}, {"1"}, {"2"}, {"3"}, {"4"}});
    // The numbers mean rows as they stood before the call: 0 and 3 go, the second 3 does not take
    // another row, and 99 and -1 match nothing.
    w.deleteRows({3, 0, 3, 99, -1});
    EXPECT_EQ(cellsOf(w), (Cells{{"1"}, {"2"}, {"4"}}));
}

TEST(WordList, AppendedRowsHaveOneEmptyTranslationPerLanguage)
{
    auto w = makeList({"A", "B"}, {});
    w.appendRow("x");
    // An empty text in the list still makes a row.
    w.appendRows({"y", ""});
    EXPECT_EQ(cellsOf(w), (Cells{{"x", "", ""}, {"y", "", ""}, {"", "", ""}}));
}

TEST(WordList, SnapshotSharesRowsAndEditingReplacesOnlyTheEditedRow)
{
    auto w = makeList({"DE"}, {{"Yes", "Ja"}, {"No", "Nein"}, {"Up", "Auf"}});
    const TState s = w.saveState();
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(s.Rows[j].get(), &w.row(j)) << "a snapshot must not copy rows";

    // Each edit puts a new row object in the list and leaves the old one to the snapshot, so the
    // untouched row 0 keeps its address.
    w.setTranslation(1, 0, "NEIN");
    w.setNative(2, "Down");
    EXPECT_EQ(s.Rows[0].get(), &w.row(0));
    EXPECT_NE(s.Rows[1].get(), &w.row(1));
    // A state takes the column first and the row second, the reverse of translation and cell on
    // the list: this is row 1, language 0.
    EXPECT_EQ(s.cell(1, 1), "Nein");
    EXPECT_EQ(s.cell(0, 2), "Up");
    EXPECT_EQ(w.translation(1, 0), "NEIN");

    // These edits reach beyond one row: a new column, a removed row and a new language name. The
    // counts, the names and the cells of the snapshot must all stay behind.
    w.addLanguage("FR");
    w.deleteRows({0});
    w.setLanguageName(0, "GERMAN");
    EXPECT_EQ(s.StringCount, 3);
    EXPECT_EQ(s.LanguageCount, 1);
    EXPECT_EQ(s.Languages, (std::vector<std::string>{"DE"}));
    EXPECT_EQ(s.cell(1, 0), "Ja");

    // Brings back the number of rows and languages as well as the texts, so FR disappears again.
    w.restoreState(s);
    EXPECT_EQ(cellsOf(w), (Cells{{"Yes", "Ja"}, {"No", "Nein"}, {"Up", "Auf"}}));
    EXPECT_EQ(w.languageNames(), (std::vector<std::string>{"DE"}));
}

TEST(WordList, SaveStateOfEmptyShapes)
{
    const auto noLanguages = makeList({}, {{"a"}, {"b"}}).saveState();
    EXPECT_EQ(noLanguages.LanguageCount, 0);
    EXPECT_EQ(noLanguages.StringCount, 2);
    EXPECT_EQ(noLanguages.cell(0, 1), "b");

    // Without rows the language names are the sole content, and restoring must not lose them.
    const auto noRows = makeList({"DE", "FR"}, {}).saveState();
    EXPECT_EQ(noRows.LanguageCount, 2);
    EXPECT_EQ(noRows.StringCount, 0);
    WordList w;
    w.restoreState(noRows);
    EXPECT_EQ(w.languageNames(), (std::vector<std::string>{"DE", "FR"}));
    EXPECT_EQ(w.rowCount(), 0);
}

TEST(WordList, SameContentComparesTextsNotRowObjects)
{
    auto w = makeList({"DE"}, {{"Yes", "Ja"}});
    const auto before = w.saveState();
    // Two edits end at the same text by way of Jo, so the comparison has to look at the texts to
    // call the states equal.
    w.setTranslation(0, 0, "Jo");
    EXPECT_FALSE(before.sameContentAs(w.saveState()));
    w.setTranslation(0, 0, "Ja");
    EXPECT_TRUE(before.sameContentAs(w.saveState()));
    // Language names count as content, and here case matters, unlike in sorting.
    w.setLanguageName(0, "de");
    EXPECT_FALSE(before.sameContentAs(w.saveState()));
}

struct SortCase {
    const char* name;
    std::vector<std::string> input;
    std::vector<std::string> expected;
};
// Names a failing case in the test output in place of its lists.
void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class SortByColumn : public testing::TestWithParam<SortCase> {};

TEST_P(SortByColumn, OrdersNativeStrings)
{
    // A list without languages has just the native column, so moving a row moves one text.
    auto w = makeList({}, {});
    w.appendRows(GetParam().input);
    w.sortByColumn(0);
    std::vector<std::string> got;
    for (int j = 0; j < w.rowCount(); ++j)
        got.emplace_back(w.native(j));
    EXPECT_EQ(got, GetParam().expected);
}

// Keys are compared with a-z read as A-Z, and equal keys stay in input order, so the sort must be
// stable. The shorter of two texts with the same start comes first: OPEN, OPEN F, OPEN FILE. The
// empty text breaks that pattern, as it goes last although it is a prefix of all others.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortByColumn,
    testing::Values(
        SortCase{"CaseBlindForAtoZ", {"b", "A", "c", "B"}, {"A", "b", "B", "c"}},
        SortCase{"EqualKeysKeepTheirOrder", {"abc", "ABC", "Abc"}, {"abc", "ABC", "Abc"}},
        SortCase{"PrefixFirst", {"Open file", "Open", "OPEN f"}, {"Open", "OPEN f", "Open file"}},
        SortCase{"EmptyLast", {"", "z", "", "a"}, {"a", "z", "", ""}},
        // a-z count as A-Z, so '_' (0x5F) sorts after letters; bytes from 0x80 by code.
        SortCase{"OtherBytesByCode", {"\xE4", "_", "a", "Z", "1"}, {"1", "a", "Z", "_", "\xE4"}},
        SortCase{"OnlyAtoZAreFolded", {"\xE4", "\xC4"}, {"\xC4", "\xE4"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WordList, SortByLanguageColumnPutsEmptyTranslationsLastAndMovesWholeRows)
{
    auto w = makeList({"DE", "FR"}, {{"1", "", "x"}, {"2", "b", "y"}, {"3", "A", "z"}, {"4", "", "w"}});
    // Column 1 is DE. A and b come first, then the rows 1 and 4 with no DE text in their old
    // order; x and w show that the FR cells travelled along.
    w.sortByColumn(1);
    EXPECT_EQ(cellsOf(w), (Cells{{"3", "A", "z"}, {"2", "b", "y"}, {"1", "", "x"}, {"4", "", "w"}}));
}

namespace {

// Copies the bytes into a buffer of the kind that the reader takes.
kevra::ByteBuffer bufferOf(std::string_view bytes)
{
    kevra::ByteBuffer b(bytes.size());
    std::copy(bytes.begin(), bytes.end(), b.data());
    return b;
}

// The plain form of a list to check the shared, slotted one against.
struct PlainList {
    std::vector<std::string> languages;
    // The native text comes first, so language i is at index i + 1 of a row.
    Cells rows;

    // Returns copies, so later edits of the plain list cannot change what was compared or
    // serialized.
    kevra::WordListContents contents() const { return {languages, rows}; }
};

} // namespace

TEST(WordList, ReadFromBytesKeepsEveryCellAndSavesTheSameBytes)
{
    const kevra::WordListContents c{{"DE", "", "FR"}, {{"Yes", "Ja", "", "Oui"}, {"", "", "\xE4", ""}, {"a\0b", "", "", ""}}};
    const std::string bytes = kevra::serializeWordList(c);
    const WordList w = WordList::fromFileBytes(bufferOf(bytes));
    EXPECT_EQ(w.toContents(), c);
    EXPECT_EQ(w.toFileBytes().view(), bytes);
}

TEST(WordList, ReadFromBytesRefusesACutFileAndSavesNegativeLengthsAsEmpty)
{
    const std::string bytes = kevra::serializeWordList({{"DE"}, {{"Yes", "Ja"}, {"No", "Nein"}}});
    // The cuts leave no bytes at all, part of the language count, the length of DE without its
    // letters, and a last text one byte short.
    for (size_t cut : {size_t(0), size_t(3), size_t(8), bytes.size() - 1})
        EXPECT_THROW(WordList::fromFileBytes(bufferOf(bytes.substr(0, cut))), kevra::IoError) << cut;

    // A length below zero reads as an empty text; the save writes it as one.
    std::string negative = bytes;
    // Skips the language count (4), the length of DE (4), DE (2), the length of Yes (4) and Yes
    // (3), which puts the length of Ja at byte 17.
    const size_t jaLength = 4 + 4 + 2 + 4 + 3;
    // Six bytes, the length and the two letters of Ja, give way to a length of -2 in little-endian
    // order. The letters have to go because the reader takes the next length right behind this
    // one.
    negative.replace(jaLength, 6, std::string("\xFE\xFF\xFF\xFF", 4));
    const WordList w = WordList::fromFileBytes(bufferOf(negative));
    EXPECT_EQ(cellsOf(w), (Cells{{"Yes", ""}, {"No", "Nein"}}));
    EXPECT_EQ(w.toFileBytes().view(), kevra::serializeWordList(w.toContents()));
}

// Every edit on a list read from bytes, checked against the plain form after
// each step: the texts, the saved bytes, and snapshots taken on the way.
TEST(WordList, EditsOfAReadListMatchThePlainList)
{
    std::mt19937 rng(1217);
    // The choices include an empty text, bytes above 0x7F and a text with a line break, none of
    // which may be treated specially.
    const std::vector<std::string> texts{"", "a", "Yes", "Oui", "\xE4\xF6", "two\r\nlines", "No "};
    auto pick = [&] { return texts[rng() % texts.size()]; };
    for (int round = 0; round < 300; ++round) {
        PlainList plain;
        const int languages = static_cast<int>(rng() % 4);
        for (int i = 0; i < languages; ++i)
            plain.languages.push_back("L" + std::to_string(i));
        for (int k = static_cast<int>(rng() % 6); k > 0; --k) {
            std::vector<std::string> row{pick()};
            for (int i = 0; i < languages; ++i)
                row.push_back(pick());
            plain.rows.push_back(row);
        }
        WordList w = WordList::fromFileBytes(bufferOf(kevra::serializeWordList(plain.contents())));
        // Pairs each snapshot with the plain list of the same moment, which is what a later
        // restore must give.
        std::vector<std::pair<brixo::DocumentSnapshot, PlainList>> snapshots;
        for (int step = 0; step < 12; ++step) {
            // Read anew in each step, since the step before may have changed either size. Cases
            // that need a row or a language do nothing when there is none, which also avoids a
            // remainder by zero.
            const int rows = static_cast<int>(plain.rows.size());
            const int n = static_cast<int>(plain.languages.size());
            switch (rng() % 8) {
            case 0:
                if (rows) {
                    // Without languages k is -1 and the native text is edited; otherwise it is
                    // translation k, stored at k + 1 in the plain row.
                    const int j = static_cast<int>(rng() % rows), k = n ? static_cast<int>(rng() % n) : -1;
                    const std::string t = pick();
                    if (k < 0) {
                        w.setNative(j, t);
                        plain.rows[j][0] = t;
                    } else {
                        w.setTranslation(j, k, t);
                        plain.rows[j][k + 1] = t;
                    }
                }
                break;
            case 1:
                w.addLanguage("N" + std::to_string(step));
                plain.languages.push_back("N" + std::to_string(step));
                // The plain rows have to grow by hand to keep one cell per language.
                for (auto& r : plain.rows)
                    r.emplace_back();
                break;
            case 2:
                if (n) {
                    const int i = static_cast<int>(rng() % n);
                    w.deleteLanguage(i);
                    plain.languages.erase(plain.languages.begin() + i);
                    // The cell sits one further than the language because of the native text in
                    // front.
                    for (auto& r : plain.rows)
                        r.erase(r.begin() + 1 + i);
                }
                break;
            case 3: {
                const std::string t = pick();
                w.appendRow(t);
                std::vector<std::string> r(1 + plain.languages.size());
                r[0] = t;
                plain.rows.push_back(r);
                break;
            }
            case 4:
                if (rows) {
                    const int j = static_cast<int>(rng() % rows);
                    w.deleteRows({j});
                    plain.rows.erase(plain.rows.begin() + j);
                }
                break;
            case 5:
                snapshots.emplace_back(w.snapshot(), plain);
                break;
            case 6:
                if (!snapshots.empty()) {
                    // Picks any earlier snapshot, perhaps one restored before, so edits made after
                    // a restore must not have leaked into it. The references stay valid because
                    // nothing is added to the vector here.
                    const auto& [snapshot, then] = snapshots[rng() % snapshots.size()];
                    w.restoreSnapshot(snapshot);
                    plain = then;
                }
                break;
            case 7: {
                // The list is emptied before the state goes back in, so whatever the state failed
                // to hold would be missing.
                const TState s = w.saveState();
                w = WordList();
                w.restoreState(s);
                break;
            }
            }
            // Checked after each step, so a failure names the first edit that went wrong.
            ASSERT_EQ(w.toContents(), plain.contents()) << "round " << round << " step " << step;
        }
        // The saved bytes are compared once a round, after the twelfth step.
        ASSERT_EQ(w.toFileBytes().view(), kevra::serializeWordList(plain.contents())) << "round " << round;
    }
}

// A file larger than one piece of the reader: laid out while it arrives.
TEST(WordList, ReadFileInPiecesHoldsTheWholeFile)
{
    TempDir dir;
    kevra::WordListContents c{{"DE", "FR"}, {}};
    // Text lengths vary from 0 to 12 and most FR cells are empty, so rows differ in size and do
    // not fall on regular byte positions.
    for (int j = 0; j < 40000; ++j)
        c.rows.push_back({"native " + std::to_string(j), std::string(j % 13, 'x'), j % 7 ? "" : "fr"});
    const std::string bytes = kevra::serializeWordList(c);
    // A row takes three lengths of 4 bytes and at least 8 bytes of native text, so 40000 rows give
    // at least 800000 bytes, above the 786432 asked for here.
    ASSERT_GT(bytes.size(), 3u << 18);
    const WordList w = WordList::readFile(dir.write("big.lng", bytes));
    EXPECT_EQ(w.toContents(), c);
    EXPECT_EQ(w.toFileBytes().view(), bytes);

    // The last row has an empty FR cell, so the file ends with a length of four bytes and the cut
    // leaves one of them.
    const auto cut = dir.write("cut.lng", bytes.substr(0, bytes.size() - 3));
    try {
        WordList::readFile(cut);
        ADD_FAILURE() << "a cut file must not load";
    } catch (const kevra::IoError& e) {
        // The message is compared as well as the type, so changing the wording breaks this test.
        EXPECT_STREQ(e.what(), "Read beyond end of file");
    }
    EXPECT_THROW(WordList::readFile(dir.file("missing.lng")), kevra::IoError);
}

// The answer to "is every text UTF-8?" that a list read from a file carries
// along through edits is the one a fresh look at all its texts gives.
TEST(WordList, KnownUtf8AfterEditsIsWhatLookingAtEveryTextFinds)
{
    // The same word in UTF-8 and in Windows-1252; the byte FC can never occur in UTF-8. The final
    // e is a literal of its own because it would count as a hex digit of the escape.
    const std::string valid = "gr\xC3\xBC\xC3\x9F" "e", invalid = "gr\xFC\xDF" "e";
    const kevra::WordListContents utf8List{{"DE", "RU"}, {{"a", valid, "\xD0\x9F"}, {"b", "c", "d"}}};
    const kevra::WordListContents otherList{{"DE", "RU"}, {{"a", invalid, "x"}, {"b", "c", "d"}}};
    // Each case starts from a file whose answer is known, yes or no, and applies one edit. Some
    // edits bring in an invalid text, some remove the one there is, and others leave the answer as
    // it was.
    const struct {
        const char* name;
        bool fromUtf8List;
        std::function<void(WordList&)> edit;
    } cases[] = {
        {"no edit", true, [](WordList&) {}},
        {"no edit, other code page", false, [](WordList&) {}},
        {"valid translation", true, [&](WordList& w) { w.setTranslation(1, 0, valid); }},
        {"invalid translation", true, [&](WordList& w) { w.setTranslation(1, 1, invalid); }},
        {"invalid native string", true, [&](WordList& w) { w.setNative(0, invalid); }},
        {"invalid cell mended", false, [&](WordList& w) { w.setTranslation(0, 0, valid); }},
        {"other cell edited", false, [&](WordList& w) { w.setTranslation(1, 0, valid); }},
        {"invalid language name", true, [&](WordList& w) { w.setLanguageName(1, invalid); }},
        {"new invalid language", true, [&](WordList& w) { w.addLanguage(invalid); }},
        {"language with the invalid cell deleted", false, [](WordList& w) { w.deleteLanguage(0); }},
        {"other language deleted", false, [](WordList& w) { w.deleteLanguage(1); }},
        {"row with the invalid cell deleted", false, [](WordList& w) { w.deleteRows({0}); }},
        {"invalid row appended", true, [&](WordList& w) { w.appendRows({"x", invalid}); }},
        {"sorted", false, [](WordList& w) { w.sortByColumn(1); }},
        {"cleared", false, [](WordList& w) { w.clear(); }},
        {"other code page restored", true,
         [&](WordList& w) { w.restoreState(WordList(otherList).saveState()); }},
        {"UTF-8 snapshot restored", false, [&](WordList& w) { w.restoreSnapshot(WordList(utf8List).snapshot()); }},
    };
    TempDir dir;
    const std::string utf8Path = dir.write("utf8.lng", kevra::serializeWordList(utf8List));
    const std::string otherPath = dir.write("other.lng", kevra::serializeWordList(otherList));
    for (const auto& c : cases) {
        // Loaded through readFile so that the list starts with the answer found while reading.
        WordList w = WordList::readFile(c.fromUtf8List ? utf8Path : otherPath);
        c.edit(w);
        // The right side rebuilds a list from the plain contents, so it has no earlier answer to
        // rely on.
        EXPECT_EQ(w.textsAreValidUtf8(), WordList(w.toContents()).textsAreValidUtf8()) << c.name;
        // A list left without rows has no row 0 to edit. Elsewhere this edit can turn the answer
        // round: after the invalid native string it removes the one bad text, so a remembered no
        // would now be wrong.
        if (w.rowCount() > 0)
            w.setNative(0, "plain"); // a second edit after the first question
        EXPECT_EQ(w.textsAreValidUtf8(), WordList(w.toContents()).textsAreValidUtf8()) << c.name;
    }
}
