/*
 * Checks how a loaded word list answers lookups: a text is matched whole against the strings of a
 * source language, then, if the options allow it, the longest string occurring in it is replaced
 * by its translation. Column 0 of each row holds the native string and the named languages follow
 * from 1, so source and target are column numbers. Lookups build indexes as they need them, and a
 * reload has to discard these. Several tests therefore send the same texts through different
 * routes, such as a scan, an index without its text copy, or many threads at once, and expect
 * identical answers.
 */
#include "kevra/core/translation_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <limits>
#include <thread>

using kevra::TranslateOptions;
using kevra::TranslationTable;
using namespace std::string_literals;

namespace {

// The languages are numbered from 1 in the order named, so DUTCH is 1 and SPANISH is 2; 0 selects
// the native strings. The empty Dutch cell of "Save" is a real translation to nothing, which
// differs from finding no entry.
kevra::WordListContents exampleList()
{
    return {{"DUTCH", "SPANISH"},
            {{"Open", "Openen", "Abrir"},
             {"File", "Bestand", "Archivo"},
             {"Open file", "Bestand openen", "Abrir archivo"},
             {"Save", "", "Guardar"}}};
}

// One lookup in exampleList() and its result. The defaults go from the native strings to SPANISH
// with "&" filtered, case ignored and substrings searched, so a case names only what departs from
// that.
struct Example {
    std::string input;
    std::string expected;
    int source = 0;
    int language = 2;
    bool filterSymbols = true;
    bool caseSensitive = false;
    bool searchSubStrings = true;
};

class WorkedExamples : public testing::TestWithParam<Example> {};

TEST_P(WorkedExamples, GiveTheirResult)
{
    const Example& e = GetParam();
    TranslationTable table;
    table.load(exampleList());
    // The options are set by position and all three are bool, so a changed order would still
    // compile and silently swap their meaning.
    const TranslateOptions options{e.filterSymbols, e.caseSensitive, e.searchSubStrings};
    EXPECT_EQ(table.Translate(e.input, e.source, e.language, options), e.expected);
}

// Takes the example by value, so the change stays in the copy that is returned. The lambdas passed
// in capture nothing, which is what lets them convert to a plain function pointer.
Example with(Example e, void (*change)(Example&))
{
    change(e);
    return e;
}

// In "Open file now" the 9 bytes of "Open file" beat the 4 of "Open". In "Open the file" both
// "Open" and "File" occur with 4 bytes each, and just the one in the higher row, "File", is
// replaced. A text in which nothing is found comes back with its "&", as "&Help" does, but one
// that is empty once filtered gives "", even for a language the table lacks.
INSTANTIATE_TEST_SUITE_P(
    Table, WorkedExamples,
    testing::Values(
        Example{"&Open", "Abrir"}, Example{"open FILE", "Abrir archivo"}, Example{"File...", "Archivo..."},
        Example{"Open file now", "Abrir archivo now"}, Example{"Open the file", "Open the Archivo"},
        Example{"File, file", "Archivo, Archivo"}, Example{"&Help", "&Help"}, Example{"&&", ""},
        with(Example{"Save", ""}, [](Example& e) { e.language = 1; }),
        with(Example{"Abrir", "Openen"}, [](Example& e) { e.source = 2, e.language = 1; }),
        with(Example{"open FILE", "open FILE"}, [](Example& e) { e.caseSensitive = true; }),
        with(Example{"File...", "File..."}, [](Example& e) { e.searchSubStrings = false; }),
        // edge cases
        Example{"", ""},
        with(Example{"&Open", "&Abrir"}, [](Example& e) { e.filterSymbols = false; }),
        with(Example{"&Open", "&Open"}, [](Example& e) { e.filterSymbols = false, e.searchSubStrings = false; }),
        Example{"OPEN", "Abrir"}, Example{"open", "Abrir"},
        with(Example{"OPEN", "OPEN"}, [](Example& e) { e.caseSensitive = true; }),
        with(Example{"Open", "Abrir"}, [](Example& e) { e.caseSensitive = true; }),
        with(Example{"OPEN", "Open"}, [](Example& e) { e.language = 0; }),      // the stored native string
        with(Example{"F&ile", "Archivo"}, [](Example& e) { e.language = 2; }), // "&" anywhere
        Example{"&File, &file...", "Archivo, Archivo..."},                    // substring result has no "&"
        Example{"Files and Folders", "Archivos and Folders"},
        // a language the table lacks finds nothing
        with(Example{"Open", "Open"}, [](Example& e) { e.language = 3; }),
        with(Example{"&Open", "&Open"}, [](Example& e) { e.source = 5; }),
        with(Example{"Open", "Open"}, [](Example& e) { e.source = -1; }),
        with(Example{"&&", ""}, [](Example& e) { e.language = 7; })));

TEST(Translate, EqualNativeStringsUseTheHighestIndex)
{
    kevra::WordListContents list{{"L1"}, {}};
    for (int k = 0; k < 10; ++k)
        list.rows.push_back({"n" + std::to_string(k), "t" + std::to_string(k)});
    // Rows 3 and 7 differ only in case. A caseless lookup matches both and takes row 7, while an
    // exact lookup for "Same" can match row 3 alone.
    list.rows[3] = {"Same", "three"};
    list.rows[7] = {"SAME", "seven"};
    TranslationTable table;
    table.load(list);
    EXPECT_EQ(table.Translate("same", 0, 1, {false, false, false}), "seven");
    EXPECT_EQ(table.Translate("Same", 0, 1, {false, true, false}), "three");
    // The same rule holds for substrings: both rows occur at offset 2 with equal length, and row 7
    // supplies the replacement.
    EXPECT_EQ(table.Translate("x Same x", 0, 1, {false, false, true}), "x seven x");
}

TEST(Translate, ReplacesEveryOccurrenceOfTheLongestAndLeavesShorterOnes)
{
    TranslationTable table;
    table.load({{"L1"}, {{"ab", "X"}, {"abc", "Y"}, {"c", "Z"}}});
    // One native string is chosen for the whole text, here "abc" with 3 bytes, and replaced
    // wherever it occurs in either case. The "ab" and "c" left over are not looked up again, so
    // "X" and "Z" never appear.
    EXPECT_EQ(table.Translate("abc-ABC-ab-c", 0, 1, {false, false, true}), "Y-Y-ab-c");
}

TEST(Translate, WithNothingLoadedEveryTextComesBackUnchanged)
{
    TranslationTable table;
    // -1 marks a table that was never loaded; a loaded list without rows counts 0 strings, as
    // checked below.
    EXPECT_EQ(table.stringCount(), -1);
    EXPECT_EQ(table.languageCount(), 0);
    const TranslateOptions all{true, false, true};
    EXPECT_EQ(table.Translate("&Open", 0, 0, all), "&Open");
    EXPECT_EQ(table.Translate("&", 0, 0, all), "");
    table.load({{"L1"}, {}});
    EXPECT_EQ(table.stringCount(), 0);
    EXPECT_EQ(table.Translate("&Open", 0, 1, all), "&Open");
}

TEST(TranslationTable, AskingAheadForALookupChangesNoResult)
{
    TranslationTable table;
    const TranslateOptions plain{}, filtered{true, false, true};
    // A prefetch is allowed before any load, when there is no index or text to fetch.
    table.prefetch("Open", 0, 1, plain, false); // nothing loaded
    table.prefetch("Open", 0, 1, plain, true);
    table.load(exampleList());
    for (const char* text : {"Open", "OPEN", "&Open", "Nothing", "", "Save"})
        for (const int target : {-1, 0, 1, 2, 3, 99})
            for (const TranslateOptions* options : {&plain, &filtered})
                for (const bool texts : {false, true}) {
                    // Targets -1, 3 and 99 and source 5 do not exist in this list of two
                    // languages. A prefetch has to accept them quietly, since it has no result in
                    // which to report them.
                    table.prefetch(text, 0, target, *options, texts);
                    table.prefetch(text, 5, target, *options, texts);
                }
    // Lookups after all those calls, one of them with "&" filtered, still have to give the
    // ordinary answers, including the unchanged text for a miss.
    EXPECT_EQ(table.Translate("Open", 0, 1, plain), "Openen");
    EXPECT_EQ(table.Translate("&Open", 0, 2, filtered), "Abrir");
    EXPECT_EQ(table.Translate("Nothing", 0, 1, plain), "Nothing");
}

TEST(Translate, ReportsWhetherSomethingWasFound)
{
    TranslationTable table;
    table.load(exampleList());
    // Starts as true so that the miss below has to write false, not merely leave the variable
    // alone.
    bool found = true;
    table.Translate("Help", 0, 2, {}, &found);
    EXPECT_FALSE(found);
    // The Dutch cell is empty, so the returned text is "" although the entry exists; the flag is
    // how a caller learns that it was found.
    table.Translate("Save", 0, 1, {}, &found);
    EXPECT_TRUE(found);
    table.Translate("Save it", 0, 1, {false, false, true}, &found);
    EXPECT_TRUE(found);
}

TEST(Translate, ReloadDropsTheIndexesOfTheOldTable)
{
    TranslationTable table;
    table.load(exampleList());
    const TranslateOptions options{true, false, true};
    // These two lookups run before the reload so that the table has already prepared itself for a
    // whole-text match and for a substring match. Without them there would be nothing old to drop.
    EXPECT_EQ(table.Translate("Open", 0, 1, options), "Openen");
    EXPECT_EQ(table.Translate("Open it", 0, 1, options), "Openen it");
    table.load({{"FR"}, {{"Open", "Ouvrir"}}});
    EXPECT_EQ(table.Translate("Open", 0, 1, options), "Ouvrir");
    EXPECT_EQ(table.Translate("Open it", 0, 1, options), "Ouvrir it");
    // "File" was in the first list only. Finding "Bestand" here would mean that an old index or
    // old text outlived the load.
    EXPECT_EQ(table.Translate("File", 0, 1, options), "File");
}

TEST(Translate, CaselessReplacementEquatesAccentedLettersInTheTablesEncoding)
{
    // Windows-1252 table (not valid UTF-8)
    TranslationTable cp;
    // The lone byte E9 at the end is not valid UTF-8, which makes the table Windows-1252.
    cp.load({{"L1"}, {{"caf\xE9", "bar"}}});
    EXPECT_EQ(cp.encoding(), kevra::TextEncoding::Windows1252);
    // the occurrence test folds a-z only, the replacement also equates E acute
    EXPECT_EQ(cp.Translate("CAF\xE9 or CAF\xC9", 0, 1, {false, false, true}), "bar or bar");
    // No occurrence is found here, because C9 and E9 differ under ASCII folding, so the wider
    // replacement never starts. In the text above, the first word is the occurrence that lets both
    // words be replaced.
    EXPECT_EQ(cp.Translate("CAF\xC9", 0, 1, {false, false, true}), "CAF\xC9");

    TranslationTable utf8;
    utf8.load({{"L1"}, {{"caf\xC3\xA9", "bar"}}});
    EXPECT_EQ(utf8.encoding(), kevra::TextEncoding::Utf8);
    // The same two steps on two-byte letters: C3 A9 matches the stored bytes and gets the string
    // chosen, then C3 89 is replaced along with it.
    EXPECT_EQ(utf8.Translate("CAF\xC3\xA9 or CAF\xC3\x89", 0, 1, {false, false, true}), "bar or bar");
}

TEST(Translate, NativeStringsWithAZeroByteOccurUpToIt)
{
    TranslationTable table;
    // Length is ranked by the full string, 5 bytes for "ab\0zz", although the search compares it
    // just up to the zero byte. For "\0q" nothing is left to search for.
    table.load({{"L1"}, {{"ab\0zz"s, "X"}, {"abc", "Y"}, {"\0q"s, "Z"}}});
    const TranslateOptions sub{false, true, true};
    // "ab\0zz" occurs as "ab" and is longer than "abc"; nothing is there to replace
    EXPECT_EQ(table.Translate("-abc-", 0, 1, sub), "-abc-");
    EXPECT_EQ(table.Translate("-ab\0zz-"s, 0, 1, sub), "-X-");
    EXPECT_EQ(table.Translate("ab\0zz"s, 0, 1, sub), "X");           // whole text compares every byte
    EXPECT_EQ(table.Translate("q", 0, 1, sub), "q");                 // "\0q" never occurs
}

TEST(Translate, SubstringsThatShareLongPrefixesAndNestInsideEachOther)
{
    // Keys alike in their first eight bytes and more, keys that end inside
    // others, and one that only a later start of the text reaches.
    TranslationTable table;
    // Rows 1 and 6 are equal apart from case, so they compete in a caseless lookup and stay
    // distinct in an exact one. "ttings fo" and "gs folder name" begin in the middle of other
    // keys, so a search that follows one key must not lose a longer match starting later.
    table.load({{"L1"},
                {{"settings file", "A"}, {"settings files", "B"}, {"settings folder", "C"}, {"settings", "D"},
                 {"ttings fo", "E"}, {"gs folder name", "F"}, {"Settings Files", "G"}}});
    const TranslateOptions sub{false, false, true}, exact{false, true, true};
    EXPECT_EQ(table.Translate("my settings files!", 0, 1, sub), "my G!");
    EXPECT_EQ(table.Translate("my settings files!", 0, 1, exact), "my B!");
    // "settings" matches at 0 with 8 bytes and "ttings fo" at 2 with 9, so the later start wins:
    // "se", then "E", then "ld".
    EXPECT_EQ(table.Translate("settings fold", 0, 1, exact), "seEld");           // 9 bytes beat 8
    EXPECT_EQ(table.Translate("settings folder name", 0, 1, exact), "C name");   // 15 beat 14
    // Without its first "s" the text holds no "settings". Of "ttings fo" at 1 and "gs folder name"
    // at 5, the second is longer, 14 bytes against 9, which leaves "ettin" in front of "F".
    EXPECT_EQ(table.Translate("ettings folder name", 0, 1, exact), "ettinF");
    EXPECT_EQ(table.Translate("settings fo", 0, 1, exact), "seE");
    EXPECT_EQ(table.Translate("xsettings folder", 0, 1, exact), "xC");
    EXPECT_EQ(table.Translate("setting", 0, 1, exact), "setting");
}

TEST(TranslationTable, KeepsTheTableLanguageMajor)
{
    TranslationTable table;
    table.load(exampleList());
    EXPECT_EQ(table.languageCount(), 2);
    EXPECT_EQ(table.stringCount(), 4);
    // The language comes first and the string second, the reverse of the list, where a row is
    // picked before its column.
    EXPECT_EQ(table.entry(0, 2), "Open file");
    EXPECT_EQ(table.entry(1, 1), "Bestand");
    EXPECT_EQ(table.entry(2, 3), "Guardar");
    // Language 3 and string 4 lie just past the end; each gives an empty string instead of reading
    // outside the table.
    EXPECT_EQ(table.entry(3, 0), "");
    EXPECT_EQ(table.entry(0, 4), "");
}

// Equal natives in both case modes, empty cells, Windows-1252 bytes, texts
// alike in their first eight bytes, and a text found only as a translation
// (source 1); with the texts to look up in it.
const kevra::WordListContents& tellingList()
{
    // "Same" in any case occurs in rows 0, 3 and 6. A caseless lookup ends at row 6, whose L1 cell
    // is empty, so a hit can return "". An exact "SAME" reaches row 3. The byte E9 followed by a
    // blank is not UTF-8, so the whole table is Windows-1252. The list is static because a
    // reference to it is returned.
    static const kevra::WordListContents list{{"L1", "L2"},
                                              {{"Same", "three", "drei"},
                                               {"", "empty", "leer"},
                                               {"caf\xE9 au lait", "koffie", ""},
                                               {"SAME", "seven", "sieben"},
                                               {"settings file", "A", "a"},
                                               {"settings files", "B", "b"},
                                               {"Same", "", "last"},
                                               {"only", "Same", "x"}}};
    return list;
}
// Near misses stand beside the hits: "settings" is merely the start of two native strings, C9 does
// not fold to E9, and "&only" can match only once its "&" is filtered.
const std::vector<std::string> kTellingTexts{"Same", "same", "SAME", "", "&", "CAF\xE9 AU LAIT", "caf\xC9 au lait",
                                             "settings file", "SETTINGS FILES", "settings", "only", "&only", "nothing"};

// Every text of kTellingTexts in every direction and mode gives the same
// through `table` (prepared by `before` ahead of each lookup) as through the
// indexes of a table of its own.
template <typename Before>
void expectSameAsIndexed(const TranslationTable& table, Before before)
{
    // A separate table keeps the expected answers independent of whatever state `before` puts into
    // `table`.
    TranslationTable indexed;
    indexed.load(tellingList());
    for (const std::string& text : kTellingTexts)
        for (int source : {0, 1})
            for (int target : {0, 1, 2})
                for (bool caseSensitive : {false, true})
                    for (bool filterSymbols : {false, true}) {
                        // Substring search stays off, so these comparisons cover whole-text
                        // lookups alone.
                        const TranslateOptions options{filterSymbols, caseSensitive, false};
                        bool foundIndexed = false, found = false;
                        const std::string expected = indexed.Translate(text, source, target, options, &foundIndexed);
                        // Runs directly ahead of the lookup it prepares and after the expected
                        // result is taken, so each combination starts from the same state.
                        before();
                        EXPECT_EQ(table.Translate(text, source, target, options, &found), expected)
                            << text << " " << source << "->" << target << " " << caseSensitive;
                        // Compared apart from the text, since an empty result may be a found empty
                        // cell and equal texts alone would hide a difference.
                        EXPECT_EQ(found, foundIndexed) << text;
                    }
}

TEST(TranslationTable, ScannedLookupsFindWhatTheIndexesFind)
{
    TranslationTable scanned;
    scanned.load(tellingList());
    // The request for a scan is renewed before each lookup; made just once with a count of 1, it
    // would not cover the many lookups that follow.
    expectSameAsIndexed(scanned, [&] { scanned.scanBeforeIndexing(1); });
    // The highest index wins in both.
    TranslationTable indexed;
    indexed.load(tellingList());
    scanned.scanBeforeIndexing(1);
    EXPECT_EQ(scanned.Translate("same", 0, 2, {}), "last");
    EXPECT_EQ(indexed.Translate("same", 0, 2, {}), "last");
    EXPECT_EQ(indexed.Translate("SAME", 0, 1, {false, true, false}), "seven");
}

// An index without its copy of the pair's texts (a copy beyond 4 GB, or no
// memory for it) finds the cells by row and gives the same answers.
TEST(TranslationTable, IndexesWithoutTheirPairCopyFindWhatTheOthersFind)
{
    TranslationTable byRow;
    byRow.load(tellingList());
    // This setting is not tied to one table, so it applies to any index built while it is in
    // force. It has to be 0 before the prefetches below.
    kevra::setMostPairCopyBytes(0);
    // Covers the same sources, targets and case modes as expectSameAsIndexed. A combination left
    // out would get its index later, under the restored limit, and would no longer test the path
    // by row.
    for (int source : {0, 1})
        for (int target : {0, 1, 2})
            for (bool caseSensitive : {false, true})
                byRow.prefetch("Same", source, target, {false, caseSensitive, false}, true); // builds the index
    // Restored before the comparison, because the table built there for the expected answers must
    // be able to hold its copies, and later tests should not inherit the 0.
    kevra::setMostPairCopyBytes(std::numeric_limits<size_t>::max());
    expectSameAsIndexed(byRow, [] {});
    EXPECT_EQ(byRow.Translate("same", 0, 2, {}), "last");
}

TEST(TranslationTable, TextsOfEveryLengthThatDifferInOneByteAreToldApart)
{
    // Lengths around the eight-byte words the index hashes and compares, each
    // text beside its variants with one byte changed at every position.
    kevra::WordListContents list{{"L1"}, {}};
    std::vector<std::string> natives;
    // Lengths 1 to 25 take in 8, 16 and 24 with their neighbours on both sides. A base and its
    // variants make length + 1 strings, 350 in all, and no two are equal, so row k is the one
    // right answer for string k.
    for (size_t length = 1; length <= 25; ++length) {
        // For length 3 the base is "def" and its variants are "zef", "dzf" and "dez".
        std::string base;
        for (size_t i = 0; i < length; ++i)
            base += static_cast<char>('a' + (length + i) % 26);
        natives.push_back(base);
        for (size_t at = 0; at < length; ++at) {
            std::string variant = base;
            // A "z" becomes "y", since writing "z" over it would repeat the base string.
            variant[at] = variant[at] == 'z' ? 'y' : 'z';
            natives.push_back(variant);
        }
    }
    for (size_t k = 0; k < natives.size(); ++k)
        list.rows.push_back({natives[k], std::to_string(k)});
    // Both the hash and the scan, which compares every text with no hash to
    // tell them apart first.
    TranslationTable indexed, scanned;
    indexed.load(list);
    scanned.load(list);
    // The count is far above the 2100 lookups made on this table, so it stays with the scan to the
    // end.
    scanned.scanBeforeIndexing(std::numeric_limits<int>::max());
    for (size_t k = 0; k < natives.size(); ++k)
        for (const TranslationTable* table : {&indexed, &scanned}) {
            std::string upper = natives[k];
            // Needs no range check, because the strings consist of the letters a to z alone.
            for (char& c : upper)
                c = static_cast<char>(c - 'a' + 'A');
            std::string other = natives[k];
            // "#" is in none of the strings, so this text has a stored length and may agree in all
            // but its last byte, yet must not be found.
            other.back() = '#';
            for (bool caseSensitive : {false, true}) {
                const TranslateOptions options{false, caseSensitive, false};
                bool found = false;
                EXPECT_EQ(table->Translate(natives[k], 0, 1, options, &found), std::to_string(k)) << natives[k];
                EXPECT_EQ(table->Translate(upper, 0, 1, options, &found), caseSensitive ? upper : std::to_string(k));
                EXPECT_EQ(found, !caseSensitive) << upper;
                table->Translate(other, 0, 1, options, &found);
                EXPECT_FALSE(found) << other;
            }
        }
}

TEST(TranslationTable, AReplacementLookedUpAgainFromItsOwnStorageStaysWhole)
{
    // A substring replacement is written into the caller's storage, reusing
    // its room; a text that lies in that storage must be read before it goes.
    TranslationTable table;
    table.load({{"L1"}, {{"x", "xy"}, {"Open", "Open file"}}});
    for (bool caseSensitive : {false, true}) {
        const TranslateOptions mode{false, caseSensitive, true};
        // `result` may be a view into `storage`, so `storage` has to outlive it and the next
        // lookup may overwrite what it shows.
        std::string storage;
        std::string_view result;
        ASSERT_TRUE(table.lookup("x x", 0, 1, mode, result, storage));
        EXPECT_EQ(result, "xy xy");
        // Text, result and storage overlap here. Each "x" of "xy xy" becomes "xy", which gives
        // "xyy xyy"; writing over the storage before the text is read would spoil the input.
        ASSERT_TRUE(table.lookup(result, 0, 1, mode, result, storage));
        EXPECT_EQ(result, "xyy xyy");
        // This text begins one byte inside the storage, so comparing start addresses would not
        // reveal the overlap. "yy xyy" turns into "yy xyyy".
        ASSERT_TRUE(table.lookup(result.substr(1), 0, 1, mode, result, storage));
        EXPECT_EQ(result, "yy xyyy");
    }
}

TEST(TranslationTable, EachTargetLanguageGivesItsOwnTranslation)
{
    // One index per source and target: switching targets back and forth
    // never answers with another language's cell.
    kevra::WordListContents list{{"L1", "L2", "L3"}, {}};
    for (int k = 0; k < 200; ++k) {
        const std::string n = std::to_string(k);
        list.rows.push_back({"text " + n, "one " + n, "two " + n, "three " + n});
    }
    TranslationTable table;
    table.load(list);
    // The second round repeats the targets when all their indexes exist, so it also checks
    // switching between finished ones.
    for (int round = 0; round < 2; ++round)
        for (int target : {3, 1, 0, 2})
            for (int k = 0; k < 200; k += 13) {
                const auto& row = list.rows[static_cast<size_t>(k)];
                const std::string& expected = row[static_cast<size_t>(target)];
                EXPECT_EQ(table.Translate("TEXT " + std::to_string(k), 0, target, {}), expected);
                // Looks up from language 2 as well, so the source has to select the index just as
                // the target does. With target 2 the text comes back as itself.
                EXPECT_EQ(table.Translate(row[2], 2, target, {false, true, false}), expected);
            }
}

TEST(TranslationTable, LookupsFromSeveralThreadsAtOnceGiveTheOneThreadResults)
{
    kevra::WordListContents list{{"L1", "L2"}, {}};
    for (int k = 0; k < 3000; ++k) {
        const std::string n = std::to_string(k);
        list.rows.push_back({"Text " + n, "eins " + n, "deux " + n});
    }
    struct Case {
        std::string text;
        int source;
        TranslateOptions options;
        std::string expected;
    };
    std::vector<Case> cases;
    for (int k = 0; k < 3000; k += 37) {
        const std::string n = std::to_string(k);
        // Each source meets four kinds of text: a stored cell, that cell inside a longer text with
        // "&", a native string in capitals, and one that matches nothing.
        for (int source : {0, 1, 2})
            for (bool caseSensitive : {false, true})
                for (const std::string& text : {list.rows[k][source], "&" + list.rows[k][source] + " now", "TEXT " + n,
                                                "miss " + n})
                    cases.push_back({text, source, {true, caseSensitive, true}, {}});
    }
    {
        TranslationTable one;
        one.load(list);
        // A single thread works out the expected results first. The target 1 + source % 2 gives 1,
        // 2, 1 for sources 0, 1, 2, so it never equals the source.
        for (Case& c : cases)
            c.expected = one.Translate(c.text, c.source, 1 + c.source % 2, c.options);
    }
    constexpr int kThreads = 8;
    for (int round = 0; round < 10; ++round) {
        // A fresh table each round, so that the threads build its indexes together.
        TranslationTable table;
        // Loading finishes before any thread starts; the threads share the table for lookups
        // alone.
        table.load(list);
        std::latch start(kThreads);
        // Mismatches are counted across threads and checked once in the main thread, where a
        // failed assertion can end the test.
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        // `t` is captured by value because the loop changes it while the threads run; the rest is
        // shared by reference and outlives them through the join below.
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                // Holds each thread until all eight have arrived, so that their first lookups meet
                // a table without indexes.
                start.arrive_and_wait();
                // All start on the same index, then spread out.
                for (size_t i = 0; i < cases.size(); ++i) {
                    // With i = 0 every thread takes case 0. After that thread 0 goes through 1, 2,
                    // 3 while thread 7 goes through 8, 16, 24, wrapping at the end of the list.
                    const Case& c = cases[(i * static_cast<size_t>(t + 1)) % cases.size()];
                    if (table.Translate(c.text, c.source, 1 + c.source % 2, c.options) != c.expected
                        || table.encoding() != kevra::TextEncoding::Utf8)
                        ++wrong;
                }
            });
        for (auto& thread : threads)
            thread.join();
        ASSERT_EQ(wrong, 0) << "round " << round;
    }
}

struct NameCase {
    std::vector<std::string> names;
    std::string wanted;
    // Number of the language, counted from 1 because 0 stands for the native strings, or -1 when
    // no name is equal.
    int expected;
};

class LanguageByNameCases : public testing::TestWithParam<NameCase> {};

TEST_P(LanguageByNameCases, FindsTheFirstEqualName)
{
    TranslationTable table;
    // No rows are needed: names are found even in a list without strings.
    table.load({GetParam().names, {}});
    EXPECT_EQ(table.LanguageByName(GetParam().wanted), GetParam().expected);
}

// The literals are split after C7 and E7 because a hex escape takes in all hex digits that follow,
// and the "A" or "a" would become part of it. "EN " shows that blanks are not trimmed.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageByNameCases,
    testing::Values(NameCase{{"DUTCH", "GERMAN"}, "german", 2}, NameCase{{"DUTCH", "GERMAN"}, "DUTCH", 1},
                    NameCase{{"DUTCH", "GERMAN"}, "FRENCH", -1},
                    NameCase{{"FRAN\xC7" "AIS"}, "fran\xE7" "ais", -1}, // accented letters match exactly
                    NameCase{{"FRAN\xC7" "AIS"}, "fran\xC7" "ais", 1},
                    NameCase{{"German", "GERMAN"}, "german", 1},          // the first of equal names
                    NameCase{{"A", ""}, "", 2},                           // an empty name is found
                    NameCase{{}, "", -1}, NameCase{{"EN"}, "EN ", -1}));

TEST(LanguageByName, FindsNothingBeforeALoad)
{
    TranslationTable table;
    // An empty name matches only a language that is really named so, and without a load there is
    // none.
    EXPECT_EQ(table.LanguageByName(""), -1);
    EXPECT_EQ(table.LanguageByName("GERMAN"), -1);
}

} // namespace
