// End-to-end tests of "brixo-lng check" and "brixo-lng stats".

#include "kevra/core/wordlist_file.h"
#include "support/run_tool.h"

#include <gtest/gtest.h>

namespace {

ToolResult run(const std::vector<std::string>& args, const TempDir& dir)
{
    return runTool(BRIXO_LNG_EXE, args, dir);
}

// `check` run on `list` written to a file, with `args` after the file's
// name and `more` after them; `expected` gets the file's path for each "@".
ToolResult runCheck(const TempDir& dir, const kevra::WordListContents& list, std::vector<std::string> args,
                    const std::vector<std::string>& more, std::string& expected)
{
    const auto file = dir.file("l.lng");
    kevra::writeWordList(file, list);
    // The final order is command, file, args, more: with args "--no-identical" and more
    // "--spelling" the tool gets "check FILE --no-identical --spelling".
    args.insert(args.begin(), {"check", file});
    args.insert(args.end(), more.begin(), more.end());
    for (size_t at; (at = expected.find('@')) != std::string::npos;)
        expected.replace(at, 1, file);
    return run(args, dir);
}

// One problem of each kind, in DE; FR is clean but for one untranslated row.
const kevra::WordListContents kList{
    {"DE", "FR"},
    {{"&Open", "\xC3\x96" "ffnen", "&Ouvrir"},
     {"Save %s", "Speichern", "Enregistrer %s"},
     {"Name:", "Name", "Nom :"},
     {" Yes", "Ja", " Oui"},
     {"Line\r\nTwo", "Zeile", "Ligne\nDeux"},
     {"Cancel", "Cancel", ""},
     {"", "", ""}}};

struct CheckCase {
    std::string name;
    std::vector<std::string> options;
    std::string expected; // "@" stands for the file's path
    // 0 when nothing is reported, 1 when at least one problem is printed, 2 for bad usage.
    int code;
};

class Check : public testing::TestWithParam<CheckCase> {};

TEST_P(Check, PrintsOneLinePerProblemAndFailsWhenThereIsOne)
{
    TempDir dir;
    // A copy, because the parameter is const and runCheck replaces each "@" in place.
    std::string expected = GetParam().expected;
    const auto r = runCheck(dir, kList, {}, GetParam().options, expected);
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.code, GetParam().code) << r.err;
}

// A text line reads file:row:language: kind: native -> translation, with rows counted from 1. In
// row 1 "&Open" marks an accelerator and the DE text has none, so it is reported. FR row 5 is not,
// although it breaks with LF where the native text has CR LF: both come to two lines. Row 7, empty
// throughout, gives neither "empty" nor "identical". An unknown language or kind stops with code 2
// and prints nothing on standard output.
INSTANTIATE_TEST_SUITE_P(
    Cases, Check,
    testing::Values(
        CheckCase{"Everything", {},
                  "@:1:DE: accelerator: &Open -> \xC3\x96" "ffnen\n"
                  "@:2:DE: placeholders: Save %s -> Speichern\n"
                  "@:3:DE: ending-punctuation: Name: -> Name\n"
                  "@:4:DE: surrounding-blanks:  Yes -> Ja\n"
                  "@:5:DE: line-count: Line\\r\\nTwo -> Zeile\n"
                  "@:6:DE: identical: Cancel -> Cancel\n"
                  "@:6:FR: empty: Cancel -> \n",
                  1},
        CheckCase{"KindsTurnedOff",
                  {"--no-accelerator", "--no-placeholders", "--no-ending-punctuation", "--no-surrounding-blanks",
                   "--no-line-count", "--no-identical"},
                  "@:6:FR: empty: Cancel -> \n", 1},
        CheckCase{"OneLanguageByNameInAnyCase", {"--language", "fr", "--no-empty"}, "", 0},
        CheckCase{"Json",
                  {"--language", "FR", "--format", "json"},
                  "{\"file\": \"@\", \"problems\": [\n"
                  "  {\"row\": 6, \"language\": \"FR\", \"kind\": \"empty\", \"detail\": \"not translated\", "
                  "\"native\": \"Cancel\", \"translation\": \"\"}\n]}\n",
                  1},
        CheckCase{"JsonWithoutProblems", {"--language", "FR", "--no-empty", "--format", "json"},
                  "{\"file\": \"@\", \"problems\": []}\n", 0},
        CheckCase{"UnknownLanguageIsBadUsage", {"--language", "XX"}, "", 2},
        CheckCase{"UnknownKindIsBadUsage", {"--no-spelling"}, "", 2}),
    [](const auto& info) { return info.param.name; });

TEST(CheckCommand, AWindows1252ListShowsAsUtf8WithControlsEscaped)
{
    TempDir dir;
    // The list holds the single byte E9, which is an e with acute accent in Windows-1252 and comes
    // out as the UTF-8 pair C3 A9. The control byte 01 is printed as the four characters \x01, so
    // it cannot disturb a terminal. The two cells are equal, which yields the one "identical" line
    // to look at.
    const auto file = dir.write("cp.lng", kevra::serializeWordList({{"FR"}, {{"Caf\xE9\x01", "Caf\xE9\x01"}}}));
    const auto r = run({"check", file}, dir);
    EXPECT_EQ(r.out, file + ":1:FR: identical: Caf\xC3\xA9\\x01 -> Caf\xC3\xA9\\x01\n");
    EXPECT_EQ(r.code, 1);
}

// Misspelt words in GERMAN and FRENCH; ELVISH has no dictionary.
const kevra::WordListContents kSpelt{
    {"GERMAN", "FRENCH", "ELVISH"},
    {{"&Open %s", "%s &\xC3\xB6" "ffnen", "&Ouvrir %s", "&Lastoth %s"},
     {"Save Kevra file", "Kevra-Datei speichenr", "Enregistrer le fichierr Kevra", "Quenya"},
     {"Size", "Gr\xC3\xB6\xC3\x9F" "e", "Tama\xC3\xB1o", ""}}};

struct SpellingCase {
    std::string name;
    std::vector<std::string> options;
    std::string expected; // "@" stands for the file's path
    std::string err; // what standard error starts with; empty: it is empty
    int code;
};

class CheckSpelling : public testing::TestWithParam<SpellingCase> {};

TEST_P(CheckSpelling, PrintsOneLinePerMisspeltWord)
{
    TempDir dir;
    std::string expected = GetParam().expected;
    // Turning these two kinds off keeps the blank ELVISH cell of row 3 out of the output, so that
    // the cases see spelling lines alone.
    const auto r = runCheck(dir, kSpelt, {"--no-identical", "--no-empty"}, GetParam().options, expected);
    EXPECT_EQ(r.out, expected);
    const std::string& err = GetParam().err;
    // An empty err demands silence. Otherwise only the beginning is compared, since the message
    // about an unknown dictionary goes on with the dictionaries installed on the machine.
    if (err.empty())
        EXPECT_EQ(r.err, "");
    else
        EXPECT_EQ(r.err.substr(0, err.size()), err);
    EXPECT_EQ(r.code, GetParam().code) << r.err;
}

// Problems come by row, then by column. The accelerator mark in "&\xC3\xB6" "ffnen", the "%s" and
// the name Kevra must not be taken for misspelt words. "Tama\xC3\xB1o" is Spanish, so the FRENCH
// column reports it. "french=none" shows that a language is matched in any case and can be left
// out on purpose, with the same notice as one that has no dictionary. "ELVISH=es_ES" has that
// column checked as Spanish, which reports Lastoth and Quenya. In JSON the misspelt word gets a
// field of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckSpelling,
    testing::Values(
        SpellingCase{"WithoutTheOptionNoSpelling", {}, "", "", 0},
        SpellingCase{"EveryLanguage", {"--spelling"},
                     "@:2:GERMAN: spelling: speichenr\n"
                     "@:2:FRENCH: spelling: fichierr\n"
                     "@:3:FRENCH: spelling: Tama\xC3\xB1o\n",
                     "brixo-lng: ELVISH: no spelling dictionary, not checked\n", 1},
        SpellingCase{"OneLanguageAndKindsOff",
                     {"--spelling", "--language", "german"},
                     "@:2:GERMAN: spelling: speichenr\n", "", 1},
        SpellingCase{"ADictionaryChosenOrNone",
                     {"--spelling", "--dictionary", "french=none", "--dictionary", "ELVISH=es_ES"},
                     "@:1:ELVISH: spelling: Lastoth\n"
                     "@:2:GERMAN: spelling: speichenr\n"
                     "@:2:ELVISH: spelling: Quenya\n",
                     "brixo-lng: FRENCH: no spelling dictionary, not checked\n", 1},
        SpellingCase{"Json", {"--spelling", "--language", "GERMAN", "--format", "json"},
                     "{\"file\": \"@\", \"problems\": [\n"
                     "  {\"row\": 2, \"language\": \"GERMAN\", \"kind\": \"spelling\", \"detail\": "
                     "\"misspelt: speichenr\", \"word\": \"speichenr\", \"native\": \"Save Kevra file\", "
                     "\"translation\": \"Kevra-Datei speichenr\"}\n]}\n",
                     "", 1},
        SpellingCase{"UnknownDictionaryIsBadUsage", {"--spelling", "--dictionary", "GERMAN=xx_XX"}, "",
                     "brixo-lng: no dictionary 'xx_XX' is installed (there are: de_", 2},
        SpellingCase{"DictionaryWithoutSpellingIsBadUsage", {"--dictionary", "GERMAN=de_DE"}, "",
                     "brixo-lng check: --dictionary needs --spelling\nTry 'brixo-lng check --help'.\n", 2}),
    [](const auto& info) { return info.param.name; });

TEST(StatsCommand, CountsTranslatedStringsPerLanguage)
{
    TempDir dir;
    const auto file = dir.file("l.lng");
    kevra::writeWordList(file, kList);
    auto r = run({"stats", file}, dir);
    EXPECT_EQ(r.code, 0) << r.err;
    // kList has seven rows but the total is 6, because the row with empty native text does not
    // count. FR lacks only "Cancel": 5 / 6 is 83.33 percent, shown as 83.3. DE counts as complete
    // although its "Cancel" equals the native text.
    EXPECT_EQ(r.out, "DE  6 / 6  100.0%  (0 to review, 0 untranslated)\n"
                     "FR  5 / 6   83.3%  (0 to review, 1 untranslated)\n");
    // With --language the report holds that one language, while the total stays that of the list.
    r = run({"stats", file, "--format", "json", "--language", "FR"}, dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "{\"file\": \"" + file + "\", \"total\": 6, \"languages\": [\n"
                     "  {\"name\": \"FR\", \"translated\": 5, \"total\": 6, \"percent\": 83.3, "
                     "\"needs_review\": 0, \"untranslated\": 1}\n]}\n");
}

TEST(StatsCommand, PercentIsRoundedDownSoOnlyAllIsAHundred)
{
    TempDir dir;
    kevra::WordListContents list{{"DE"}, {}};
    // Only row 0 is left untranslated. 1999 / 2000 is 99.95 percent, which ordinary rounding to
    // one decimal would show as 100.0 although a string is still missing.
    for (int i = 0; i < 2000; ++i)
        list.rows.push_back({"s" + std::to_string(i), i == 0 ? "" : "t"});
    const auto file = dir.file("l.lng");
    kevra::writeWordList(file, list);
    const auto r = run({"stats", file}, dir);
    EXPECT_EQ(r.out, "DE  1999 / 2000   99.9%  (0 to review, 1 untranslated)\n");
}

} // namespace
