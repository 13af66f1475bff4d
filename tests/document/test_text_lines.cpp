/*
 * Checks how a block of bytes is split into lines, by fixed cases and by comparison with a slow
 * reader that takes one byte at a time. By default a CR ends a line and takes one following LF
 * with it, a lone LF is ordinary text, and byte 26 ends the whole text. A second mode lets a lone
 * LF end a line too, and a companion function tells whether line feeds are the sole line ends.
 * Reading from a path must give the same lines or an error with a fixed text.
 */
#include "editor/document/text_lines.h"

#include "kevra/core/io_error.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <random>

using brixo::textLines;
using Lines = std::vector<std::string>;

namespace {

// Copies each piece into a string of its own, so results can be compared with plain lists.
Lines lines(std::string_view bytes)
{
    Lines out;
    for (auto l : textLines(bytes))
        out.emplace_back(l);
    return out;
}

// A reader written as the platform reads a text file, one byte at a time:
// at the end of a line it skips the CR and an LF right after it.
Lines referenceLines(const std::string& bytes)
{
    Lines out;
    size_t p = 0;
    // Byte 26 counts as the end wherever it stands, so a line being collected stops there and is
    // still pushed, while a text that starts with it gives no line.
    auto eof = [&] { return p >= bytes.size() || bytes[p] == 26; };
    while (!eof()) {
        std::string line;
        while (!eof() && bytes[p] != '\r')
            line += bytes[p++];
        if (!eof() && bytes[p] == '\r') {
            ++p;
            // Just one LF is skipped: in a, CR, LF, LF, b the second LF opens the next line.
            if (p < bytes.size() && bytes[p] == '\n')
                ++p;
        }
        out.push_back(line);
    }
    return out;
}

struct LineCase {
    const char* name;
    std::string bytes;
    Lines expected;
};
// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

} // namespace

class TextLines : public testing::TestWithParam<LineCase> {};

TEST_P(TextLines, SplitAsThePlatformReadsText)
{
    EXPECT_EQ(lines(GetParam().bytes), GetParam().expected);
}

// Literals are split after an escape when a hex digit follows, since \x1A and abc would otherwise
// read as one escape. The text holding a NUL is given its length, 5 bytes in and 3 out, because a
// plain literal would stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLines,
    testing::Values(
        LineCase{"EmptyTextHasNoLine", "", {}},
        LineCase{"CtrlZFirstHasNoLine", std::string("\x1A" "abc\r\n"), {}},
        LineCase{"CrLf", "Open\r\nOPEN\r\nopen file\r\n", {"Open", "OPEN", "open file"}},
        LineCase{"LastLineWithoutCrCounts", "a\r\nb", {"a", "b"}},
        LineCase{"FinalCrAddsNoEmptyLine", "a\r", {"a"}},
        LineCase{"LoneCrEndsALine", "a\rb\r", {"a", "b"}},
        LineCase{"LoneLfIsPartOfTheLine", "a\nb\nc\n", {"a\nb\nc\n"}},
        LineCase{"LfAfterCrLfStartsTheNextLine", "a\r\n\nb", {"a", "\nb"}},
        LineCase{"BlankLines", "\r\n\r\nx\r\n", {"", "", "x"}},
        LineCase{"LfCrIsOneLineEndingInLf", "a\n\rb", {"a\n", "b"}},
        LineCase{"CtrlZEndsTheText", std::string("a\r\nb\x1A" "c\r\nd"), {"a", "b"}},
        LineCase{"CtrlZRightAfterCr", std::string("a\r\x1A\nb"), {"a"}},
        LineCase{"BlanksAndQuotesAreKept", "  'x' \t\r\n", {"  'x' \t"}},
        LineCase{"HighBytesAndNul", std::string("\xE4\0b\r\n", 5), {std::string("\xE4\0b", 3)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextLines, HaveNoLengthLimit)
{
    const std::string longLine(1 << 20, 'x');
    EXPECT_EQ(lines(longLine + "\r\nend"), (Lines{longLine, "end"}));
}

TEST(TextLines, MatchTheByteReaderOnGeneratedTexts)
{
    std::mt19937 rng(7);
    // CR and LF stand twice to make line ends frequent. Every third round draws from the first
    // five bytes, which leaves out byte 26, so those texts are read to their end.
    const char alphabet[] = {'a', 'B', ' ', '\r', '\n', '\x1A', '\r', '\n'};
    for (int round = 0; round < 5000; ++round) {
        std::string bytes;
        const int n = static_cast<int>(rng() % 16);
        for (int i = 0; i < n; ++i)
            bytes += alphabet[rng() % (round % 3 == 0 ? 5 : 8)];
        ASSERT_EQ(lines(bytes), referenceLines(bytes)) << testing::PrintToString(bytes);
    }
}

TEST(TextLines, ReadFromAFileOrReportTheSystemText)
{
    TempDir dir;
    EXPECT_EQ(brixo::readTextLines(dir.write("t.txt", "one\r\ntwo")), (Lines{"one", "two"}));
    try {
        brixo::readTextLines(dir.file("missing.txt"));
        FAIL() << "no error";
    } catch (const kevra::IoError& e) {
        EXPECT_EQ(std::string(e.what()), "File not found");
    }
}

namespace {

struct LfCase {
    std::string bytes;
    Lines lines;
    bool lineFeedsOnly;
};

} // namespace

TEST(TextLinesWithLineFeeds, ALoneLineFeedEndsALineAndCrLfStaysOneEnd)
{
    // Without any line end the answer to line feeds only is false, as for the empty text. A CR
    // behind byte 26 does not count, so the sixth case is still true.
    const LfCase cases[] = {
        {"a\nb\n", {"a", "b"}, true},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}, false},
        {"a\n\nb", {"a", "", "b"}, true},
        {"a\n\r\nb", {"a", "", "b"}, false},
        {"one line", {"one line"}, false},
        {"a\nb\x1A\r\n", {"a", "b"}, true},
        {"", {}, false},
    };
    for (const auto& c : cases) {
        Lines got;
        for (auto l : textLines(c.bytes, brixo::LineEnds::CarriageReturnOrLineFeed))
            got.emplace_back(l);
        EXPECT_EQ(got, c.lines) << c.bytes;
        EXPECT_EQ(brixo::endsLinesWithLineFeedsOnly(c.bytes), c.lineFeedsOnly) << c.bytes;
    }
}
