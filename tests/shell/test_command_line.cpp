/*
 * Checks what the editor answers on its command line before a window opens, first by calling
 * AnswerCommandLine and FileParams directly, then by running the built program. AnswerCommandLine
 * gives an exit code when the program is to end: 0 with a text for standard output, or 2 with a
 * text for standard error. Without a code, start-up goes on.
 */
#include "editor/shell/command_line.h"
#include "support/run_tool.h"

#include <kevra/version.h>

#include <gtest/gtest.h>

TEST(CommandLine, AnswersHelpVersionAndUnknownOptionsBeforeAnyWindow)
{
    struct Case {
        QStringList args;
        // Tells whether QApplication has already removed its own options. While it is false,
        // "-platform offscreen" must be passed over as Qt's; the wording for "--bogus" differs
        // between the two stages.
        bool qtOptionsTaken;
        // Empty when the arguments ask for no answer and the editor should start.
        std::optional<int> code;
        QString out; // what the answer begins with
        QString err;
    };
    const Case cases[] = {
        {{"brixo-editor", "--version"}, true, 0, "brixo-editor " KEVRA_VERSION_STRING "\n", ""},
        {{"brixo-editor", "-v"}, true, 0, "brixo-editor " KEVRA_VERSION_STRING "\n", ""},
        {{"brixo-editor", "--help"}, true, 0, "Usage: brixo-editor [options] [FILE]\n", ""},
        // before QApplication took out "-platform offscreen", help is still help
        {{"brixo-editor", "-platform", "offscreen", "-h"}, false, 0, "Usage: brixo-editor", ""},
        {{"brixo-editor", "-platform", "offscreen"}, false, std::nullopt, "", ""},
        {{"brixo-editor", "--style=fusion", "-reverse", "x.lng"}, false, std::nullopt, "", ""},
        // before QApplication, an option that is neither ours nor Qt's is told at once
        {{"brixo-editor", "--bogus", "x.lng"}, false, 2, "",
         "brixo-editor: unknown option '--bogus'\nUsage: brixo-editor [options] [FILE]\n"},
        {{"brixo-editor", "--", "--bogus.lng"}, false, std::nullopt, "", ""},
        {{"brixo-editor", "--bogus", "x.lng"}, true, 2, "",
         "brixo-editor: Unknown option 'bogus'. (see 'brixo-editor --help')\n"},
        {{"brixo-editor", "--version=2"}, true, 2, "", "brixo-editor: Unexpected value after '--version'."},
        {{"brixo-editor", "My", "Word", "Lists/x.lng"}, true, std::nullopt, "", ""},
        {{"brixo-editor", "--", "-odd.lng", "--help"}, true, std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        QString out, err;
        EXPECT_EQ(brixo::AnswerCommandLine(c.args, c.qtOptionsTaken, out, err), c.code) << c.args.join(' ').toStdString();
        EXPECT_EQ(out.left(c.out.size()), c.out);
        // An error text is compared by its beginning, or just by the program's name where the row
        // gives none. In the other cases err must match exactly, which here means it stays empty.
        if (c.code == 2)
            EXPECT_TRUE(err.startsWith(c.err.isEmpty() ? "brixo-editor: " : c.err)) << err.toStdString();
        else
            EXPECT_EQ(err, c.err) << c.args.join(' ').toStdString();
    }
}

TEST(CommandLine, TheFileParamsLoseTheDashDashThatEndsTheOptions)
{
    EXPECT_EQ(brixo::FileParams({"--", "-odd", "name.lng"}), (QStringList{"-odd", "name.lng"}));
    // Only the first "--" ends the options; the second one is a parameter like any other and
    // stays.
    EXPECT_EQ(brixo::FileParams({"My", "--", "--"}), (QStringList{"My", "--"}));
    EXPECT_EQ(brixo::FileParams({"x.lng"}), QStringList{"x.lng"});
}

// Without any display: the answer comes before Qt looks for one.
TEST(CommandLine, TheProgramAnswersWithoutADisplay)
{
    TempDir dir;
    for (const std::string arg : {"--help", "--version"}) {
        // env removes both display variables for the child process alone. The xcb platform cannot
        // start without a display, so exit code 0 shows that no QApplication was needed.
        const auto r = runTool("env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM=xcb", BRIXO_EDITOR_EXE, arg},
                               dir);
        EXPECT_EQ(r.code, 0) << arg << r.err;
        EXPECT_NE(r.out.find("brixo-editor"), std::string::npos) << arg;
    }
    const auto r = runTool(BRIXO_EDITOR_EXE, {"-platform", "offscreen", "--no-such-option"}, dir);
    EXPECT_EQ(r.code, 2);
    // Compared from the end, which leaves room for other lines that may come before it on standard
    // error.
    EXPECT_TRUE(r.err.ends_with("brixo-editor: unknown option '--no-such-option'\nUsage: brixo-editor [options] [FILE]\n"
                                "(see 'brixo-editor --help')\n")) << r.err;
    // No display at all: the usage, not an abort in the window system.
    const auto bogus = runTool("env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM=xcb", BRIXO_EDITOR_EXE,
                                       "--bogus"}, dir);
    EXPECT_EQ(bogus.code, 2) << bogus.err;
    EXPECT_NE(bogus.err.find("Usage: brixo-editor"), std::string::npos) << bogus.err;
}
