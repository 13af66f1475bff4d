/*
 * Drives the brixo-lng executable through dump, build, --help and --version and checks its exit
 * code, its two output streams and the files it leaves. Each test works in a TempDir of its own,
 * puts word lists there with the library's writers and hands their paths to run(). The expected
 * texts are exact for data and errors, but help is only searched for a few words.
 */
#include "kevra/core/wordlist_file.h"
#include "support/run_tool.h"

#include <gtest/gtest.h>


namespace {

// Runs the real executable, so the tests cover argument handling end to end.
ToolResult run(const std::vector<std::string>& args, const TempDir& dir, const std::string& input = "")
{
    return runTool(BRIXO_LNG_EXE, args, dir, input);
}

const kevra::WordListContents kExample{{"DE", "FR"}, {{"Yes", "Ja", "Oui"}, {"No", "Nein", ""}}};

} // namespace

TEST(BrixoLng, DumpPrintsEscapedTsv)
{
    TempDir dir;
    // A tab inside a text must come out as the two characters \t, since a raw tab separates cells.
    // The lone byte E4 is written as \xe4.
    kevra::writeWordList(dir.file("a.lng"), {{"DE"}, {{"Tab\there", "\xE4"}}});
    const auto r = run({"dump", dir.file("a.lng")}, dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "#\tDE\nTab\\there\t\\xe4\n");
}

TEST(BrixoLng, DumpThenBuildGivesBackTheSameBytes)
{
    TempDir dir;
    const auto src = dir.file("src.lng");
    // Cells that a careless text form would lose: a language without a name, a line break, an
    // empty cell, a control byte, a high byte and a lone backslash.
    kevra::writeWordList(src, {{"DE", "FR", ""}, {{"Yes", "Ja", "Oui", ""}, {"a\r\nb", "", "\x01\xff", "\\"}}});
    const auto dump = run({"dump", src}, dir);
    ASSERT_EQ(dump.code, 0) << dump.err;
    const auto tsv = dir.write("list.tsv", dump.out);
    const auto build = run({"build", tsv, "-o", dir.file("out.lng")}, dir);
    ASSERT_EQ(build.code, 0) << build.err;
    EXPECT_EQ(TempDir::read(dir.file("out.lng")), TempDir::read(src));
}

TEST(BrixoLng, ErrorsAreOneLineWithTheSystemTextAndNoOutput)
{
    TempDir dir;
    const auto missing = dir.file("missing.lng");
    auto r = run({"dump", missing}, dir);
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "brixo-lng: " + missing + ": File not found\n");

    auto bytes = kevra::serializeWordList(kExample);
    // Two bytes short, so the reader reaches the end of the file before the list is complete.
    const auto damaged = dir.write("damaged.lng", bytes.substr(0, bytes.size() - 2));
    r = run({"dump", damaged}, dir);
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "brixo-lng: " + damaged + ": Read beyond end of file\n");

    // The header has two cells, "#" and one language, so a row needs two as well; "x" is one.
    const auto badTsv = dir.write("bad.tsv", "#\tA\nx\n");
    r = run({"build", badTsv, "-o", dir.file("never.lng")}, dir);
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(r.err, "brixo-lng: " + badTsv + ": line 2: expected 2 cells, found 1\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("never.lng")));
}

TEST(BrixoLng, BadArgumentsAndHelp)
{
    TempDir dir;
    EXPECT_NE(run({}, dir).code, 0);
    EXPECT_NE(run({"frobnicate"}, dir).code, 0);
    EXPECT_NE(run({"build", "x.tsv"}, dir).code, 0);
    const auto help = run({"--help"}, dir);
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("dump"), std::string::npos);
    const auto dumpHelp = run({"dump", "--help"}, dir);
    EXPECT_EQ(dumpHelp.code, 0);
    EXPECT_NE(dumpHelp.out.find("Usage: brixo-lng dump FILE"), std::string::npos);
}

TEST(BrixoLng, VersionIsTheProjectVersion)
{
    TempDir dir;
    const auto r = run({"--version"}, dir);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "brixo-lng " BRIXO_PROJECT_VERSION "\n");
    EXPECT_EQ(r.err, "");
}
