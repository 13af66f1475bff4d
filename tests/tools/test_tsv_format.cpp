#include "tools/brixo-lng/cli.h"
#include "tools/brixo-lng/list_rows.h"
#include "tools/brixo-lng/text_cells.h"
#include "tools/brixo-lng/tsv_format.h"
#include "tools/brixo-lng/tsv_text.h"

#include "kevra/core/io_error.h"

#include "support/cpu_models.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

using namespace brixo::lng;

TEST(TsvFormat, EscapesEveryByteClass)
{
    struct Case {
        std::string raw, escaped;
    };
    const Case cases[] = {
        {"plain text", "plain text"},
        {"a\\b", "a\\\\b"},
        {"a\tb\rc\nd", "a\\tb\\rc\\nd"},
        {std::string("\x00\x01\x1f", 3), "\\x00\\x01\\x1f"},
        {"\x7f\x80\xe9\xff", "\\x7f\\x80\\xe9\\xff"},
        {"~ #&", "~ #&"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escapeCell(c.raw), c.escaped);
        EXPECT_EQ(unescapeCell(c.escaped), c.raw);
    }
}

// Each test below runs once per path putEscaped can take: AVX-512 where
// this processor has it, SSSE3 (Haswell, Nehalem) and SSE2 (Baseline).
class EscapeWidths : public OnEachCpuModel {};
INSTANTIATE_TEST_SUITE_P(TsvFormat, EscapeWidths, kEachCpuModel, cpuModelName);

TEST_P(EscapeWidths, EveryByteAnywhereInALongCellEscapesAsOnItsOwn)
{
    // Long cells are looked at many bytes a step: each byte value at the
    // first, middle and last places of such a step, and after it.
    for (int b = 0; b < 256; ++b)
        for (size_t at : {0, 7, 15, 16, 17, 31, 32, 39}) {
            std::string raw(40, 'a');
            raw[at] = static_cast<char>(b);
            const std::string one = escapeCell(std::string(1, static_cast<char>(b)));
            const std::string expected = std::string(at, 'a') + one + std::string(39 - at, 'a');
            ASSERT_EQ(escapeCell(raw), expected) << b << " at " << at;
            EXPECT_EQ(unescapeCell(expected), raw);
        }
}

// Cells of random runs of the given pieces, each cell's escaped form
// expected to be its pieces' forms one after another.
template <typename Escape>
void expectPiecewise(const std::vector<std::string>& pieces, const Escape& escape)
{
    std::mt19937 rng(7);
    for (int n = 0; n < 3000; ++n) {
        std::string raw, expected;
        for (int k = static_cast<int>(rng() % 40); k > 0; --k) {
            const std::string& piece = pieces[rng() % pieces.size()];
            for (int repeat = static_cast<int>(rng() % 12) + 1; repeat > 0; --repeat) {
                raw += piece;
                expected += escape(piece);
            }
        }
        ASSERT_EQ(escape(raw), expected) << n;
    }
}

TEST_P(EscapeWidths, RunsOfEveryKindEscapeAsTheirBytesOneByOne)
{
    // Texts in other scripts are runs of bytes from 0x80 escaped many at a
    // step: runs of each kind, of every length, meeting anywhere.
    expectPiecewise({"a", "b c", "\\", "\t", std::string(1, '\0'), "\x7f", "\x80", "\xd0\x96", "\xe4\xb8\xad", "\xff"},
                    [](const std::string& raw) { return escapeCell(raw); });
}

TEST(TsvFormat, UnicodeTextOfRunsShowsAsText)
{
    // The readable form: a character escapes the same wherever it stands.
    expectPiecewise({"a", "b c", "\\", "\t", "\x01", "\x7f", "\xc3\xa9", "\xc2\x85", "\xc2\xa0", "\xd0\x96",
                     "\xe4\xb8\xad", "\xf0\x9f\x98\x80"},
                    [](const std::string& raw) { return escapeCellText(raw, kevra::TextEncoding::Utf8); });
}

TEST(TsvFormat, DumpsALargeListInPiecesAsTheWholeText)
{
    // More than one piece of output (a megabyte), each form; in the list's
    // file as the command reads it.
    std::mt19937 rng(3);
    kevra::WordListContents contents{{"DE", "\xd0\xa0\xd0\xa3"}, {}};
    const std::string pieces[] = {"Ja", "\t", "\xd0\x96\xd0\xb0", "\xe4\xb8\xad\xe6\x96\x87", "\xc2\x85"};
    for (int r = 0; r < 60000; ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < 3; ++c) {
            std::string cell;
            for (int k = static_cast<int>(rng() % 8); k > 0; --k)
                cell += pieces[rng() % std::size(pieces)];
            row.push_back(cell);
        }
        contents.rows.push_back(row);
    }
    // A row longer than the window the file is read through.
    contents.rows[30000][1] = std::string(700 << 10, 'x') + "\xd0\x96";
    TempDir dir;
    const std::string list = dir.write("list.lng", kevra::serializeWordList(contents));
    for (const bool text : {false, true}) {
        std::string out, err;
        std::vector<std::string> args{"brixo-lng", "dump", list};
        if (text)
            args.push_back("--utf8");
        ASSERT_EQ(runCli(args, out, err), 0) << err;
        const std::string whole = text ? wordListToTextTsv(contents) : wordListToTsv(contents);
        ASSERT_GT(whole.size(), size_t(2) << 20);
        EXPECT_TRUE(out == whole) << "--utf8: " << text;
    }
}

TEST(TsvFormat, DumpOfAListThatIsNotWholePrintsNothing)
{
    // A large list is laid out before anything is printed, wherever it ends.
    kevra::WordListContents contents{{"DE"}, {}};
    for (int r = 0; r < 20000; ++r)
        contents.rows.push_back({"text " + std::to_string(r), "Text \xc3\xa4 " + std::to_string(r)});
    const std::string bytes = kevra::serializeWordList(contents);
    const std::string damaged = ": Read beyond end of file\n", none = ": not a word list\n";
    const struct {
        const char* what;
        std::string bytes;
        std::string err;
    } cases[] = {
        {"cut in the count", bytes.substr(0, 2), none},
        {"cut in a name", bytes.substr(0, 9), damaged},
        {"cut in the last row's text", bytes.substr(0, bytes.size() - 3), damaged},
        {"cut between the cells of a row", bytes.substr(0, bytes.size() - 4 - 15), damaged},
        {"bytes after the last row", bytes + "\x01\x00", damaged},
        {"empty", "", none},
        {"a text", "Hello, world\n", none},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const std::string list = dir.write("list.lng", c.bytes);
        std::string out, err;
        EXPECT_EQ(runCli({"brixo-lng", "dump", list}, out, err), 1) << c.what;
        EXPECT_EQ(out, "") << c.what;
        EXPECT_EQ(err, "brixo-lng: " + list + c.err) << c.what;
    }
}

TEST(TsvFormat, ListRowsNoticeAFileChangedBetweenLayoutAndRows)
{
    kevra::WordListContents contents{{"DE"}, {{"Yes", "Ja"}, {"No", "Nein"}}};
    TempDir dir;
    const std::string list = dir.write("list.lng", kevra::serializeWordList(contents));
    ListRows rows(list);
    contents.rows[1][1] = "Nie"; // shorter: the rows of the layout no longer fit it
    {
        std::ofstream rewrite(list, std::ios::binary | std::ios::trunc); // in place, as cp does
        rewrite << kevra::serializeWordList(contents);
    }
    try {
        rows.forEachRow([](const std::string_view*) {});
        FAIL() << "no error";
    } catch (const kevra::IoError& e) {
        EXPECT_EQ(std::string(e.what()), list + ": The file changed while it was read");
    }
}

TEST(TsvFormat, UnescapeAcceptsUppercaseHexAndRejectsBadEscapes)
{
    EXPECT_EQ(unescapeCell("\\xE9"), "\xE9");
    for (const char* bad : {"\\", "a\\q", "\\x", "\\x4", "\\xg0"})
        EXPECT_THROW(unescapeCell(bad), CliError) << bad;
}

TEST(TsvFormat, RoundTripsAWordList)
{
    const kevra::WordListContents contents{{"DE", "F\tR"}, {{"Yes", "Ja", ""}, {"", "a\\b", "\r\n"}}};
    const auto text = wordListToTsv(contents);
    EXPECT_EQ(text, "#\tDE\tF\\tR\nYes\tJa\t\n\ta\\\\b\t\\r\\n\n");
    EXPECT_EQ(wordListFromTsv(text), contents);
}

TEST(TsvFormat, FinalLineFeedIsOptionalAndEmptyRowsSurviveWithoutLanguages)
{
    const kevra::WordListContents contents{{}, {{"a"}, {""}, {""}}};
    EXPECT_EQ(wordListToTsv(contents), "#\na\n\n\n");
    EXPECT_EQ(wordListFromTsv("#\na\n\n\n"), contents);
    EXPECT_EQ(wordListFromTsv("#\tX\na\tb"), (kevra::WordListContents{{"X"}, {{"a", "b"}}}));
}

TEST(TsvFormat, ErrorsNameTheLine)
{
    auto message = [](std::string_view text) -> std::string {
        try {
            wordListFromTsv(text);
        } catch (const CliError& e) {
            return e.what();
        }
        return "no error";
    };
    EXPECT_EQ(message(""), "line 1: the first line must start with '#'");
    EXPECT_EQ(message("#\tA\nx\ty\nonly\n"), "line 3: expected 2 cells, found 1");
    EXPECT_EQ(message("#\tA\nx\t\\q\n"), "line 2: bad escape: \\q");
}
