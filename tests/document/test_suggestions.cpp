/*
 * Tests the search for similar native strings and the pretranslation built on it. The index is
 * compared with a plain scoring of each row, first on fixed examples, then on random lists that
 * are edited between questions. Pretranslation first makes a plan from the index and then applies
 * it to the list, which also sets review marks on the filled cells; the last tests follow those
 * marks until the cells are confirmed.
 */
#include "editor/document/notes/review_marks.h"
#include "editor/document/pretranslation.h"
#include "editor/document/suggestion_index.h"
#include "editor/document/word_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace brixo {
// GoogleTest finds this by argument-dependent lookup, so it must stand in the namespace of
// Suggestion.
void PrintTo(const Suggestion& s, std::ostream* os) { *os << "{row " << s.row << ", " << s.percent << "%}"; }
} // namespace brixo

namespace {

using brixo::Suggestion;
using brixo::SuggestionIndex;
using brixo::WordList;
using kevra::TextEncoding;

WordList listOf(const std::vector<std::string>& natives)
{
    kevra::WordListContents c{{"DE"}, {}};
    for (const auto& n : natives)
        c.rows.push_back({n, ""});
    return WordList(c);
}

// Every row scored one by one, as the definition says.
std::vector<Suggestion> everyRowScored(const WordList& list, std::string_view text, int minPercent, int exclude,
                                       TextEncoding encoding)
{
    std::vector<Suggestion> out;
    for (int j = 0; j < list.rowCount(); ++j) {
        const int p = brixo::textSimilarity(text, list.native(j), encoding);
        // A row that has nothing in common is left out even when the threshold is 0.
        if (j != exclude && p > 0 && p >= minPercent)
            out.push_back({j, p});
    }
    // The stable sort keeps equal percentages in row order, which is the order the index is
    // expected to give too.
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.percent > b.percent; });
    return out;
}

struct SuggestionCase {
    const char* what;
    std::string text;
    int minPercent;
    // A value of -1 matches no row, so nothing is left out.
    int exclude;
    std::vector<Suggestion> expected;
};

TEST(Suggestions, FindTheMostAlikeNativeStrings)
{
    const WordList list = listOf({
        "Open file",                    // 0
        "&Save as...",                  // 1
        "Save all files",               // 2
        "\xC3\x9C" "ber Stra\xC3\x9F" "e", // 3 Über Straße
        "",                             // 4
        "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1", // 5 Ωμέγα
        "Open file",                    // 6 the same text again
    });
    // Percentages are cut, not rounded: with 7 shared trigrams out of 10 and 9, 200 * 7 / 19 is
    // 73.7 and gives 73.
    const SuggestionCase cases[] = {
        {"letter case", "OPEN FILE", 60, -1, {{0, 100}, {6, 100}}},
        {"accelerator", "Open &file", 60, -1, {{0, 100}, {6, 100}}},
        // "&&" is one "&", which stays: 7 of 10 and 9 trigrams shared
        {"&& is a plain &", "Open &&file", 60, -1, {{0, 73}, {6, 73}}},
        // "open file" and "open files" share 8 of 9 and 10 trigrams: 200 * 8 / 19
        {"one letter more", "Open files", 60, -1, {{0, 84}, {6, 84}}},
        {"at the threshold", "Open files", 84, -1, {{0, 84}, {6, 84}}},
        {"below the threshold", "Open files", 85, -1, {}},
        // swapped words keep fil, ile, ope, pen of nine trigrams each: 200 * 4 / 18
        {"word order, under 60%", "File open", 60, -1, {}},
        {"word order", "File open", 40, -1, {{0, 44}, {6, 44}}},
        {"no match", "Zzyzx", 1, -1, {}},
        {"an empty text", "", 1, -1, {}},
        {"the row itself left out", "Open file", 60, 0, {{6, 100}}},
        {"German letters folded", "\xC3\xBC" "BER STRA\xC3\x9F" "E", 60, -1, {{3, 100}}},
        {"Greek letters folded", "\xCE\xA9\xCE\x9C\xCE\x88\xCE\x93\xCE\x91", 60, -1, {{5, 100}}},
        {"the accelerator of the row", "Save as...", 60, -1, {{1, 100}}},
    };
    SuggestionIndex index;
    EXPECT_FALSE(index.built()); // nothing is done before the first question
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fourth argument limits the number of results, and 0 means no limit. One index serves
        // all cases, so an earlier question must not affect a later one.
        EXPECT_EQ(index.query(list, c.text, c.minPercent, 0, c.exclude), c.expected);
        EXPECT_EQ(everyRowScored(list, c.text, c.minPercent, c.exclude, TextEncoding::Utf8), c.expected);
    }
    // Rows 0 and 6 both score 100, and with room for one the lower row wins.
    EXPECT_EQ(index.query(list, "Open file", 60, 1), (std::vector<Suggestion>{{0, 100}}));
}

TEST(Suggestions, WindowsCodePageTextsAreDecodedBeforeTheyAreCompared)
{
    kevra::WordListContents c{{"DE"}, {{"\xDC" "ber", ""}, {"Gr\xFC\xDF" "e", ""}}};
    const WordList list(c);
    SuggestionIndex index;
    // The fc byte is ü in this code page and folds together with the Ü of row 0. The encoding
    // comes with the question, so the same index must answer differently when asked in UTF-8
    // below.
    EXPECT_EQ(index.query(list, "\xFC" "BER", 60, 0, -1, TextEncoding::Windows1252),
              (std::vector<Suggestion>{{0, 100}}));
    // The same bytes read as UTF-8 are stray bytes, not letters to fold.
    EXPECT_EQ(index.query(list, "\xFC" "BER", 60, 0, -1, TextEncoding::Utf8), (std::vector<Suggestion>{}));
}

TEST(Suggestions, FollowTheListThroughEdits)
{
    WordList list = listOf({"Open file", "Close window", "Print page"});
    SuggestionIndex index;
    // The list is captured by reference, so each question sees the edits made since the last one.
    const auto ask = [&](const char* text) { return index.query(list, text, 60); };
    EXPECT_EQ(ask("open file"), (std::vector<Suggestion>{{0, 100}}));

    list.setNative(0, "Open folder");
    EXPECT_EQ(ask("open file"), (std::vector<Suggestion>{}));
    EXPECT_EQ(ask("OPEN FOLDER"), (std::vector<Suggestion>{{0, 100}}));

    list.setTranslation(1, 0, "Fenster schlie\xC3\x9F" "en"); // only a translation: nothing to re-index
    list.appendRow("Open file");
    EXPECT_EQ(ask("open file"), (std::vector<Suggestion>{{3, 100}}));

    // Removing row 0 moves the appended row from 3 to 2. The index has to give the new number
    // although the text of that row did not change.
    list.deleteRows({0});
    EXPECT_EQ(ask("open file"), (std::vector<Suggestion>{{2, 100}}));
    EXPECT_EQ(ask("open folder"), (std::vector<Suggestion>{}));

    list.sortByColumn(0); // Close window, Open file, Print page
    EXPECT_EQ(ask("print page"), (std::vector<Suggestion>{{2, 100}}));
}

// The index's pruning must never lose a row the definition admits: random
// lists of similar strings, edited between questions, against every row
// scored one by one.
TEST(Suggestions, AgreeWithEveryRowScoredOneByOne)
{
    // The words include pairs that differ only in case, an accelerator or an ending, and also
    // non-Latin and very short ones, so that many rows score close to each other.
    const std::vector<std::string> words = {"open", "Open", "&open", "file", "files", "save", "as", "the",
                                            "selected", "string", "strings", "\xC3\xA4nderung", "\xC3\x84NDERUNG",
                                            "\xD0\xB4\xD0\xB0", "\xE6\x97\xA5\xE6\x9C\xAC", "a", "&&"};
    std::mt19937 random(25);
    // The argument must not be 0, since it is the divisor.
    const auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    const auto text = [&] {
        std::string t;
        for (size_t w = 0, n = 1 + pick(5); w < n; ++w)
            t += (w ? " " : "") + words[pick(words.size())];
        return t;
    };
    for (int round = 0; round < 20; ++round) {
        std::vector<std::string> natives;
        // With at most 40 deletions in a round, 300 rows never run out, so picking a row below
        // always has one to pick.
        for (int j = 0; j < 300; ++j)
            natives.push_back(text());
        WordList list = listOf(natives);
        SuggestionIndex index;
        for (int q = 0; q < 40; ++q) {
            // Three of the six values change the list. The others ask again without an edit, so
            // the index is tested both after a change and with none.
            switch (pick(6)) {
            case 0: list.setNative(static_cast<int>(pick(list.rowCount())), text()); break;
            case 1: list.appendRow(text()); break;
            case 2: list.deleteRows({static_cast<int>(pick(list.rowCount()))}); break;
            default: break;
            }
            const std::string asked = text();
            // The range is 0 to 100 with both ends included, so the lowest threshold and exact
            // matches only are both asked.
            const int minPercent = static_cast<int>(pick(101));
            const int exclude = static_cast<int>(pick(list.rowCount()));
            ASSERT_EQ(index.query(list, asked, minPercent, 0, exclude),
                      everyRowScored(list, asked, minPercent, exclude, TextEncoding::Utf8))
                << asked << " at " << minPercent << "%";
        }
    }
}

TEST(Suggestions, TheLimitKeepsTheBest)
{
    const WordList list = listOf({"Open files", "Open file", "Open the file", "open FILE"});
    SuggestionIndex index;
    // "Open files" comes first in the list but scores 84, so the limit must be applied after
    // sorting and not to the first rows found.
    EXPECT_EQ(index.query(list, "open file", 60, 2), (std::vector<Suggestion>{{1, 100}, {3, 100}}));
}

TEST(Pretranslation, FillsEmptyCellsFromTheMostAlikeTranslatedRow)
{
    const kevra::WordListContents contents{
        {"DE", "FR"},
        {
            {"Open file", "Datei \xC3\xB6" "ffnen", ""},
            {"Open File", "", ""},        // DE from row 0; no row has FR
            {"&Open file...", "", ""},    // 76% like rows 0 and 1
            {"Save", "", "Enregistrer"},  // DE from row 4
            {"save", "Speichern", ""},    // FR from row 3
            {"", "", ""},                 // no native string: nothing
            {"", "Leer", "Vide"},
        }};
    using brixo::PretranslationFill;
    struct Case {
        int minPercent;
        std::vector<int> languages;
        std::vector<PretranslationFill> fills;
        // This has an entry for each language of the list, not just for those asked for: with only
        // FR asked, it is 0 for DE and 1 for FR.
        std::vector<int> perLanguage;
    };
    // A fill names the row, the language, the source row and the percentage. Row 2 is 76% like its
    // source, so it is filled at a threshold of 70 and not at 90.
    const Case cases[] = {
        {90, {0, 1}, {{1, 0, 0, 100}, {3, 0, 4, 100}, {4, 1, 3, 100}}, {2, 1}},
        {70, {0, 1}, {{1, 0, 0, 100}, {2, 0, 0, 76}, {3, 0, 4, 100}, {4, 1, 3, 100}}, {3, 1}},
        {90, {1}, {{4, 1, 3, 100}}, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minPercent);
        // Applying a plan changes the list, so each case starts from a new one.
        WordList list(contents);
        SuggestionIndex index;
        const auto plan = brixo::planPretranslation(list, index, {0, 1, 2, 3, 4, 5, 6}, c.languages, c.minPercent,
                                                    TextEncoding::Utf8);
        EXPECT_EQ(plan.fills, c.fills);
        EXPECT_EQ(plan.filledPerLanguage, c.perLanguage);
        brixo::applyPretranslation(list, plan);
        for (const auto& f : c.fills)
            EXPECT_EQ(list.translation(f.row, f.language), list.translation(f.sourceRow, f.language));
        // The rows most like row 0 have no FR text to give, so the cell stays empty.
        EXPECT_EQ(list.translation(0, 1), "");
        // Row 6 also has an empty native string and does have a translation, but empty strings
        // never match, so nothing is taken from it.
        EXPECT_EQ(list.translation(5, 0), "");
    }
}

TEST(Pretranslation, OnlyTheGivenRowsAreFilled)
{
    WordList list(kevra::WordListContents{{"DE"}, {{"Yes", "Ja"}, {"YES", ""}, {"yes", ""}}});
    SuggestionIndex index;
    // Row 1 is just as alike and just as empty, but only row 2 is passed in. Its text comes from
    // row 0, the one row with a translation.
    const auto plan = brixo::planPretranslation(list, index, {2}, {0}, 90, TextEncoding::Utf8);
    brixo::applyPretranslation(list, plan);
    EXPECT_EQ(list.translation(1, 0), "");
    EXPECT_EQ(list.translation(2, 0), "Ja");
}

TEST(PretranslatedCells, AMarkStaysWithItsCellUntilTheCellIsConfirmed)
{
    WordList list(kevra::WordListContents{{"DE", "FR"}, {{"Yes", "Ja", "Oui"}}});
    const brixo::ReviewMark mark{brixo::ReviewReason::Pretranslated, "yes", 95};
    list.setReviewMark(0, 0, mark);
    list.setReviewMark(0, 1, mark);
    // This holds the row as it is now. Later changes give the list other rows, so the marks seen
    // through this pointer stay.
    const brixo::RowPtr before = list.rowPtr(0);

    list.setTranslation(0, 0, "Jawohl"); // an edit alone keeps both marks
    // Setting a translation does not confirm it; that takes this separate call, and it touches
    // only the rows and languages it is given.
    brixo::confirmCells(list, {0}, {0}); // the editor's edit confirms DE
    EXPECT_EQ(list.reviewMark(0, 0), nullptr);
    EXPECT_NE(list.reviewMark(0, 1), nullptr);
    ASSERT_NE(before->notes(), nullptr); // an undo to `before` shows both again
    EXPECT_NE(before->notes()->review(list.slotOfLanguage(0)), nullptr);

    EXPECT_EQ(brixo::confirmCells(list, {0}, {1}), 1); // confirmed
    EXPECT_EQ(list.reviewMark(0, 1), nullptr);
}

TEST(PretranslatedCells, PretranslationMarksWhatItFilledWithItsSource)
{
    WordList list(kevra::WordListContents{{"DE"}, {{"Open file", "Datei öffnen"}, {"Open file...", ""}}});
    SuggestionIndex index;
    const auto plan = brixo::planPretranslation(list, index, {1}, {0}, 60, TextEncoding::Utf8);
    // The test ends here if the plan is empty, because fills[0] is read further down.
    ASSERT_EQ(plan.fills.size(), 1u);
    brixo::applyPretranslation(list, plan);
    ASSERT_NE(list.reviewMark(1, 0), nullptr);
    // The mark records the native string of the source row and the percentage from the plan, so a
    // translator can see what the text was taken from.
    EXPECT_EQ(*list.reviewMark(1, 0),
              (brixo::ReviewMark{brixo::ReviewReason::Pretranslated, "Open file", plan.fills[0].percent}));
    // The row that served as the source is not marked; only the filled cell needs a look.
    EXPECT_EQ(list.reviewMark(0, 0), nullptr);
    const auto counts = brixo::reviewCounts(list);
    EXPECT_EQ(counts[0], (brixo::ReviewCounts{1, 1, 0}));
}

} // namespace
