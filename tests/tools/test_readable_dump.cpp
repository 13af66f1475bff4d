// The readable dump (dump --utf8 / build --utf8) and its use in git diff.

#include "tools/brixo-lng/tsv_text.h"

#include "kevra/core/wordlist_file.h"
#include "support/run_tool.h"

#include <gtest/gtest.h>

namespace {

using Contents = kevra::WordListContents;

// A list and its exact dump; the name becomes the last part of the test's name, so it must be a
// valid identifier.
struct TextCase {
    std::string name;
    Contents list;
    std::string text; // what dump --utf8 prints
};

class ReadableDump : public testing::TestWithParam<TextCase> {};

// The dump is fed to build through standard input ("-"), and the files are compared byte by byte,
// so a change of encoding would show even if the text read the same.
TEST_P(ReadableDump, PrintsTextAndBuildsBackTheSameBytes)
{
    TempDir dir;
    const auto src = dir.write("src.lng", kevra::serializeWordList(GetParam().list));
    const auto dump = runTool(BRIXO_LNG_EXE, {"dump", "--utf8", src}, dir);
    ASSERT_EQ(dump.code, 0) << dump.err;
    EXPECT_EQ(dump.out, GetParam().text);
    const auto build = runTool(BRIXO_LNG_EXE, {"build", "--utf8", "-", "-o", dir.file("out.lng")}, dir, dump.out);
    ASSERT_EQ(build.code, 0) << build.err;
    EXPECT_EQ(TempDir::read(dir.file("out.lng")), TempDir::read(src));
}

// Tabs, line breaks and backslashes are escaped so that a row stays one line and its cells stay
// apart. Control characters become hex, one escape per byte: U+0085 gives \xc2\x85 in UTF-8. A
// Windows-1252 list is printed as UTF-8, and its first line names the code page so that build can
// return to the old bytes. Without languages, an empty text is a blank line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadableDump,
    testing::Values(
        TextCase{"Utf8",
                 {{"DE", "FR"}, {{"Caf\xC3\xA9", "\xC3\x96" "ffnen", ""}, {"a\tb\\c\r\nd", "\x01\x7F", "\xC2\x85 \xE2\x82\xAC"}}},
                 "#\tDE\tFR\nCaf\xC3\xA9\t\xC3\x96" "ffnen\t\na\\tb\\\\c\\r\\nd\t\\x01\\x7f\t\\xc2\\x85 \xE2\x82\xAC\n"},
        // Windows-1252: é, €, and 0x81 (which the code page leaves to the C1 control)
        TextCase{"Windows1252",
                 {{"FRAN\xC7" "AIS"}, {{"Caf\xE9", "\x80\x81"}}},
                 "#windows-1252\tFRAN\xC3\x87" "AIS\nCaf\xC3\xA9\t\xE2\x82\xAC\\x81\n"},
        TextCase{"NoLanguages", {{}, {{"x"}, {""}}}, "#\nx\n\n"}),
    [](const auto& info) { return info.param.name; });

TEST(ReadableDumpReader, ErrorsNameTheLine)
{
    struct Case {
        std::string text, error;
    } cases[] = {
        {"#x\tDE\n", "line 1: the first line must start with '#' or '#windows-1252'"},
        {"#windows-1252\tDE\nCaf\xC3\xA9\t\xE2\x82\xAA\n", "line 2: a character that Windows-1252 lacks"},
        {"#\tDE\nCaf\xE9\tx\n", "line 2: text that is not UTF-8"},
        {"#\tDE\na\\q\tb\n", "line 2: bad escape: \\q"},
        {"#\tDE\na\n", "line 2: expected 2 cells, found 1"},
    };
    for (const auto& c : cases) {
        try {
            brixo::lng::wordListFromTextTsv(c.text);
            ADD_FAILURE() << c.text;
        } catch (const std::exception& e) {
            EXPECT_EQ(e.what(), c.error);
        }
    }
}

TEST(ReadableDump, GitDiffShowsTheChangedTranslationAsText)
{
    TempDir dir;
    // HOME and GIT_CONFIG_NOSYSTEM keep the user's and the system's settings away from the git
    // started here. Git adds the file's path to the textconv command, which makes it "dump --utf8
    // FILE".
    const auto git = [&](const std::string& args) {
        return runTool("bash",
                       {"-c", "cd " + shellQuote(dir.file("")) + " && HOME=" + shellQuote(dir.file("")) +
                                  " GIT_CONFIG_NOSYSTEM=1 git -c user.name=t -c user.email=t@t -c diff.lng.textconv=" +
                                  shellQuote(std::string(BRIXO_LNG_EXE) + " dump --utf8") + " " + args},
                       dir);
    };
    ASSERT_EQ(git("init -q .").code, 0);
    // Ties *.lng to the driver "lng"; without it git would not call the textconv set above.
    dir.write(".gitattributes", "*.lng diff=lng\n");
    kevra::writeWordList(dir.file("list.lng"), {{"DE"}, {{"Open", "\xC3\x96" "ffnen"}, {"Yes", "Ja"}}});
    // The second git names the user again because the lambda's options reach only the first one.
    ASSERT_EQ(git("add . && git -c user.name=t -c user.email=t@t commit -qm one").code, 0);
    kevra::writeWordList(dir.file("list.lng"), {{"DE"}, {{"Open", "\xC3\x96" "ffnen!"}, {"Yes", "Ja"}}});
    const auto diff = git("diff");
    ASSERT_EQ(diff.code, 0) << diff.err;
    EXPECT_NE(diff.out.find("\n-Open\t\xC3\x96" "ffnen\n+Open\t\xC3\x96" "ffnen!\n"), std::string::npos) << diff.out;
}

} // namespace
