// Language names of word lists and the codes of PO headers, by Qt's names.

#include "editor/document/formats/language_code.h"

#include <gtest/gtest.h>

namespace {

using namespace brixo::formats;

TEST(LanguageCode, OfListNames)
{
    const struct {
        std::string name, code;
    } cases[] = {
        {"GERMAN", "de"},
        {"french", "fr"},
        {"  Spanish ", "es"},
        {"PORTUGUESE (BRAZIL)", "pt_BR"},
        {"BRAZILIAN PORTUGUESE", "pt_BR"},
        {"CANADIAN FRENCH", "fr_CA"},
        {"AUSTRALIAN ENGLISH", "en_AU"}, // not Austria, whose name starts alike
        {"AUSTRIAN GERMAN", "de_AT"},
        {"BRITISH ENGLISH", "en_GB"},    // Qt's own name of en_GB
        {"SWISS GERMAN", "gsw"},         // a language of its own in Qt
        {"NORWEGIAN BOKMAL", "nb"},
        {"Deutsch", "de"},
        {"FRANÇAIS", "fr"},
        {"РУССКИЙ", "ru"},
        {"日本語", "ja"},
        {"DE", "de"},
        {"pt-br", "pt_BR"},
        {"KLINGONISH", ""},
        {"PORTUGUES-BRASIL", ""},
        {"BRAZILIAN KLINGONISH", ""},
        {"", ""},
        {"\xFF", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(languageCode(c.name), c.code) << c.name;
}

TEST(LanguageCode, NamesOfCodesComeBackToTheCodes)
{
    const struct {
        std::string code, name;
    } cases[] = {
        {"de", "GERMAN"},
        {"fr", "FRENCH"},
        {"pt_BR", "PORTUGUESE (BRAZIL)"},
        {"pt-BR", "PORTUGUESE (BRAZIL)"},
        {"zh_TW", "CHINESE (TAIWAN)"},
        {"nb", "NORWEGIAN BOKMAL"},
        {"xx", ""},
        {"GERMAN", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(languageNameOfCode(c.code), c.name) << c.code;
        if (!c.name.empty())
            EXPECT_EQ(languageCode(c.name), languageCode(c.code)) << c.code;
    }
}

// One tag per language, from a list's name or from what a file gives: BCP
// 47's spelling whatever the file's (gettext's de_DE.UTF-8, sr@latin).
TEST(LanguageCode, TagsOfNamesAndOfWhatFilesGive)
{
    const struct {
        std::string text, tag;
    } cases[] = {
        {"GERMAN", "de"},
        {"Deutsch", "de"},
        {"BRAZILIAN PORTUGUESE", "pt-BR"},
        {"PORTUGUESE (BRAZIL)", "pt-BR"},
        {"CHINESE (TAIWAN)", "zh-TW"},
        {"de", "de"},
        {"DE", "de"},
        {"de_DE", "de-DE"},
        {"de-de", "de-DE"},
        {"de_DE.UTF-8", "de-DE"},
        {"de_DE@euro", "de-DE"},
        {"sr@latin", "sr-Latn"},
        {"sr_RS@latin", "sr-Latn-RS"},
        {"ca@valencia", "ca-valencia"},
        {"zh-hant-tw", "zh-Hant-TW"}, // a script Qt has no locale name for: the tag as BCP 47 spells it
        {"es-419", "es-419"},
        {"gsw", "gsw"},
        {"xx", ""},                   // written as a tag, but of no language Qt knows
        {"xx-DE", ""},
        {"KLINGONISH", ""},
        {"de-", ""},
        {"de@valencia-x", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(languageTag(c.text), c.tag) << c.text;
}

TEST(LanguageCode, WhatIsWrittenAsATag)
{
    for (const std::string tag : {"de", "xx", "DE", "de_DE", "de-AT-1996", "sr@latin", "de_DE.UTF-8", "zh-Hant-TW", "gsw"})
        EXPECT_TRUE(looksLikeLanguageTag(tag)) << tag;
    for (const std::string name : {"", "GERMAN", "d", "de DE", "de--DE", "de-", "1de", "de_DE@x.y", "PORTUGUESE (BRAZIL)",
                                   "de-abcdefghi", "Français"})
        EXPECT_FALSE(looksLikeLanguageTag(name)) << name;
}

} // namespace
