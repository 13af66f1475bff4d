// End-to-end tests of the notes file beside the lists brixo-lng writes.

#include "kevra/core/wordlist_file.h"
#include "support/run_tool.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Contents = kevra::WordListContents;

// The bytes of "ö" stand in a literal of their own because a \x escape takes every hex digit after
// it: joined to "ffnen", it would swallow the two f's. DE can fill "OPEN &FILE" from the first
// row; FR has no translation to lend it.
const Contents kList{{"DE", "FR"},
                     {
                         {"Open file", "Datei \xC3\xB6" "ffnen", ""},
                         {"OPEN &FILE", "", ""},
                         {"Save", "", "Enregistrer"},
                     }};

bool exists(const std::string& path) { return std::filesystem::exists(path); }

TEST(NotesCommand, PretranslateMarksWhatItFilledAndStatsCountsIt)
{
    TempDir dir;
    const auto list = dir.write("l.lng", kevra::serializeWordList(kList));
    const auto out = dir.file("out.lng");
    auto r = runTool(BRIXO_LNG_EXE, {"pretranslate", list, "-o", out}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string notes = TempDir::read(out + ".notes");
    EXPECT_EQ(notes.substr(0, notes.find('\n')), "brixo-notes 1");
    // The score 100 and the native text "Open file" tell a reviewer which row the German text was
    // taken from.
    EXPECT_NE(notes.find("\nOPEN &FILE\t1\tcell\tDE\treview\tpretranslated\t100\tOpen file\n"), std::string::npos)
        << notes;
    EXPECT_FALSE(exists(list + ".notes")); // the input had none and was not written

    r = runTool(BRIXO_LNG_EXE, {"stats", out}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    // The filled cell counts as translated and as one to review, so DE has 2 of 3. Percentages are
    // cut, not rounded: 2/3 gives 66.6.
    EXPECT_EQ(r.out, "DE  2 / 3   66.6%  (1 to review, 1 untranslated)\n"
                     "FR  1 / 3   33.3%  (0 to review, 2 untranslated)\n");

    // The notes go with the rows through another command.
    const auto other = dir.write("o.lng", kevra::serializeWordList(Contents{{"DE"}, {{"Quit", "Beenden"}}}));
    r = runTool(BRIXO_LNG_EXE, {"merge", out, other, "-o", dir.file("merged.lng")}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(TempDir::read(dir.file("merged.lng.notes")).find("OPEN &FILE\t1\tcell\tDE\treview"), std::string::npos);
}

TEST(NotesCommand, StandardOutputGetsNoNotesFile)
{
    TempDir dir;
    const auto list = dir.write("l.lng", kevra::serializeWordList(kList));
    const auto r = runTool(BRIXO_LNG_EXE, {"pretranslate", list, "-o", "-"}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_FALSE(r.out.empty());
    // The whole directory is searched, since with "-" there is no output name to which ".notes"
    // could be added.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_FALSE(entry.path().filename().string().ends_with(".notes")) << entry.path();
}

TEST(NotesCommand, ADamagedNotesFileIsAWarningNamingItsLine)
{
    TempDir dir;
    const auto list = dir.write("l.lng", kevra::serializeWordList(kList));
    dir.write("l.lng.notes", "brixo-notes 1\nencoding\tutf-8\n\nSave\t1\tcell\tFR\treview\tguessed\t5\t\n");
    const auto r = runTool(BRIXO_LNG_EXE, {"stats", list}, dir);
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.err.find("warning: " + list + ".notes:4: unknown review reason 'guessed'"), std::string::npos) << r.err;
    // The figures still come from the list itself, where "Save" is the one row with French text.
    EXPECT_NE(r.out.find("FR  1 / 3"), std::string::npos);
    EXPECT_TRUE(exists(list + ".notes.damaged"));
}

} // namespace
