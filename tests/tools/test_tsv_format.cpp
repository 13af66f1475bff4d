#include "tools/brixo-lng/cli.h"
#include "tools/brixo-lng/tsv_format.h"

#include <gtest/gtest.h>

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

TEST(TsvFormat, EveryByteAnywhereInALongCellEscapesAsOnItsOwn)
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
