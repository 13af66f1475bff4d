/*
 * Tests mergeStates, which brings the languages, strings and translations of a state B into a
 * state A and returns the result as a new state. Hand-written cases fix the rules for duplicates,
 * empty texts and exact comparison. Generated states are then merged a second time by
 * referenceMerge on plain tables, and both results are turned into WordListContents by the
 * contents overloads to be compared. Some generated states first pass through edited, which keeps
 * their visible texts but changes how the rows are laid out inside.
 */
#include "editor/document/merge.h"

#include <gtest/gtest.h>

#include <random>

using namespace brixo;
using Cells = std::vector<std::vector<std::string>>;

namespace {

// Each row holds the native string first, then one translation per language in the order of
// `languages`.
TState state(std::vector<std::string> languages, Cells rows)
{
    return WordList(kevra::WordListContents{std::move(languages), std::move(rows)}).saveState();
}

kevra::WordListContents contents(const TState& s)
{
    WordList w;
    w.restoreState(s);
    return w.toContents();
}

// The same texts as `s` in rows laid out as editing leaves them: a deleted
// language's slot, still full, before the live ones, and a slot past them
// that once held a language that is gone as well.
TState edited(const TState& s)
{
    const auto plain = contents(s);
    kevra::WordListContents c{{"first"}, {}};
    c.languages.insert(c.languages.end(), plain.languages.begin(), plain.languages.end());
    for (auto row : plain.rows) {
        // Position 0 is the native string, so the stale text lands in the column of "first".
        // {"Yes", "Oui"} becomes {"Yes", "stale", "Oui"}, and deleting "first" makes the list read
        // as before.
        row.insert(row.begin() + 1, "stale");
        c.rows.push_back(row);
    }
    WordList w(c);
    w.deleteLanguage(0);
    w.addLanguage("gone");
    // Languages count from 0 here, without the native string, so the last one is languageCount() -
    // 1. A merge that read leftover slots would bring "stale" into its result.
    for (int j = 0; j < w.rowCount(); ++j)
        w.setTranslation(j, w.languageCount() - 1, "stale");
    w.deleteLanguage(w.languageCount() - 1);
    return w.saveState();
}

// The merge written the slow, obvious way: a language-major table, linear
// walks, and the four nested loops whose last match wins.
struct PlainState {
    // Table[i] belongs to Languages[i - 1]. Table has LanguageCount + 1 lists of StringCount texts
    // each, and referenceMerge has to keep these sizes in step whenever it adds something.
    std::vector<std::string> Languages;
    std::vector<std::vector<std::string>> Table; // row 0 native, row i language i
    int StringCount = 0;
    int LanguageCount = 0;
};

PlainState plain(const TState& s)
{
    PlainState p;
    p.Languages = s.Languages;
    p.StringCount = s.StringCount;
    p.LanguageCount = s.LanguageCount;
    p.Table.assign(static_cast<size_t>(s.LanguageCount) + 1, {});
    // Copying through cell takes the texts by language number, so the slots that editing left
    // behind do not reach the plain table.
    for (int i = 0; i <= s.LanguageCount; ++i)
        for (int k = 0; k < s.StringCount; ++k)
            p.Table[i].emplace_back(s.cell(i, k));
    return p;
}

// Turns the table round again, from one list per language to one row per string.
kevra::WordListContents contents(const PlainState& p)
{
    kevra::WordListContents c{p.Languages, {}};
    for (int k = 0; k < p.StringCount; ++k) {
        std::vector<std::string> row;
        for (int i = 0; i <= p.LanguageCount; ++i)
            row.push_back(p.Table[i][k]);
        c.rows.push_back(row);
    }
    return c;
}

bool stateHasLanguage(const PlainState& s, const std::string& name)
{
    for (int i = 0; i < s.LanguageCount; ++i)
        if (s.Languages[i] == name)
            return true;
    return false;
}

bool stateHasString(const PlainState& s, const std::string& text)
{
    for (int k = 0; k < s.StringCount; ++k)
        if (s.Table[0][k] == text)
            return true;
    return false;
}

// A is a copy and serves as the result. Languages are added first, then strings, then translations
// are copied; the last step relies on each name and string of B having a place in A by then.
PlainState referenceMerge(PlainState A, const PlainState& B)
{
    for (int j = 0; j < B.LanguageCount; ++j)
        if (!stateHasLanguage(A, B.Languages[j])) {
            A.LanguageCount++;
            A.Languages.push_back(B.Languages[j]);
            // The new column gets an empty text for each string A has so far; strings added below
            // extend it with the others.
            A.Table.emplace_back(A.StringCount, "");
        }
    // The search covers strings just added, so one that B holds twice gets a single row, at the
    // place of its first copy.
    for (int l = 0; l < B.StringCount; ++l)
        if (!stateHasString(A, B.Table[0][l])) {
            A.StringCount++;
            A.Table[0].push_back(B.Table[0][l]);
            for (int i = 1; i <= A.LanguageCount; ++i)
                A.Table[i].push_back("");
        }
    // Later writes replace earlier ones, in the order of B's languages and then of its strings.
    // With B's languages FR, FR and the texts "b", "c" for "Yes", the cell ends as "c". An empty
    // text in B overwrites as well, while a cell without a match keeps what A had.
    if (A.LanguageCount > 0 && B.StringCount > 0)
        for (int i = 1; i <= A.LanguageCount; ++i)
            for (int j = 1; j <= B.LanguageCount; ++j)
                if (B.Languages[j - 1] == A.Languages[i - 1])
                    for (int k = 0; k < A.StringCount; ++k)
                        for (int l = 0; l < B.StringCount; ++l)
                            if (B.Table[0][l] == A.Table[0][k])
                                A.Table[i][k] = B.Table[j][l];
    return A;
}

} // namespace

TEST(Merge, WorkedExample)
{
    const auto A = state({"GERMAN", "FRENCH"}, {{"Yes", "Ja", "Oui"}, {"No", "Nein", ""}});
    // FRENCH is the first language here but the second in A, and the strings come in another
    // order, so matching by position would fail. B's empty French text for "Yes" replaces "Oui".
    const auto B = state({"FRENCH", "SPANISH"},
                         {{"No", "Non", "No"}, {"Cancel", "Annuler", "Cancelar"}, {"Yes", "", "Si"}});
    const auto R = mergeStates(A, B);
    EXPECT_EQ(contents(R), (kevra::WordListContents{{"GERMAN", "FRENCH", "SPANISH"},
                                                    {{"Yes", "Ja", "", "Si"},
                                                     {"No", "Nein", "Non", "No"},
                                                     {"Cancel", "", "Annuler", "Cancelar"}}}));
    EXPECT_EQ(R.StringCount, 3);
    EXPECT_EQ(R.LanguageCount, 3);
    EXPECT_EQ(contents(A).rows[0][2], "Oui") << "A itself is only read";
}

// `a` is the state merged into and `b` the one brought in; swapping them changes the order of
// languages and strings and which translations win.
struct MergeCase {
    const char* name;
    kevra::WordListContents a, b, expected;
};
// Keeps failure output to the case's name in place of its three lists.
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class MergeEdges : public testing::TestWithParam<MergeCase> {};

TEST_P(MergeEdges, GivesTheExpectedList)
{
    const auto& c = GetParam();
    const auto R = mergeStates(state(c.a.languages, c.a.rows), state(c.b.languages, c.b.rows));
    EXPECT_EQ(contents(R), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeEdges,
    testing::Values(
        MergeCase{"BWithoutLanguagesOnlyAddsStrings",
                  {{"DE"}, {{"Yes", "Ja"}}},
                  {{}, {{"Yes"}, {"No"}}},
                  {{"DE"}, {{"Yes", "Ja"}, {"No", ""}}}},
        MergeCase{"BWithoutStringsOnlyAddsEmptyLanguages",
                  {{"DE"}, {{"Yes", "Ja"}}},
                  {{"DE", "FR"}, {}},
                  {{"DE", "FR"}, {{"Yes", "Ja", ""}}}},
        MergeCase{"LanguageNamesCompareExactly",
                  {{"FRENCH"}, {{"Yes", "Oui"}}},
                  {{"French"}, {{"Yes", "Ouais"}}},
                  {{"FRENCH", "French"}, {{"Yes", "Oui", "Ouais"}}}},
        MergeCase{"NativeStringsCompareExactly",
                  {{"FR"}, {{"Yes", "Oui"}}},
                  {{"FR"}, {{"YES", "OUI"}}},
                  {{"FR"}, {{"Yes", "Oui"}, {"YES", "OUI"}}}},
        MergeCase{"LastDuplicateStringInBDecides",
                  {{"FRENCH"}, {}},
                  {{"FRENCH"}, {{"Yes", "Oui"}, {"Yes", "Si"}}},
                  {{"FRENCH"}, {{"Yes", "Si"}}}},
        MergeCase{"LastDuplicateLanguageInBDecides",
                  {{"FR"}, {{"Yes", "a"}}},
                  {{"FR", "FR"}, {{"Yes", "b", "c"}}},
                  {{"FR"}, {{"Yes", "c"}}}},
        MergeCase{"EveryDuplicateStringInAReceivesB",
                  {{"FR", "DE"}, {{"Yes", "1", "x"}, {"No", "2", "y"}, {"Yes", "3", "z"}}},
                  {{"FR"}, {{"Yes", "Oui"}}},
                  {{"FR", "DE"}, {{"Yes", "Oui", "x"}, {"No", "2", "y"}, {"Yes", "Oui", "z"}}}},
        MergeCase{"EmptyTranslationInBReplacesAFilledOne",
                  {{"FR"}, {{"Yes", "Oui"}}},
                  {{"FR"}, {{"Yes", ""}}},
                  {{"FR"}, {{"Yes", ""}}}},
        MergeCase{"EmptyNativeStringIsAStringLikeAnyOther",
                  {{"FR"}, {{"", "a"}}},
                  {{"FR"}, {{"", "b"}, {"", "c"}}},
                  {{"FR"}, {{"", "c"}}}},
        MergeCase{"AWithoutLanguagesTakesBsLanguagesAndTranslations",
                  {{}, {{"Yes"}}},
                  {{"FR"}, {{"Yes", "Oui"}, {"No", "Non"}}},
                  {{"FR"}, {{"Yes", "Oui"}, {"No", "Non"}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Merge, IntoItselfGivesDuplicateStringsTheTranslationsOfTheirLastCopy)
{
    // Merging a list with itself can change it: both "Yes" rows take "3" and "z" from the last
    // copy, and "1" and "x" are lost.
    const auto A = state({"FR", "DE"}, {{"Yes", "1", "x"}, {"No", "2", ""}, {"Yes", "3", "z"}});
    EXPECT_EQ(contents(mergeStates(A, A)),
              (kevra::WordListContents{{"FR", "DE"}, {{"Yes", "3", "z"}, {"No", "2", ""}, {"Yes", "3", "z"}}}));
}

TEST(Merge, RowsThatBDoesNotTouchStayShared)
{
    const auto A = state({"FR"}, {{"Yes", "Oui"}, {"No", "Non"}});
    const auto B = state({"FR"}, {{"No", "Pas"}});
    const auto R = mergeStates(A, B);
    // Row 0 has no match in B and stays the same. Row 1 takes "Pas" in the result while A still
    // reads "Non", so a merge must not write into a row that A still uses.
    EXPECT_EQ(R.Rows[0], A.Rows[0]);
    EXPECT_NE(R.Rows[1], A.Rows[1]);
    EXPECT_EQ(A.cell(1, 1), "Non");
}

TEST(Merge, MatchesThePlainAlgorithmOnGeneratedLists)
{
    std::mt19937 rng(20261217);
    // Names and texts that differ just in case or a trailing space catch a comparison that is not
    // exact.
    const std::vector<std::string> names{"FR", "fr", "DE", "ES", "Fr", "IT"};
    const std::vector<std::string> texts{"Yes", "yes", "YES", "No", "", "Cancel", "No ", "\xE4"};
    // The empty text is listed twice so that it makes up about a third of the picks, which
    // exercises empty translations on both sides.
    const std::vector<std::string> words{"", "", "a", "b", "c", "Oui"};
    auto pick = [&](const std::vector<std::string>& from) { return from[rng() % from.size()]; };
    auto generate = [&] {
        std::vector<std::string> languages;
        const int n = static_cast<int>(rng() % 4);
        for (int i = 0; i < n; ++i)
            languages.push_back(pick(names)); // repeats are allowed, as in a file
        Cells rows;
        // Zero languages and zero rows can both come up. Each row gets n translations, matching
        // the number of languages.
        const int m = static_cast<int>(rng() % 7);
        for (int k = 0; k < m; ++k) {
            std::vector<std::string> row{pick(texts)};
            for (int i = 0; i < n; ++i)
                row.push_back(pick(words));
            rows.push_back(row);
        }
        return state(languages, rows);
    };
    for (int round = 0; round < 3000; ++round) {
        const auto A = rng() % 2 ? generate() : edited(generate());
        // About one round in eight merges a state with itself; the others split evenly between
        // plain and edited states.
        const auto B = rng() % 8 == 0 ? A : rng() % 2 ? generate() : edited(generate());
        const auto fast = mergeStates(A, B);
        const auto slow = referenceMerge(plain(A), plain(B));
        ASSERT_EQ(contents(fast), contents(slow)) << "round " << round;
        // The counts are stored in the state beside the rows, so they are compared directly as
        // well as through the contents.
        ASSERT_EQ(fast.StringCount, slow.StringCount);
        ASSERT_EQ(fast.LanguageCount, slow.LanguageCount);
    }
}
