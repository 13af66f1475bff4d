#include "kevra/core/file_bytes.h"
#include "kevra/core/translation_table.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using kevra::TextEncoding;
using kevra::TranslationTable;
using kevra::WordListContents;

namespace {

// A list of `rows` rows in three languages, with Cyrillic and CJK cells,
// before the rows of `tail`.
WordListContents listOf(int rows, const WordListContents& tail)
{
    WordListContents list{tail.languages, {}};
    for (int k = 0; k < rows; ++k) {
        std::string chinese;
        for (int i = 0; i < k % 60; ++i)
            chinese += "\xE6\x96\x87";
        list.rows.push_back({"Text " + std::to_string(k), "\xD0\xA2\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82 " + std::to_string(k),
                             chinese});
    }
    list.rows.insert(list.rows.end(), tail.rows.begin(), tail.rows.end());
    return list;
}

struct EncodingCase {
    const char* name;
    WordListContents tail;
    TextEncoding encoding;
};

class EncodingAtLoad : public testing::TestWithParam<EncodingCase> {};

// The encoding is found while the file is laid out, for a file that is read
// and for one that is mapped.
TEST_P(EncodingAtLoad, IsKnownWhenTheLoadReturns)
{
    for (int rows : {10, 20000}) {
        TempDir dir;
        const auto path = dir.write("list.lng", kevra::serializeWordList(listOf(rows, GetParam().tail)));
        TranslationTable table;
        ASSERT_EQ(kevra::loadLanguageList(path, table).status, kevra::LoadResult::Loaded);
        EXPECT_EQ(table.encoding(), GetParam().encoding) << rows << " rows";
        EXPECT_EQ(table.Translate("Text 7", 0, 1, {}), "\xD0\xA2\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82 7");
    }
}

INSTANTIATE_TEST_SUITE_P(
    TableLoad, EncodingAtLoad,
    testing::Values(
        EncodingCase{"utf8", {{"RU", "ZH"}, {{"Gr\xC3\xBC\xC3\x9F" "e", "\xD0\x9F", "\xE4\xBD\xA0"}}}, TextEncoding::Utf8},
        EncodingCase{"windows1252", {{"RU", "ZH"}, {{"Gr\xFC\xDF" "e", "x", "y"}}}, TextEncoding::Windows1252},
        EncodingCase{"invalidInTheLastCell", {{"RU", "ZH"}, {{"a", "b", "\xE4\xBD"}}}, TextEncoding::Windows1252},
        EncodingCase{"invalidInALanguageName", {{"RU", "Z\xC8"}, {{"a", "b", "c"}}}, TextEncoding::Windows1252}),
    [](const auto& info) { return std::string(info.param.name); });

// A list large enough to be mapped.
WordListContents largeList()
{
    return listOf(30000, {{"RU", "ZH"}, {}});
}

// Our own save replaces a file with one name by a rename: a table that maps
// the old file keeps its bytes. A file with several names is saved in place,
// and was copied at the load.
TEST(TableLoad, SavingTheLoadedFileLeavesTheLoadedTableWhole)
{
    for (bool hardLinked : {false, true}) {
        TempDir dir;
        const auto path = dir.write("list.lng", kevra::serializeWordList(largeList()));
        if (hardLinked)
            std::filesystem::create_hard_link(path, dir.file("other.lng"));
        TranslationTable table;
        ASSERT_EQ(kevra::loadLanguageList(path, table).status, kevra::LoadResult::Loaded);

        kevra::writeFileAtomically(path, kevra::serializeWordList({{"X"}, {{"Text 1", "y"}}}));

        EXPECT_EQ(table.stringCount(), 30000);
        EXPECT_EQ(table.Translate("Text 29999", 0, 1, {}), "\xD0\xA2\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82 29999")
            << hardLinked;
        EXPECT_EQ(table.LanguageByName("zh"), 2);
    }
}

// A mapped list whose last row is cut off keeps the rows before it: the
// first lookups (scans of the native strings' copy) and the index after
// them know only those, and the encoding counts only their texts.
TEST(TableLoad, AMappedListCutInsideItsLastRowKeepsTheRowsBefore)
{
    WordListContents list = largeList();
    list.rows.push_back({"Text last", "\xE4\xBD", "x"}); // not UTF-8, in the row cut off
    const std::string bytes = kevra::serializeWordList(list);
    const size_t lastRow = bytes.size() - (4 + 9) - (4 + 2) - (4 + 1);
    const struct {
        const char* name;
        size_t size;
    } cuts[] = {{"inside the native string", lastRow + 6},
                {"after the native string", lastRow + 13},
                {"inside the last cell", bytes.size() - 1}};
    for (const auto& cut : cuts) {
        TempDir dir;
        const auto path = dir.write("list.lng", bytes.substr(0, cut.size));
        TranslationTable table;
        ASSERT_EQ(kevra::loadLanguageList(path, table).status, kevra::LoadResult::Loaded) << cut.name;
        EXPECT_EQ(table.stringCount(), 30000) << cut.name;
        EXPECT_EQ(table.encoding(), TextEncoding::Utf8) << cut.name;
        for (int round = 0; round < 5; ++round) { // the scans run out in the second round
            bool found = true;
            EXPECT_EQ(table.Translate("Text last", 0, 1, {}, &found), "Text last") << cut.name;
            EXPECT_FALSE(found) << cut.name;
            EXPECT_EQ(table.Translate("Text 29999", 0, 1, {}), "\xD0\xA2\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82 29999")
                << cut.name;
        }
    }
}

} // namespace

namespace {

// After a file load the first lookups scan the native strings' keys, the
// later ones use the index: both find what a table loaded from the same
// contents finds, equal texts taking the highest row, in either case mode,
// and texts alike in their length and first and last eight bytes (one key)
// told apart.
TEST(TableLoad, ScannedFirstLookupsFindWhatTheIndexFinds)
{
    WordListContents list = largeList();
    list.rows.push_back({"Text 5", "later", "sp\xC3\xA4ter"});
    list.rows.push_back({"TEXT 6", "upper", "oben"});
    list.rows.push_back({"Could not open the file %1", "open", "\xE6\x89\x93\xE5\xBC\x80"});
    list.rows.push_back({"Could not save the file %1", "save", "\xE4\xBF\x9D\xE5\xAD\x98"});
    list.rows.push_back({"Could not open the FILE %1", "upper", "x"});
    list.rows.push_back({"abc", "three", "y"});
    TempDir dir;
    const auto path = dir.write("list.lng", kevra::serializeWordList(list));
    TranslationTable reference;
    reference.load(list);
    const std::vector<std::string> texts = {"Text 5", "text 6", "TEXT 6", "Text 29999", "Text 30000", "text 17", "",
                                            "Could not open the file %1", "Could not save the file %1",
                                            "COULD NOT OPEN THE FILE %1", "Could not read the file %1",
                                            "Could not open the FILE %1", "ABC", "abd", "ab"};
    for (bool caseSensitive : {false, true}) {
        // `table` scans its first three lookups and then builds the index;
        // `scanning` scans every one.
        TranslationTable table, scanning;
        ASSERT_EQ(kevra::loadLanguageList(path, table).status, kevra::LoadResult::Loaded);
        ASSERT_EQ(kevra::loadLanguageList(path, scanning).status, kevra::LoadResult::Loaded);
        for (int round = 0; round < 3; ++round)
            for (const std::string& text : texts)
                for (int target : {1, 2}) {
                    bool expected = false;
                    const kevra::TranslateOptions options{false, caseSensitive, false};
                    const std::string translation = reference.Translate(text, 0, target, options, &expected);
                    scanning.scanBeforeIndexing(1);
                    for (const TranslationTable* t : {&table, &scanning}) {
                        bool found = false;
                        EXPECT_EQ(t->Translate(text, 0, target, options, &found), translation)
                            << text << " " << caseSensitive << " " << target;
                        EXPECT_EQ(found, expected);
                    }
                }
    }
}

} // namespace

namespace {

bool mappedInThisProcess(const std::string& path)
{
    return TempDir::read("/proc/self/maps").find(path) != std::string::npos;
}

} // namespace

// A watcher's load: the bytes read, never mapped, and a list that ends inside
// a row (half written) refused with the table kept; the ordinary load maps a
// large list and keeps the whole rows of a damaged one.
TEST(TableLoad, WatchersLoadReadsAndRefusesAListEndingInsideARow)
{
    struct Case {
        kevra::LoadOptions options;
        bool mapped;
        kevra::LoadResult::Status damaged;
    };
    const Case cases[] = {{{}, true, kevra::LoadResult::Loaded},
                          {{.mayMap = false, .wholeRowsOnly = true}, false, kevra::LoadResult::EndsInRow}};
    for (const Case& c : cases) {
        TempDir dir;
        const std::string bytes = kevra::serializeWordList(listOf(20000, {{"RU", "ZH"}, {}}));
        ASSERT_GE(bytes.size(), kevra::kMapFrom);
        const auto path = dir.write("list.lng", bytes);
        TranslationTable table;
        ASSERT_EQ(kevra::loadLanguageList(path, table, c.options).status, kevra::LoadResult::Loaded);
        EXPECT_EQ(mappedInThisProcess(path), c.mapped) << c.mapped;

        const auto half = dir.write("half.lng", bytes.substr(0, bytes.size() / 2));
        EXPECT_EQ(kevra::loadLanguageList(half, table, c.options).status, c.damaged);
        EXPECT_EQ(table.stringCount() == 20000, c.damaged != kevra::LoadResult::Loaded) << table.stringCount();
        EXPECT_EQ(table.Translate("Text 7", 0, 1, {}), "\xD0\xA2\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82 7");
    }
}
