// Where a foreign file's languages go in a list: by name, by tag, by the
// language alone when only one of the list's has it; the rest added.

#include "editor/document/formats/language_match.h"

#include "kevra/core/io_error.h"

#include <gtest/gtest.h>

namespace {

using namespace brixo::formats;

TEST(LanguageMatch, AFilesLanguageFindsTheListsByNameThenTagThenLanguage)
{
    const std::vector<std::string> list{"Deutsch", "BRAZILIAN PORTUGUESE", "KLINGONISH", "xx", "FRENCH", "CANADIAN FRENCH"};
    const struct {
        FileLanguage file;
        int found;
    } cases[] = {
        {{"Deutsch", ""}, 0},
        {{"deutsch", ""}, 0},         // a-z without case
        {{"", "de"}, 0},              // the tag of the list's name
        {{"GERMAN", ""}, 0},          // a name has the tag of its name too
        {{"", "de_DE"}, 0},           // the language alone: only one of the list's is German
        {{"", "de-DE"}, 0},
        {{"", "de_DE.UTF-8"}, 0},
        {{"", "pt_BR"}, 1},
        {{"", "pt"}, 1},
        {{"", "pt-PT"}, 1},
        {{"KLINGONISH", ""}, 2},
        {{"", "xx"}, 3},              // a tag no one knows, given as the list's name
        {{"", "fr"}, 4},
        {{"", "fr-CA"}, 5},
        {{"", "fr-BE"}, -1},          // two of the list's are French
        {{"", "es"}, -1},
        {{"SPANISH", ""}, -1},
        {{"KLINGON", ""}, -1},
        {{"Deutsch", "fr"}, 0},       // the name first
        {{"KLINGON", "de"}, 0},       // then the tag
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchLanguage(c.file, list), c.found) << c.file.name << " / " << c.file.tag;
}

TEST(LanguageMatch, WhatAFileGivesIsATagWhenWrittenAsOne)
{
    EXPECT_EQ(tagOrName("de_DE"), (FileLanguage{"", "de_DE"}));
    EXPECT_EQ(tagOrName("sr@latin"), (FileLanguage{"", "sr@latin"}));
    EXPECT_EQ(tagOrName("xx"), (FileLanguage{"", "xx"}));
    EXPECT_EQ(tagOrName("GERMAN"), (FileLanguage{"GERMAN", ""})); // an older export wrote the list's name
    EXPECT_EQ(tagOrName(""), (FileLanguage{}));
}

TEST(LanguageMatch, UnmatchedLanguagesAreAddedOnceUnderTheNameOfTheirTag)
{
    const std::vector<std::string> list{"GERMAN", "KLINGONISH"};
    const auto places = placeLanguages({{"", "de_DE"}, {"", "pt_BR"}, {"", "sr@latin"}, {"", "qq-QQ"}, {"Elvish", "en"},
                                        {"", "pt-BR"}, {"klingonish", ""}, {"", "fr-CA"}, {"", "fr"}},
                                       list, std::nullopt);
    EXPECT_EQ(places.columns, (std::vector<size_t>{0, 2, 3, 4, 5, 2, 1, 6, 6}));
    EXPECT_EQ(places.added, (std::vector<std::string>{"PORTUGUESE (BRAZIL)", "sr@latin", "qq-QQ", "Elvish", "FRENCH (CANADA)"}));
    EXPECT_EQ(places.told, (std::vector<std::string>{"pt_BR as PORTUGUESE (BRAZIL)", "sr@latin", "qq-QQ", "Elvish",
                                                     "fr-CA as FRENCH (CANADA)"}));
}

TEST(LanguageMatch, AFileWithoutALanguageGoesIntoTheListsOnlyOneOrNeedsOneChosen)
{
    EXPECT_EQ(placeLanguages({{}}, {"GERMAN"}, std::nullopt).columns, std::vector<size_t>{0});
    for (const std::vector<std::string>& list : {std::vector<std::string>{}, {"GERMAN", "FRENCH"}}) {
        try {
            placeLanguages({{}}, list, std::nullopt);
            ADD_FAILURE() << list.size();
        } catch (const kevra::IoError& e) {
            EXPECT_STREQ(e.what(), "the file names no language (no Language:, X-Language: or target-language): "
                                   "give --language NAME");
        }
    }
    // The chosen one stands for what the file says, found as a file's would be, or added as given.
    const std::vector<std::string> list{"GERMAN", "FRENCH"};
    EXPECT_EQ(placeLanguages({{}}, list, "french").columns, std::vector<size_t>{1});
    EXPECT_EQ(placeLanguages({{"", "de"}}, list, "fr_FR").columns, std::vector<size_t>{1});
    EXPECT_EQ(placeLanguages({{"", "de"}, {"", "de"}}, list, "fr").columns, (std::vector<size_t>{1, 1}));
    const auto added = placeLanguages({{"", "de"}}, list, "Deutsch (Schweiz)");
    EXPECT_EQ(added.columns, std::vector<size_t>{2});
    EXPECT_EQ(added.added, std::vector<std::string>{"Deutsch (Schweiz)"});
    EXPECT_THROW(placeLanguages({{"", "de"}, {"", "fr"}}, list, "GERMAN"), kevra::IoError);
}

} // namespace
