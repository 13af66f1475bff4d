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

TEST(LanguageCode, APoHeaderNamesTheListsLanguageOfItsCode)
{
    const std::vector<std::string> list{"Deutsch", "BRAZILIAN PORTUGUESE", "KLINGONISH"};
    EXPECT_EQ(poLanguageName("de", list), "Deutsch");
    EXPECT_EQ(poLanguageName("pt_BR", list), "BRAZILIAN PORTUGUESE");
    EXPECT_EQ(poLanguageName("fr", list), "FRENCH");
    // A name (as older exports wrote) or a value Qt does not know stays.
    EXPECT_EQ(poLanguageName("KLINGONISH", list), "KLINGONISH");
    EXPECT_EQ(poLanguageName("GERMAN", list), "GERMAN");
    EXPECT_EQ(poLanguageName("sr@latin", list), "sr@latin");
}

} // namespace
