// End-to-end tests of "brixo-lng diff".

#include "kevra/core/wordlist_file.h"
#include "support/run_tool.h"

#include <gtest/gtest.h>

namespace {

using Contents = kevra::WordListContents;

struct DiffCase {
    std::string name;
    Contents a, b;
    // What standard output must hold. It also decides the exit code: 0 when empty, 1 when there is
    // a difference to print.
    std::string expected;
};

class Diff : public testing::TestWithParam<DiffCase> {};

TEST_P(Diff, PrintsEachChangeOnItsOwnLine)
{
    TempDir dir;
    const auto a = dir.write("a.lng", kevra::serializeWordList(GetParam().a));
    const auto b = dir.write("b.lng", kevra::serializeWordList(GetParam().b));
    const auto r = runTool(BRIXO_LNG_EXE, {"diff", a, b}, dir);
    EXPECT_EQ(r.out, GetParam().expected);
    EXPECT_EQ(r.code, GetParam().expected.empty() ? 0 : 1) << r.err;
}

// Strings are matched by native text, not by row, so moving "Open" is no change. A language counts
// as renamed when its column still resembles the old one: DE and DEUTSCH agree in two of three
// cells and pair up although the column moved, while IT and ES share no cell and become one
// removed and one added. Languages come first, then strings added, strings removed and changed
// cells, these in the order of the first list. "A" with 1 and 2 against "A" with 2 is no change,
// and "B" given twice is added once.
INSTANTIATE_TEST_SUITE_P(
    Cases, Diff,
    testing::Values(
        DiffCase{"Same", {{"DE"}, {{"Open", "Offnen"}}}, {{"DE"}, {{"Open", "Offnen"}}}, ""},
        DiffCase{"LanguagesAddedRemovedRenamed",
                 {{"DE", "FR", "IT"}, {{"Open", "Offnen", "Ouvrir", "Apri"}}},
                 {{"DEUTSCH", "FR", "ES"}, {{"Open", "Offnen", "Ouvrir", "Abrir"}}},
                 "language renamed: DE -> DEUTSCH\n"
                 "language added: ES\n"
                 "language removed: IT\n"},
        DiffCase{"RenamedLanguageMovedAndChanged",
                 {{"DE", "FR"}, {{"Open", "Offnen", "Ouvrir"}, {"Save", "Sichern", ""}, {"Yes", "Ja", "Oui"}}},
                 {{"FR", "DEUTSCH", "NL"},
                  {{"Open", "Ouvrir", "Offnen", "Openen"}, {"Save", "", "Speichern", ""}, {"Yes", "Oui", "Ja", ""}}},
                 "language renamed: DE -> DEUTSCH\n"
                 "language added: NL\n"
                 "changed DEUTSCH: Save: Sichern -> Speichern\n"},
        DiffCase{"StringsAndTranslations",
                 {{"DE"}, {{"Open", "Offnen"}, {"Old", "Alt"}, {"Tab\there", "x"}}},
                 {{"DE"}, {{"New", "Neu"}, {"Tab\there", "y\r\n"}, {"Open", "\xC3\x96" "ffnen"}}},
                 "string added: New\n"
                 "string removed: Old\n"
                 "changed DE: Open: Offnen -> \xC3\x96" "ffnen\n"
                 "changed DE: Tab\\there: x -> y\\r\\n\n"},
        DiffCase{"RepeatedStringsCountOnce",
                 {{"DE"}, {{"A", "1"}, {"A", "2"}}},
                 {{"DE"}, {{"A", "2"}, {"B", ""}, {"B", ""}}},
                 "string added: B\n"}),
    [](const auto& info) { return info.param.name; });

} // namespace
