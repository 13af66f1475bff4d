#include "editor/document/word_list.h"

#include <gtest/gtest.h>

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
    auto w = makeList({"DE", "", "FR"}, {{"Yes", "Ja", "", "Oui"}, {"", "", "\xE4", ""}});
    w.setTranslation(0, 1, "x");
    w.appendRow("new");
    EXPECT_EQ(w.toFileBytes(), kevra::serializeWordList(w.toContents()));
    EXPECT_EQ(WordList(kevra::parseWordListStrict(w.toFileBytes())).toContents(), w.toContents());
    EXPECT_EQ(WordList().toFileBytes(), std::string(4, '\0'));
}

TEST(WordList, RowsWithTheWrongCellCountGetOneTranslationPerLanguage)
{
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
    w.deleteLanguage(0);
    w.deleteLanguage(0);
    EXPECT_EQ(cellsOf(w), (Cells{{"x"}, {"y"}}));
    EXPECT_THROW(w.deleteLanguage(0), std::out_of_range);
}

TEST(WordList, FindLanguageIsExactAndFindsTheFirst)
{
    const auto w = makeList({"German", "GERMAN", "GERMAN"}, {});
    EXPECT_EQ(w.findLanguage("GERMAN"), 1);
    EXPECT_EQ(w.findLanguage("German"), 0);
    EXPECT_EQ(w.findLanguage("german"), -1);
}

TEST(WordList, DeleteRowsTakesAnyOrderAndIgnoresRepeats)
{
    auto w = makeList({}, {{"0"}, {"1"}, {"2"}, {"3"}, {"4"}});
    w.deleteRows({3, 0, 3, 99, -1});
    EXPECT_EQ(cellsOf(w), (Cells{{"1"}, {"2"}, {"4"}}));
}

TEST(WordList, AppendedRowsHaveOneEmptyTranslationPerLanguage)
{
    auto w = makeList({"A", "B"}, {});
    w.appendRow("x");
    w.appendRows({"y", ""});
    EXPECT_EQ(cellsOf(w), (Cells{{"x", "", ""}, {"y", "", ""}, {"", "", ""}}));
}

TEST(WordList, SnapshotSharesRowsAndEditingReplacesOnlyTheEditedRow)
{
    auto w = makeList({"DE"}, {{"Yes", "Ja"}, {"No", "Nein"}, {"Up", "Auf"}});
    const TState s = w.saveState();
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(s.Rows[j].get(), &w.row(j)) << "a snapshot must not copy rows";

    w.setTranslation(1, 0, "NEIN");
    w.setNative(2, "Down");
    EXPECT_EQ(s.Rows[0].get(), &w.row(0));
    EXPECT_NE(s.Rows[1].get(), &w.row(1));
    EXPECT_EQ(s.cell(1, 1), "Nein");
    EXPECT_EQ(s.cell(0, 2), "Up");
    EXPECT_EQ(w.translation(1, 0), "NEIN");

    w.addLanguage("FR");
    w.deleteRows({0});
    w.setLanguageName(0, "GERMAN");
    EXPECT_EQ(s.StringCount, 3);
    EXPECT_EQ(s.LanguageCount, 1);
    EXPECT_EQ(s.Languages, (std::vector<std::string>{"DE"}));
    EXPECT_EQ(s.Rows[0]->translations.size(), 1u);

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
    w.setTranslation(0, 0, "Jo");
    EXPECT_FALSE(before.sameContentAs(w.saveState()));
    w.setTranslation(0, 0, "Ja");
    EXPECT_TRUE(before.sameContentAs(w.saveState()));
    w.setLanguageName(0, "de");
    EXPECT_FALSE(before.sameContentAs(w.saveState()));
}

struct SortCase {
    const char* name;
    std::vector<std::string> input;
    std::vector<std::string> expected;
};
void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class SortByColumn : public testing::TestWithParam<SortCase> {};

TEST_P(SortByColumn, OrdersNativeStrings)
{
    auto w = makeList({}, {});
    w.appendRows(GetParam().input);
    w.sortByColumn(0);
    std::vector<std::string> got;
    for (int j = 0; j < w.rowCount(); ++j)
        got.push_back(w.native(j));
    EXPECT_EQ(got, GetParam().expected);
}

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
    w.sortByColumn(1);
    EXPECT_EQ(cellsOf(w), (Cells{{"3", "A", "z"}, {"2", "b", "y"}, {"1", "", "x"}, {"4", "", "w"}}));
}
