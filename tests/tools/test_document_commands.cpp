// End-to-end tests of the commands that change a word list: new, merge,
// import-text and scan, run as the real executable on real files.

#include "kevra/core/wordlist_file.h"
#include "support/run_tool.h"

#include <gtest/gtest.h>

#include <filesystem>


namespace {

using Contents = kevra::WordListContents;

ToolResult run(const std::vector<std::string>& args, const TempDir& dir)
{
    return runTool(BRIXO_LNG_EXE, args, dir);
}

std::string writeList(const TempDir& dir, const std::string& name, const Contents& c)
{
    kevra::writeWordList(dir.file(name), c);
    return dir.file(name);
}

const Contents kA{{"GERMAN", "FRENCH"}, {{"Yes", "Ja", "Oui"}, {"No", "Nein", ""}}};
const Contents kB{{"FRENCH", "SPANISH"}, {{"No", "Non", "No"}, {"Cancel", "Annuler", "Cancelar"}, {"Yes", "", "Si"}}};
// kB merged into kA. Languages are joined by name, so FRENCH is shared and SPANISH goes to the
// end; rows are joined by native text, and "Cancel" is appended with a blank GERMAN cell. For a
// shared language the second list wins even with a blank: the FRENCH cell of "Yes" goes from "Oui"
// to "", while that of "No" goes from "" to "Non".
const Contents kMerged{{"GERMAN", "FRENCH", "SPANISH"},
                       {{"Yes", "Ja", "", "Si"}, {"No", "Nein", "Non", "No"}, {"Cancel", "", "Annuler", "Cancelar"}}};

} // namespace

TEST(BrixoLngNew, WritesTheLanguagesAsGivenAndNoStrings)
{
    TempDir dir;
    const auto r = run({"new", "--language", "german", "--language", "FR", "-o", dir.file("n.lng")}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(kevra::readWordListStrict(dir.file("n.lng")), (Contents{{"german", "FR"}, {}}));

    ASSERT_EQ(run({"new", "-o", dir.file("empty.lng")}, dir).code, 0);
    // A list without languages and strings is still a file of four zero bytes, not an empty file.
    EXPECT_EQ(TempDir::read(dir.file("empty.lng")), std::string(4, '\0'));
}

TEST(BrixoLngNew, RefusesARepeatedOrEmptyNameAndWritesNothing)
{
    TempDir dir;
    auto r = run({"new", "--language", "DE", "--language", "DE", "-o", dir.file("n.lng")}, dir);
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(r.err, "brixo-lng: Language already exists! (DE)\n");
    r = run({"new", "--language", "", "-o", dir.file("n.lng")}, dir);
    EXPECT_NE(r.code, 0);
    // Both refused commands named this output, so the one check covers the two.
    EXPECT_FALSE(std::filesystem::exists(dir.file("n.lng")));
    EXPECT_NE(run({"new", "--language", "DE"}, dir).code, 0) << "-o is required";
}

TEST(BrixoLngMerge, WorkedExample)
{
    TempDir dir;
    const auto a = writeList(dir, "a.lng", kA);
    const auto b = writeList(dir, "b.lng", kB);
    const auto r = run({"merge", a, b, "-o", dir.file("out.lng")}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(kevra::readWordListStrict(dir.file("out.lng")), kMerged);
    EXPECT_EQ(kevra::readWordListStrict(a), kA);
}

TEST(BrixoLngMerge, OutputMayBeTheListItself)
{
    TempDir dir;
    const auto a = writeList(dir, "a.lng", kA);
    const auto b = writeList(dir, "b.lng", kB);
    // The first input is also the output, so it must be read completely before it is replaced.
    ASSERT_EQ(run({"merge", a, b, "-o", a}, dir).code, 0);
    EXPECT_EQ(kevra::readWordListStrict(a), kMerged);
}

TEST(BrixoLngMerge, OutputThroughALinkGoesToItsTargetAndTheLinkStays)
{
    TempDir dir;
    writeList(dir, "real.lng", kA);
    // A relative target is looked up from the folder of the link, so it finds real.lng wherever
    // the tool runs.
    std::filesystem::create_symlink("real.lng", dir.file("link.lng"));
    const auto b = writeList(dir, "b.lng", kB);
    const auto r = run({"merge", dir.file("link.lng"), b, "-o", dir.file("link.lng")}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.lng")));
    EXPECT_EQ(kevra::readWordListStrict(dir.file("real.lng")), kMerged);
}

TEST(BrixoLngMerge, MissingOrDamagedInputIsAnErrorAndNothingIsWritten)
{
    TempDir dir;
    const auto a = writeList(dir, "a.lng", kA);
    const auto missing = dir.file("missing.lng");
    // The output is an existing list here, so a failure must leave its old content and not just
    // avoid making a new file.
    auto r = run({"merge", a, missing, "-o", a}, dir);
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(r.err, "brixo-lng: " + missing + ": File not found\n");
    EXPECT_EQ(kevra::readWordListStrict(a), kA);

    const auto bytes = kevra::serializeWordList(kB);
    const auto damaged = dir.write("damaged.lng", bytes.substr(0, bytes.size() - 1));
    r = run({"merge", a, damaged, "-o", dir.file("out.lng")}, dir);
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(r.err, "brixo-lng: " + damaged + ": Read beyond end of file\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.lng")));

    // merge takes exactly two lists; one and three are both refused.
    EXPECT_NE(run({"merge", a, "-o", dir.file("out.lng")}, dir).code, 0);
    EXPECT_NE(run({"merge", a, a, a, "-o", dir.file("out.lng")}, dir).code, 0);
}

TEST(BrixoLngImportText, AddsEachLineOnceIgnoringTheCaseOfAtoZ)
{
    TempDir dir;
    const auto list = writeList(dir, "l.lng", {{"DE", "FR"}, {{"Close", "Schliessen", ""}}});
    // "Open" is new, "OPEN" repeats it, "open file" is new and "CLOSE" matches the "Close" already
    // listed, whose translation stays. The lone LF in "line\nfeed" does not end a line, so the two
    // words remain one string.
    const auto text = dir.write("h.txt", "Open\r\nOPEN\r\nopen file\r\nCLOSE\r\nline\nfeed\r\n");
    const auto r = run({"import-text", list, text, "-o", list}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(kevra::readWordListStrict(list),
              (Contents{{"DE", "FR"},
                        {{"Close", "Schliessen", ""}, {"Open", "", ""}, {"open file", "", ""}, {"line\nfeed", "", ""}}}));
}

TEST(BrixoLngImportText, MissingTextFileIsAnError)
{
    TempDir dir;
    const auto list = writeList(dir, "l.lng", kA);
    const auto missing = dir.file("none.txt");
    const auto r = run({"import-text", list, missing, "-o", dir.file("out.lng")}, dir);
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(r.err, "brixo-lng: " + missing + ": File not found\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.lng")));
}

TEST(BrixoLngScan, TakesTheLiteralsOfSeveralSourcesInOrder)
{
    TempDir dir;
    const auto list = writeList(dir, "l.lng", {{"DE"}, {{"Yes", "Ja"}}});
    // Literals are found by pairing apostrophes, without knowledge of Pascal. The doubled one in
    // 'Don''t save' therefore ends "Don" and starts "t save", and the one in the comment starts "s
    // choice", which the line end closes. "Yes" is in the list already, but "yes" is added: scan
    // tells upper and lower case apart, unlike import-text.
    const auto p1 = dir.write("p.dpr", "Caption := 'Don''t save'; // user's choice\r\nA('Yes'); A('yes');\r\n");
    // The empty literal adds nothing, and the parts around #13#10 become two strings.
    const auto p2 = dir.write("u.pas", "S := ''; T := 'Open' + #13#10 + 'file';\r\n");
    // "Open" and "yes" are known from the earlier sources, and a literal still open at the end of
    // the file is taken as it is.
    const auto p3 = dir.write("v.pas", "X('Open'); X('yes'); Msg := 'not closed");
    const auto r = run({"scan", list, p1, p2, p3, "-o", dir.file("out.lng")}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(kevra::readWordListStrict(dir.file("out.lng")),
              (Contents{{"DE"},
                        {{"Yes", "Ja"},
                         {"Don", ""},
                         {"t save", ""},
                         {"s choice", ""},
                         {"yes", ""},
                         {"Open", ""},
                         {"file", ""},
                         {"not closed", ""}}}));
}

TEST(BrixoLngScan, AnUnreadableSourceWritesNothing)
{
    TempDir dir;
    const auto list = writeList(dir, "l.lng", kA);
    // This source can be read and has a new string, yet it must not reach the list when the next
    // one fails.
    const auto p1 = dir.write("p.pas", "'New'");
    const auto missing = dir.file("gone.pas");
    const auto r = run({"scan", list, p1, missing, "-o", list}, dir);
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(r.err, "brixo-lng: " + missing + ": File not found\n");
    EXPECT_EQ(kevra::readWordListStrict(list), kA);
    EXPECT_NE(run({"scan", list, "-o", list}, dir).code, 0) << "at least one SOURCE";
}

TEST(BrixoLngLineEnds, LfEndsLinesOnRequestAndAWarningNamesEachUnixFile)
{
    TempDir dir;
    const auto list = writeList(dir, "l.lng", {{"DE"}, {}});
    // Read as one line, 'one' pairs up, then the apostrophe of "it's" opens a string that runs to
    // the quote before two, and the quote after two opens another up to the end of the file. So
    // "two" is lost.
    const auto unix = dir.write("unix.pas", "A := 'one';\n// it's\nB := 'two';\n");
    const auto dos = dir.write("dos.pas", "C := 'three';\r\n");
    auto r = run({"scan", list, unix, dos, "-o", dir.file("out.lng")}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "brixo-lng: warning: " + unix +
                         ": lines end with LF alone, which does not end a line here; give --lf-ends-lines to count it\n");
    EXPECT_EQ(kevra::readWordListStrict(dir.file("out.lng")),
              (Contents{{"DE"}, {{"one", ""}, {"s\nB := ", ""}, {";\n", ""}, {"three", ""}}}))
        << "one long line: the apostrophe of the comment shifts the pairing";

    // With LF ending lines, the stray apostrophe yields only "s" and the pairing starts afresh on
    // the next line, so "two" is found. The warning is gone too.
    r = run({"scan", list, unix, dos, "--lf-ends-lines", "-o", dir.file("out.lng")}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(kevra::readWordListStrict(dir.file("out.lng")),
              (Contents{{"DE"}, {{"one", ""}, {"s", ""}, {"two", ""}, {"three", ""}}}));
}

TEST(BrixoLngImportText, TakesSeveralFilesAndLineFeedsOnRequest)
{
    TempDir dir;
    const auto list = writeList(dir, "l.lng", {{"DE"}, {{"Open", "Offnen"}}});
    // By default this file is a single line, "open\nSave\n", which matches no entry and is added
    // whole.
    const auto first = dir.write("a.txt", "open\nSave\n");
    const auto second = dir.write("b.txt", "SAVE\r\nClose\r\n");
    auto r = run({"import-text", list, first, second, "-o", dir.file("out.lng")}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("warning: " + first + ": lines end with LF alone"), std::string::npos) << r.err;
    EXPECT_EQ(kevra::readWordListStrict(dir.file("out.lng")),
              (Contents{{"DE"}, {{"Open", "Offnen"}, {"open\nSave\n", ""}, {"SAVE", ""}, {"Close", ""}}}));
    // Now "open" matches "Open" and "Save" is added from the first file, so "SAVE" in the second
    // is a repeat and just "Close" remains to add.
    r = run({"import-text", list, first, second, "--lf-ends-lines", "-o", dir.file("out.lng")}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(kevra::readWordListStrict(dir.file("out.lng")),
              (Contents{{"DE"}, {{"Open", "Offnen"}, {"Save", ""}, {"Close", ""}}}));
}
