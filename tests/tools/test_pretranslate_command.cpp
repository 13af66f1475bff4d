// End-to-end tests of "brixo-lng pretranslate".

#include "kevra/core/wordlist_file.h"
#include "support/run_tool.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Contents = kevra::WordListContents;

// Only the first row has German and only "Save" has French, so each expected fill can be traced to
// one source row.
const Contents kList{{"DE", "FR"},
                     {
                         {"Open file", "Datei \xC3\xB6" "ffnen", ""},
                         {"OPEN &FILE", "", ""},      // the same string: 100%
                         {"Open files", "", ""},      // 84% like the first two
                         {"Save", "", "Enregistrer"},
                         {"Close", "", ""},
                     }};

// One run of the command: options go after the common arguments, and de and fr hold one expected
// cell for each row of kList, in row order. The summary leaves out the "brixo-lng: LIST: " before
// it.
struct PretranslateCase {
    std::vector<std::string> options;
    std::vector<std::string> de, fr; // the columns written
    std::string summary;
};

TEST(PretranslateCommand, FillsEmptyCellsAtTheThresholdInTheChosenLanguages)
{
    TempDir dir;
    const auto list = dir.write("l.lng", kevra::serializeWordList(kList));
    const std::string opened = "Datei \xC3\xB6" "ffnen";
    // The threshold is inclusive: "Open files" scores 84, so --min 84 fills it and 85 does not.
    // The first case shows that the default lies above 84. Language names match in any case ("fr"
    // finds FR), and the summary lists them in the order of the options, while the columns stay
    // where they were.
    const PretranslateCase cases[] = {
        {{}, {opened, opened, "", "", ""}, {"", "", "", "Enregistrer", ""}, "pre-translated 1 cells: DE 1, FR 0"},
        {{"--min", "84"}, {opened, opened, opened, "", ""}, {"", "", "", "Enregistrer", ""},
         "pre-translated 2 cells: DE 2, FR 0"},
        {{"--min=85"}, {opened, opened, "", "", ""}, {"", "", "", "Enregistrer", ""},
         "pre-translated 1 cells: DE 1, FR 0"},
        {{"--language", "fr", "--min", "50"}, {opened, "", "", "", ""}, {"", "", "", "Enregistrer", ""},
         "pre-translated 0 cells: FR 0"},
        {{"--language", "FR", "--language", "DE"}, {opened, opened, "", "", ""}, {"", "", "", "Enregistrer", ""},
         "pre-translated 1 cells: FR 0, DE 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        std::vector<std::string> args = {"pretranslate", list, "-o", dir.file("out.lng")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto r = runTool(BRIXO_LNG_EXE, args, dir);
        ASSERT_EQ(r.code, 0) << r.err;
        // The summary goes to standard error; standard output stays empty.
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "brixo-lng: " + list + ": " + c.summary + "\n");
        const Contents written = kevra::readWordListStrict(dir.file("out.lng"));
        // Stops here on a wrong row count, because the loop uses the row number as an index into
        // the expected columns.
        ASSERT_EQ(written.rows.size(), kList.rows.size());
        for (size_t j = 0; j < written.rows.size(); ++j) {
            EXPECT_EQ(written.rows[j][0], kList.rows[j][0]);
            EXPECT_EQ(written.rows[j][1], c.de[j]) << j;
            EXPECT_EQ(written.rows[j][2], c.fr[j]) << j;
        }
    }
}

TEST(PretranslateCommand, VerboseNamesEachCellAndWhereItCameFrom)
{
    TempDir dir;
    const auto list = dir.write("l.lng", kevra::serializeWordList(kList));
    const auto r = runTool(BRIXO_LNG_EXE, {"pretranslate", list, "--min", "80", "--verbose", "-o", dir.file("o.lng")}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    // Rows count from 1, and "<- 1" is the row the text came from. "Open files" names row 1, which
    // had its German from the start, not row 2, filled in the same run. The lines for the cells
    // come before the summary.
    EXPECT_EQ(r.err, "brixo-lng: " + list + ":2:DE: OPEN &FILE <- 1 (100%): Datei \xC3\xB6" "ffnen\n"
                     "brixo-lng: " + list + ":3:DE: Open files <- 1 (84%): Datei \xC3\xB6" "ffnen\n"
                     "brixo-lng: " + list + ": pre-translated 2 cells: DE 2, FR 0\n");
}

TEST(PretranslateCommand, RefusesWhatItCannotDoAndWritesNothing)
{
    TempDir dir;
    const auto list = dir.write("l.lng", kevra::serializeWordList(kList));
    const std::string out = dir.file("out.lng");
    // Bad arguments exit with 2, a list that cannot be found with 1. 0 and 101 lie just outside
    // the range, and "9x" shows that a number with something after it is refused, not read as 9.
    const struct {
        std::vector<std::string> args;
        int code;
        std::string error;
    } cases[] = {
        {{"pretranslate", list, "--language", "IT", "-o", out}, 2, "no language named 'IT' in " + list},
        {{"pretranslate", list, "--min", "0", "-o", out}, 2, "--min must be a percentage from 1 to 100, not '0'"},
        {{"pretranslate", list, "--min", "101", "-o", out}, 2, "--min must be a percentage from 1 to 100, not '101'"},
        {{"pretranslate", list, "--min", "9x", "-o", out}, 2, "--min must be a percentage from 1 to 100, not '9x'"},
        {{"pretranslate", list}, 2, "missing -o OUT"},
        {{"pretranslate", dir.file("none.lng"), "-o", out}, 1, dir.file("none.lng") + ": File not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const auto r = runTool(BRIXO_LNG_EXE, c.args, dir);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        // The cases share one output path, so a file written by one of them would show at once.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

} // namespace
