/*
 * Checks the rules that turn typed text into a language name, tell whether a name or a native
 * string is already there, and store one edited translation into several languages. Each test
 * builds a small list in memory with makeList and questions the rule functions about it, so no
 * file is read. Only the last test changes its list, and it compares the whole table afterwards.
 */
#include "editor/document/document_rules.h"

#include <gtest/gtest.h>


using namespace brixo;

namespace {

WordList makeList(std::vector<std::string> languages, std::vector<std::vector<std::string>> rows)
{
    return WordList(kevra::WordListContents{std::move(languages), std::move(rows)});
}

} // namespace

TEST(LanguageName, OnlyAtoZAreUpperCased)
{
    EXPECT_EQ(languageNameFromInput("nl-be"), "NL-BE");
    // The literal is split after \xE7 because a hex escape takes in every hex digit that follows,
    // and the a of ais is one.
    EXPECT_EQ(languageNameFromInput("fran\xE7" "ais 2"), "FRAN\xE7" "AIS 2");
    // { comes right after z in ASCII, so a range one character too wide would change it.
    EXPECT_EQ(languageNameFromInput("\xE4z{"), "\xE4Z{");
}

TEST(LanguageName, TakenIsExactAndCanLeaveOneLanguageOut)
{
    const auto w = makeList({"German", "FRENCH", "GERMAN"}, {});
    // Typed german: stored GERMAN, which exists.
    EXPECT_TRUE(languageNameTaken(w, languageNameFromInput("german")));
    // A mixed-case name read from a file does not block its upper-cased form.
    const auto mixed = makeList({"German"}, {});
    EXPECT_FALSE(languageNameTaken(mixed, languageNameFromInput("German")));
    // Rename of FRENCH to german: GERMAN is another language's name.
    EXPECT_TRUE(languageNameTaken(w, "GERMAN", 1));
    // Rename of GERMAN to german: only the selected one bears it.
    EXPECT_FALSE(languageNameTaken(w, "GERMAN", 2));
    EXPECT_FALSE(languageNameTaken(makeList({}, {}), "X"));
}

TEST(NewString, DuplicateTestFoldsOnlyAtoZ)
{
    const auto w = makeList({"DE"}, {{"OPEN", ""}, {"\xC4nderung", ""}, {"Line\r\nTwo", ""}});
    EXPECT_TRUE(nativeStringExistsIgnoringCaseAz(w, "Open"));
    EXPECT_TRUE(nativeStringExistsIgnoringCaseAz(w, "line\r\ntwo"));
    // C4 and E4 are the two cases of one letter in Latin-1, yet they count as different.
    EXPECT_FALSE(nativeStringExistsIgnoringCaseAz(w, "\xE4nderung")) << "letters outside a-z keep their case";
    EXPECT_FALSE(nativeStringExistsIgnoringCaseAz(w, "OPEN "));
    EXPECT_FALSE(nativeStringExistsIgnoringCaseAz(w, ""));
}

TEST(Translate, DialogShowsTheLastTickedLanguageAndOkStoresIntoAll)
{
    auto w = makeList({"GERMAN", "ITALIAN", "FRENCH"}, {{"Yes", "Ja", "Si", ""}, {"No", "Nein", "", ""}});
    // These are language indices from 0; language 2 is cell 3 of a row, because cell 0 holds the
    // native string.
    const std::vector<int> ticked{0, 2};
    EXPECT_EQ(translationToEdit(w, 0, ticked), "") << "FRENCH is the last ticked and empty";
    EXPECT_EQ(translationToEdit(w, 0, {0, 1}), "Si");
    EXPECT_EQ(translationToEdit(w, 0, {}), "");

    translateRow(w, 0, ticked, "Oui");
    EXPECT_EQ(w.toContents().rows,
              (std::vector<std::vector<std::string>>{{"Yes", "Oui", "Si", "Oui"}, {"No", "Nein", "", ""}}));
}
