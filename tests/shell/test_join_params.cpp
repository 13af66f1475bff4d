#include "editor/shell/join_params.h"
#include "editor/shell/program_start.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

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
    brixo::SetProgramStart("/opt/brixo/brixo-editor", {"/home/a/My", "Word", "Lists/x.lng"});
    EXPECT_EQ(brixo::JoinParams(), "/home/a/My Word Lists/x.lng");
    EXPECT_EQ(brixo::InterfaceWordListPath(), "/opt/brixo/BrixoEditor.LNG");
    EXPECT_EQ(brixo::ProgramFolder(), "/opt/brixo");
    brixo::SetProgramStart(QCoreApplication::applicationFilePath(), {});
    EXPECT_EQ(brixo::JoinParams(), "");
}
