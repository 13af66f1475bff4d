/*
 * Checks the way of file names between the system's bytes and QString. FileNameFromBytes and
 * FileNameToBytes must undo each other even where the bytes are not valid UTF-8, and
 * FileNameIsText tells the two kinds apart. ParamsFromArgv and AbsoluteFileName have to keep such
 * bytes as well.
 */
#include "editor/shell/file_name.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <random>

TEST(FileName, EveryByteStringComesBackExactly)
{
    const QByteArray table[] = {
        "plain.lng", "bad\xff.lng", "\xc3\xa4rger.lng", "\xc3.lng", "\xed\xa0\x80.lng", "\xe0\x80\xaf",
        "\xf4\x90\x80\x80", "\xf0\x9f\x98\x80.lng", "\xef\xbf\xbd.lng", "\x80\xbf\xfe\xff",
    };
    for (const QByteArray& bytes : table)
        EXPECT_EQ(brixo::FileNameToBytes(brixo::FileNameFromBytes(bytes)), bytes) << bytes.toHex().toStdString();

    // The fixed seed gives the same names in each run, so a failure can be repeated.
    std::mt19937 random(11);
    for (int n = 0; n < 2000; ++n) {
        // Lengths run from 0 to 11, the empty name included. About half the bytes are 0x80 or
        // above; zero is left out, as it would end a file name.
        QByteArray bytes(static_cast<qsizetype>(random() % 12), '\0');
        for (char& c : bytes)
            c = static_cast<char>(random() % 2 ? 0x80 + random() % 0x80 : 1 + random() % 0x7f);
        ASSERT_EQ(brixo::FileNameToBytes(brixo::FileNameFromBytes(bytes)), bytes) << bytes.toHex().toStdString();
    }
}

TEST(FileName, ValidNamesReadAsTextAndOthersDoNot)
{
    for (const QByteArray bytes : {"/tmp/a b.lng", "/tmp/\xc3\xa4rger \xf0\x9f\x98\x80.lng", "\xef\xbf\xbd"}) {
        // Valid names must be the very strings Qt makes of them, or they would not compare equal
        // to names that come from Qt.
        EXPECT_EQ(brixo::FileNameFromBytes(bytes), QFile::decodeName(bytes));
        EXPECT_TRUE(brixo::FileNameIsText(brixo::FileNameFromBytes(bytes)));
    }
    // The byte that QFile would read as U+FFFD stays apart from a real U+FFFD.
    const QString bad = brixo::FileNameFromBytes("bad\xff.lng");
    EXPECT_NE(bad, QFile::decodeName("bad\xef\xbf\xbd.lng"));
    EXPECT_FALSE(brixo::FileNameIsText(bad));
}

TEST(FileName, ParametersAreTheArgumentsAfterTheProgram)
{
    const char* const argv[] = {"brixo-editor", "/tmp/My", "bad\xff.lng"};
    const QStringList params = brixo::ParamsFromArgv(3, argv);
    ASSERT_EQ(params.size(), 2);
    EXPECT_EQ(params[0], "/tmp/My");
    EXPECT_EQ(brixo::FileNameToBytes(params[1]), QByteArray("bad\xff.lng"));
}

TEST(FileName, AbsoluteNamesStartAtTheRoot)
{
    // The expected names are built as bytes, since one of them holds a byte that is not UTF-8.
    const QByteArray here = QDir::currentPath().toLocal8Bit();
    const struct {
        const char* given;
        QByteArray expected;
    } cases[] = {
        {"w1.lng", here + "/w1.lng"},
        {"./w1.lng", here + "/w1.lng"},
        {"sub//./w1.lng", here + "/sub/w1.lng"},
        {"../w1.lng", here + "/../w1.lng"}, // a link may lead ".." elsewhere: left as it is
        {"/tmp/a b.lng", "/tmp/a b.lng"},
        {"/tmp/./x//w1.lng", "/tmp/x/w1.lng"},
        {"bad\xff.lng", here + "/bad\xff.lng"},
        {"", ""},
    };
    // The empty name stays empty and does not become the current folder.
    for (const auto& c : cases)
        EXPECT_EQ(brixo::FileNameToBytes(brixo::AbsoluteFileName(brixo::FileNameFromBytes(c.given))), c.expected)
            << c.given;
}
