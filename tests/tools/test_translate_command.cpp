// End-to-end tests of "brixo-lng translate", run as the real executable.

#include "kevra/core/wordlist_file.h"
#include "support/kevra_example.h"
#include "support/run_tool.h"

#include <gtest/gtest.h>

namespace {

// Every test gets its own temporary folder with a fresh example.lng, so a test may overwrite the
// list without touching another. dir is declared before file because file is initialised from it.
struct TranslateCommand : testing::Test {
    TempDir dir;
    std::string file = dir.file("example.lng");

    TranslateCommand() { kevra::writeWordList(file, kExample); }

    // Takes args by value so the command's name can be put in front of them. input becomes the
    // program's standard input, empty unless a test gives one.
    ToolResult run(std::vector<std::string> args, const std::string& input = "")
    {
        args.insert(args.begin(), "translate");
        return runTool(BRIXO_LNG_EXE, args, dir, input);
    }
};

TEST_F(TranslateCommand, TranslatesEachTextWithTheComponentsOptions)
{
    // Each text gives one output line, in order. A text without a translation, such as "&Help",
    // comes back with its ampersand, while "&&" leaves an empty line.
    const auto r = run({file, "--language", "2", "--filter-symbols", "--substrings", "&Open", "Open the file",
                        "File, file", "&Help", "&&", "Save"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Abrir\nOpen the Archivo\nArchivo, Archivo\n&Help\n\nGuardar\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(TranslateCommand, DefaultsAreThoseOfTheComponent)
{
    // language 0, no filtering, case folded, no substrings
    const auto r = run({file, "OPEN", "&Open", "Open it"});
    EXPECT_EQ(r.code, 0) << r.err;
    // OPEN is found despite its case and comes back in the list's own spelling. The other two
    // would need symbol filtering or substrings, so they return unchanged.
    EXPECT_EQ(r.out, "Open\n&Open\nOpen it\n");
}

TEST_F(TranslateCommand, LanguageByNameSourceAndCaseSensitivity)
{
    // --source 2 looks the texts up among those of language 2 instead of language 0.
    auto r = run({file, "--language-name", "dutch", "--source", "2", "Abrir", "abrir"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Openen\nOpenen\n");
    r = run({file, "--language-name", "dutch", "--source", "2", "--case-sensitive", "Abrir", "abrir"});
    EXPECT_EQ(r.out, "Openen\nabrir\n");
}

TEST_F(TranslateCommand, ReadsEscapedLinesFromStandardInput)
{
    // Replaces the fixture's list with one whose source texts hold a real tab and a real CR LF.
    kevra::writeWordList(file, {{"DE"}, {{"Tab\there", "\xC4nderung"}, {"Line\r\nbreak", "Zeile"}}});
    // The doubled backslashes send escapes, not control characters. They are decoded before the
    // lookup and the result is escaped again, so byte C4 prints as \xc4. The empty line keeps its
    // place, and the last line counts without a line feed.
    const auto r = run({file, "--language", "1", "--stdin"}, "Tab\\there\nLine\\r\\nbreak\nother\\x01\n\nlast");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "\\xc4nderung\nZeile\nother\\x01\n\nlast\n");
}

TEST_F(TranslateCommand, FileDamagedInsideARowKeepsTheRowsBeforeIt)
{
    // Without its final byte the row for No is incomplete. That is no error here: No is treated as
    // a text without a translation, and the exit code stays 0.
    const std::string whole = kevra::serializeWordList({{"DE"}, {{"Yes", "Ja"}, {"No", "Nein"}}});
    const auto damaged = dir.write("damaged.lng", whole.substr(0, whole.size() - 1));
    const auto r = run({damaged, "--language", "1", "Yes", "No"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Ja\nNo\n");
}

struct ErrorCase {
    std::vector<std::string> args; // "@" stands for the word list file
    // The text after the program's prefix. @missing and @cut in it become real paths once the test
    // runs.
    std::string message;
    bool usage = false; // a command line the command cannot parse: named with the command, and its help
};

class TranslateErrors : public TranslateCommand, public testing::WithParamInterface<ErrorCase> {};

TEST_P(TranslateErrors, PrintOneLineAndNoOutput)
{
    // The cases are built before any temporary folder exists, so they hold placeholders that are
    // turned into paths here. The cut file is built with an explicit length of 9, as its zero
    // bytes would otherwise end the string early.
    std::vector<std::string> args;
    for (const auto& a : GetParam().args)
        if (a == "@")
            args.push_back(file);
        else if (a == "@missing")
            args.push_back(dir.file("missing.lng"));
        else if (a == "@cut") // two languages, and the first name breaks off
            args.push_back(dir.write("cut.lng", std::string("\x02\0\0\0\x02\0\0\0D", 9)));
        else
            args.push_back(a);
    std::string message = GetParam().message;
    // The counts 8 and 4 are the lengths of the placeholders. Only the first occurrence is
    // replaced, so a message can name each file once.
    if (const auto at = message.find("@missing"); at != std::string::npos)
        message.replace(at, 8, dir.file("missing.lng"));
    if (const auto at = message.find("@cut"); at != std::string::npos)
        message.replace(at, 4, dir.file("cut.lng"));
    // All cases get a translatable line on standard input, so those with --stdin fail for their
    // own reason and not for want of text.
    const auto r = run(args, "Open\n");
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(r.out, "");
    if (GetParam().usage)
        EXPECT_EQ(r.err, "brixo-lng translate: " + message + "\nTry 'brixo-lng translate --help'.\n");
    else
        EXPECT_EQ(r.err, "brixo-lng: " + message + "\n");
}

// The example list has languages 0 to 2, so 3 and -1 lie just outside on either side. Text
// arguments are numbered from 1 after FILE: in the bad escape case Open is argument 1 and the bad
// text argument 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, TranslateErrors,
    testing::Values(ErrorCase{{"@missing", "Open"}, "@missing: File not found"},
                    ErrorCase{{"@cut", "Open"}, "@cut: Read beyond end of file"},
                    ErrorCase{{"-", "--stdin"}, "standard input cannot hold both FILE and the texts"},
                    ErrorCase{{"@", "--language", "3", "Open"}, "Invalid language!"},
                    ErrorCase{{"@", "--language", "-1", "Open"}, "Invalid language!"},
                    ErrorCase{{"@", "--language", "x", "Open"}, "--language needs a whole number, not 'x'"},
                    ErrorCase{{"@", "--language", "1", "--language-name", "DUTCH", "Open"},
                              "give --language or --language-name once", true},
                    ErrorCase{{"@", "--bogus", "Open"}, "unknown option '--bogus'", true},
                    ErrorCase{{"@"}, "missing TEXT (or --stdin)", true},
                    ErrorCase{{"@", "--stdin", "Open"}, "give TEXT arguments or --stdin, not both", true},
                    ErrorCase{{"@", "Open", "bad\\q"}, "argument 2: bad escape: \\q"},
                    ErrorCase{{"--language"}, "--language needs a value", true},
                    ErrorCase{{}, "missing FILE", true}));

TEST_F(TranslateCommand, UnknownLanguageNameAndSourceAreNamed)
{
    auto r = run({file, "--language-name", "GERMAN", "Open"});
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(r.err, "brixo-lng: no language named 'GERMAN' in " + file + "\n");
    r = run({file, "--source", "3", "Open"});
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(r.err, "brixo-lng: --source 3 is not a language of " + file + " (0 to 2)\n");
}

TEST_F(TranslateCommand, BadLineOfStandardInputWritesNothing)
{
    // The first line could be translated, yet nothing may be printed: one bad line anywhere voids
    // the whole output.
    const auto r = run({file, "--language", "1", "--stdin"}, "Open\nbad\\x4\n");
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "brixo-lng: line 2: bad escape: \\x needs two hex digits\n");
}

TEST_F(TranslateCommand, ATranslationThatMultipliesTheTextIsAnError)
{
    // "ab" becomes 4 MB: 200 of them would make 800 MB, beyond 16 times the
    // text plus 64 MB.
    const auto list = dir.file("multiplying.lng");
    kevra::writeWordList(list, {{"DE"}, {{"ab", std::string(4 << 20, 'x')}, {"Yes", "Ja"}}});
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "ab ";
    auto r = run({list, "--language", "1", "--substrings", "Yes", text});
    // Yes, argument 1, has a translation, but the failure of argument 2 must keep it from being
    // printed too.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "brixo-lng: argument 2: the translation would be larger than 16 times the text plus 64 MB ("
                         + list + ")\n");
    r = run({list, "--language", "1", "--substrings", "ab ab"});
    EXPECT_EQ(r.code, 0) << r.err;
    // Two matches of 4 MB each stay below the limit. The 2 extra bytes are the space between them
    // and the final line feed.
    EXPECT_EQ(r.out.size(), size_t(8 << 20) + 2);
}

TEST_F(TranslateCommand, HelpExplainsTheUse)
{
    const auto r = run({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("Usage: brixo-lng translate FILE"), std::string::npos);
}

} // namespace
