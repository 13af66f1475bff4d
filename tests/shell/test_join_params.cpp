/*
 * Checks how the words of a command line become one file path again, and where the program then
 * looks for its data files. The start path and parameters are state of the whole process:
 * SetProgramStart records them, and JoinParams without arguments, InterfaceWordListPath and
 * ProgramFolder answer from that record. Each test that changes the record therefore ends by
 * setting the test program's own path and no parameters.
 */
#include "editor/shell/join_params.h"
#include "editor/shell/program_start.h"
#include "support/temp_dir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>

TEST(JoinParams, JoinsWithSingleBlanks)
{
    const std::pair<QStringList, QString> cases[] = {
        {{}, ""},
        {{"/home/a/x.lng"}, "/home/a/x.lng"},
        // an unquoted path split by the caller at its blanks
        {{"/home/a/My", "Word", "Lists/x.lng"}, "/home/a/My Word Lists/x.lng"},
        // two blanks in a row were one split: they come back as one
        {{"/tmp/two", "blanks.lng"}, "/tmp/two blanks.lng"},
        // a quoted parameter keeps its inner blanks
        {{"/tmp/a  b.lng"}, "/tmp/a  b.lng"},
        {{"C:\\My", "Word", "Lists\\x.lng"}, "C:\\My Word Lists\\x.lng"},
        {{"", "x"}, " x"},
    };
    for (const auto& [params, joined] : cases)
        EXPECT_EQ(brixo::JoinParams(params), joined) << params.join('|').toStdString();
}

TEST(JoinParams, JoinsTheRecordedStartParameters)
{
    // Nothing has to exist at this path: a word list found in neither place is still reported
    // beside the program.
    brixo::SetProgramStart("/opt/brixo/brixo-editor", {"/home/a/My", "Word", "Lists/x.lng"});
    EXPECT_EQ(brixo::JoinParams(), "/home/a/My Word Lists/x.lng");
    EXPECT_EQ(brixo::InterfaceWordListPath(), "/opt/brixo/BrixoEditor.LNG");
    EXPECT_EQ(brixo::ProgramFolder(), "/opt/brixo");
    brixo::SetProgramStart(QCoreApplication::applicationFilePath(), {});
    EXPECT_EQ(brixo::JoinParams(), "");
}

TEST(ProgramStart, DataFilesLieBesideTheProgramOrInItsInstalledDataFolder)
{
    // bin/ as an installed program has it, share/brixo-editor/ beside it.
    struct Case {
        bool beside, installed;
        const char* found;
    };
    const Case cases[] = {
        {true, false, "bin/BrixoEditor.LNG"},
        {false, true, "share/brixo-editor/BrixoEditor.LNG"},
        {true, true, "bin/BrixoEditor.LNG"}, // the build folder's own copy wins
        {false, false, "bin/BrixoEditor.LNG"},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, so that a word list written for one row cannot decide the
        // next.
        TempDir dir;
        std::filesystem::create_directories(dir.path() / "bin");
        std::filesystem::create_directories(dir.path() / "share/brixo-editor");
        if (c.beside)
            dir.write("bin/BrixoEditor.LNG", "x");
        if (c.installed)
            dir.write("share/brixo-editor/BrixoEditor.LNG", "x");
        const QString root = QString::fromStdString(dir.path().string());
        brixo::SetProgramStart(root + "/bin/brixo-editor", {});
        EXPECT_EQ(brixo::InterfaceWordListPath(), root + "/" + c.found) << c.beside << c.installed;
        // This page is written in neither folder, so the answer is the path in bin for all four
        // rows, although share/brixo-editor exists each time.
        EXPECT_EQ(brixo::DataFilePath(root + "/bin", "Brixoeditor.html"), root + "/bin/Brixoeditor.html");
    }
    brixo::SetProgramStart(QCoreApplication::applicationFilePath(), {});
}
