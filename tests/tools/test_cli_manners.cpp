// End-to-end tests of what every command shares: "-" for the standard
// streams, pipes as inputs, "--", errors that name their file, exit codes.

#include "kevra/core/wordlist_file.h"
#include "support/run_tool.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace {

// The path is kept as a string because shell() must quote it for bash.
const std::string kExe = BRIXO_LNG_EXE;
const kevra::WordListContents kList{{"DE", "FR"}, {{"Open", "\xC3\x96" "ffnen", "Ouvrir"}, {"Yes", "Ja", "Oui"}}};

// Runs a bash command line in `dir`, with $B the tool; for pipes and redirections.
ToolResult shell(const TempDir& dir, const std::string& line)
{
    // Bash is needed for the <(...) form. Changing into the folder first lets the cases use short
    // relative names, which the error messages then repeat as they were typed. If the cd fails,
    // the line is not run.
    return runTool("bash", {"-c", "cd " + shellQuote(dir.file("")) + " && B=" + shellQuote(kExe) + " && " + line},
                   dir);
}

struct MannersCase {
    std::string name;
    std::string line;     // run by bash in a folder holding list.lng and list.tsv
    std::string expected; // what standard output must hold: "@list" is list.lng's bytes
};

class StandardStreams : public testing::TestWithParam<MannersCase> {};

TEST_P(StandardStreams, ReadAndWriteThemAsFiles)
{
    TempDir dir;
    kevra::writeWordList(dir.file("list.lng"), kList);
    // The file as the library wrote it is the reference for "@list", so build and merge must match
    // it byte for byte.
    const std::string bytes = TempDir::read(dir.file("list.lng"));
    const std::string tsv = "#\tDE\tFR\nOpen\t\\xc3\\x96ffnen\tOuvrir\nYes\tJa\tOui\n";
    dir.write("list.tsv", tsv);
    const auto r = shell(dir, GetParam().line);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, GetParam().expected == "@list" ? bytes : GetParam().expected);
}

// The same text as the list.tsv made in the test above: what dump prints for kList is also what
// build turns back into it. Change both together.
const std::string kTsv = "#\tDE\tFR\nOpen\t\\xc3\\x96ffnen\tOuvrir\nYes\tJa\tOui\n";

// Pipes, named pipes and process substitutions cannot be rewound, so the tool has to take a list
// in one pass. In TranslateCrLfLines the CR is dropped and the blank third line still gets its own
// blank line of output, so answers stay in step with questions. After "--" even "--language=2",
// "-h" and "-o" are plain operands; translate gives back a text the list does not hold unchanged,
// which makes them visible in the output.
INSTANTIATE_TEST_SUITE_P(
    Cases, StandardStreams,
    testing::Values(MannersCase{"DumpDash", "$B dump - < list.lng", kTsv},
                    MannersCase{"DumpDevStdin", "cat list.lng | $B dump /dev/stdin", kTsv},
                    MannersCase{"DumpPipe", "$B dump <(cat list.lng)", kTsv},
                    MannersCase{"DumpNamedPipe", "mkfifo fifo && { cat list.lng > fifo & } && $B dump fifo", kTsv},
                    MannersCase{"BuildBothWays", "cat list.tsv | $B build - -o -", "@list"},
                    MannersCase{"BuildDevStdout", "$B build list.tsv -o /dev/stdout | cat", "@list"},
                    MannersCase{"MergeFromPipe", "$B merge list.lng <(cat list.lng) -o -", "@list"},
                    MannersCase{"TranslateListFromPipe", "$B translate <(cat list.lng) --language 2 Open", "Ouvrir\n"},
                    MannersCase{"TranslateCrLfLines", "printf 'Open\\r\\nYes\\r\\n\\r\\n' | $B translate list.lng "
                                                      "--language 2 --stdin",
                                "Ouvrir\nOui\n\n"},
                    MannersCase{"OptionEqualsValue", "$B translate list.lng --language=2 Open", "Ouvrir\n"},
                    MannersCase{"OptionEqualsAfterDashDashIsAnOperand", "$B translate list.lng --language=1 -- --language=2",
                                "--language=2\n"},
                    MannersCase{"DashDashEndsOptionsAndHelp", "$B translate list.lng -- -h --help", "-h\n--help\n"},
                    MannersCase{"DashDashBeforeAFileName", "cp list.lng ./-o && $B dump -- -o", kTsv}),
    [](const auto& info) { return info.param.name; });

TEST(CommandLine, WritingToTheStandardOutputLinkLeavesTheLink)
{
    TempDir dir;
    kevra::writeWordList(dir.file("list.lng"), kList);
    ASSERT_EQ(symlink("/dev/stdout", dir.file("out").c_str()), 0);
    // The exit code is that of wc, the last command of the pipe, so the byte count is what shows
    // that the merged list came through.
    const auto r = shell(dir, "$B merge list.lng list.lng -o out | wc -c");
    ASSERT_EQ(r.code, 0) << r.err;
    // Merging a list with itself adds nothing, so as many bytes as list.lng has must reach the
    // pipe.
    EXPECT_EQ(std::stoul(r.out), TempDir::read(dir.file("list.lng")).size());
    struct stat st {};
    // lstat looks at the link itself; stat would follow it and could not tell whether it was
    // replaced by a file.
    ASSERT_EQ(lstat(dir.file("out").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(CommandLine, AFileUnderDevIsSavedLikeAnyOtherAndTheStandardOutputLinkWrittenThrough)
{
    // /dev/shm holds ordinary files: a save replaces them whole (a longer old
    // file leaves no tail) and creates new ones. /dev/stdout, even when it
    // leads to a file, is written through.
    struct stat shm {};
    if (stat("/dev/shm", &shm) != 0 || !S_ISDIR(shm.st_mode) || access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no writable /dev/shm here";
    TempDir dir;
    dir.write("list.tsv", "#\tDE\nOpen\t\\xc3\\x96ffnen\n");
    // The process id keeps test runs at the same time apart, as this name is outside the TempDir.
    const std::string target = "/dev/shm/brixo-lng-test-" + std::to_string(getpid()) + ".lng";
    for (const bool existed : {true, false}) {
        // The unnamed stream is closed at the end of the statement, so the old content is on file
        // before the tool starts.
        if (existed)
            std::ofstream(target, std::ios::binary) << std::string(1000, 'x');
        // The second build writes to an ordinary folder and serves as the reference for the first.
        const auto r = shell(dir, "$B build list.tsv -o " + target + " && $B build list.tsv -o list.lng");
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(TempDir::read(target), TempDir::read(dir.file("list.lng"))) << existed;
        // The TempDir does not cover this path, and the second round needs it to be absent.
        std::remove(target.c_str());
    }
    // The redirection makes /dev/stdout lead to the regular file through.lng, which has to receive
    // the list.
    const auto r = shell(dir, "$B build list.tsv -o /dev/stdout > through.lng");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(TempDir::read(dir.file("through.lng")), TempDir::read(dir.file("list.lng")));
}

TEST(CommandLine, EachErrorNamesItsFileWithTheSystemsText)
{
    TempDir dir;
    kevra::writeWordList(dir.file("list.lng"), kList);
    const std::string bytes = TempDir::read(dir.file("list.lng"));
    dir.write("cut.lng", bytes.substr(0, bytes.size() - 3));
    // Its output (over a megabyte) is handed on while the list is still read.
    kevra::WordListContents big{{"DE"}, {}};
    // Escaped, a late row such as number 79999 takes 31 bytes with its tab and line feed, so the
    // dump comes to more than two million bytes.
    for (int r = 0; r < 80000; ++r)
        big.rows.push_back({"text " + std::to_string(r), "Text \xC3\xA4 " + std::to_string(r)});
    kevra::writeWordList(dir.file("big.lng"), big);
    // The lines run in this order in one folder, and what one creates (words.lng, empty.lng, d) is
    // still there for the next. Bad usage gives 2 and a hint to the help, other failures give 1.
    // On Linux /dev/full takes no data and fails each write for lack of space, which tests the
    // output side without filling a disk. When the input is bad as well, as with build from
    // /dev/null, the input is named.
    struct Case {
        std::string line, err;
        int code;
    } cases[] = {
        {"$B merge list.lng list.lng cut.lng -o x.lng",
         "brixo-lng merge: unexpected argument 'cut.lng'\nTry 'brixo-lng merge --help'.\n", 2},
        {"$B merge list.lng cut.lng -o x.lng", "brixo-lng: cut.lng: Read beyond end of file\n", 1},
        {"$B dump - < cut.lng", "brixo-lng: standard input: Read beyond end of file\n", 1},
        {"$B merge list.lng list.lng -o no/such/x.lng", "brixo-lng: no/such/x.lng: No such folder\n", 1},
        {"$B dump no/such/x.lng", "brixo-lng: no/such/x.lng: No such folder\n", 1},
        {"echo words and words > words.lng && $B dump words.lng", "brixo-lng: words.lng: not a word list\n", 1},
        {": > empty.lng && $B stats empty.lng", "brixo-lng: empty.lng: not a word list\n", 1},
        {"mkdir d && $B dump d", "brixo-lng: d: is a folder\n", 1},
        {"$B translate missing.lng Open", "brixo-lng: missing.lng: File not found\n", 1},
        {"$B dump list.lng > /dev/full", "brixo-lng: standard output: Disk full\n", 1},
        {"$B build - -o /dev/full < /dev/null", "brixo-lng: standard input: line 1: the first line must start with '#'\n", 1},
        {"$B new -l DE -o /dev/full", "brixo-lng: /dev/full: Disk full\n", 1},
        {"$B new -l DE -o - > /dev/full", "brixo-lng: standard output: Disk full\n", 1},
        {"$B export list.lng --format xliff -o /dev/full", "brixo-lng: /dev/full: Disk full\n", 1},
        {"$B export list.lng --format csv -o - > /dev/full", "brixo-lng: standard output: Disk full\n", 1},
        // a failing output is never blamed on the input read meanwhile
        {"$B dump big.lng > /dev/full", "brixo-lng: standard output: Disk full\n", 1},
        {"$B dump big.lng --utf8 > /dev/full", "brixo-lng: standard output: Disk full\n", 1},
        {"$B export big.lng --format po -o - > /dev/full", "brixo-lng: standard output: Disk full\n", 1},
        {"$B merge big.lng big.lng -o - > /dev/full", "brixo-lng: standard output: Disk full\n", 1},
        {"$B translate big.lng 'text 1' > /dev/full", "brixo-lng: standard output: Disk full\n", 1},
        {"$B --help > /dev/full", "brixo-lng: standard output: Disk full\n", 1},
    };
    for (const auto& c : cases) {
        const auto r = shell(dir, c.line);
        EXPECT_EQ(r.err, c.err) << c.line;
        EXPECT_EQ(r.code, c.code) << c.line;
    }
    // Two of the cases name x.lng as output, one with an argument too many and one with a cut
    // input; neither may create it.
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.lng")));
}

TEST(CommandLine, OptionEqualsValueIsCheckedLikeTheOptionItself)
{
    TempDir dir;
    kevra::writeWordList(dir.file("list.lng"), kList);
    // "--source=1" and "--source 0" are the same option in two spellings, so the pair counts as a
    // repeat. The value is not simply ignored for a switch such as --utf8.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"dump", "list.lng", "--utf8=yes"}, "brixo-lng dump: --utf8 takes no value\nTry 'brixo-lng dump --help'.\n"},
        {{"dump", "list.lng", "--bogus=1"}, "brixo-lng dump: unknown option '--bogus'\nTry 'brixo-lng dump --help'.\n"},
        {{"translate", "list.lng", "--source=1", "--source", "0", "Open"},
         "brixo-lng translate: --source given twice\nTry 'brixo-lng translate --help'.\n"},
    };
    for (const auto& [args, err] : cases) {
        const auto r = runTool(kExe, args, dir);
        // In each case the third argument is the option under test, so it labels a failure.
        EXPECT_EQ(r.code, 2) << args[2];
        EXPECT_EQ(r.err, err) << args[2];
    }
}

TEST(CommandLine, HelpListsTheExitCodes)
{
    TempDir dir;
    // The first element spells out its type so that the braced list can be deduced as a list of
    // vectors; the second then converts to it.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"merge", "--help"}}) {
        const auto r = runTool(kExe, args, dir);
        EXPECT_EQ(r.code, 0);
        EXPECT_NE(r.out.find("Exit status: 0 done, 1 failed, 2 bad usage."), std::string::npos) << args[0];
    }
}

} // namespace
