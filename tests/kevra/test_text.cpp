/*
 * Checks helpers that work on plain byte strings: dropping ampersands, finding a substring,
 * folding ASCII case, and replacing occurrences exactly or caselessly. Each test passes its input
 * straight to free functions and compares what comes back, so the tests share no state and can run
 * in any order. Offsets and limits count bytes, not characters. The last two tests belong
 * together: one checks that a replacement stops at a given limit, the other how that limit grows
 * with the text.
 */
#include "kevra/core/codepage.h"
#include "kevra/core/text.h"

#include <gtest/gtest.h>

using namespace std::string_literals;
using kevra::StripAmpersands;
using kevra::SubstringOffset;

TEST(StripAmpersands, RemovesEveryAmpersandAndKeepsTheRest)
{
    EXPECT_EQ(StripAmpersands("&Open"), "Open");
    EXPECT_EQ(StripAmpersands("Save && &Close"), "Save  Close");
    EXPECT_EQ(StripAmpersands("&&"), "");
    EXPECT_EQ(StripAmpersands(""), "");
    // The s suffix keeps all four bytes; a plain literal would end at the zero byte, and the "&"
    // behind it would never be tested.
    EXPECT_EQ(StripAmpersands("a\0&b"s), "a\0b"s);
}

struct OffsetCase {
    std::string text, searched;
    // Byte offset counted from 0, or -1 when the searched string does not occur.
    int expected;
};

class SubstringOffsetCases : public testing::TestWithParam<OffsetCase> {};

TEST_P(SubstringOffsetCases, GivesTheFirstOccurrence)
{
    EXPECT_EQ(SubstringOffset(GetParam().text, GetParam().searched), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SubstringOffsetCases,
    testing::Values(OffsetCase{"Open file", "file", 5}, OffsetCase{"Open file", "Open", 0},
                    OffsetCase{"abab", "ab", 0}, OffsetCase{"aab", "ab", 1},
                    OffsetCase{"Open", "", -1},             // empty never occurs
                    OffsetCase{"", "", -1},
                    OffsetCase{"ab", "abc", -1},            // longer than the text
                    OffsetCase{"Open", "open", -1},         // byte for byte
                    OffsetCase{"ab\0cd"s, "cd", -1},        // the text ends at its zero byte
                    OffsetCase{"abcd", "bc\0zz"s, 1},       // so does the searched string
                    OffsetCase{"abcd", "\0bc"s, -1},        // which may leave it empty
                    OffsetCase{"x\xE9y", "\xE9", 1}));

TEST(FoldAscii, TurnsOnlyAToZIntoCapitals)
{
    // The neighbours of the letter ranges must stay as they are: "`" comes just before "a", "{"
    // just after "z" and "[" just after "Z".
    EXPECT_EQ(kevra::foldAscii("abz AZ 09 \xE9\xC9 [`{"), "ABZ AZ 09 \xE9\xC9 [`{");
    EXPECT_TRUE(kevra::equalFolded("open FILE", "Open file"));
    EXPECT_FALSE(kevra::equalFolded("\xE9", "\xC9"));
    // A prefix is not equal; the lengths have to match as well.
    EXPECT_FALSE(kevra::equalFolded("Open", "Ope"));
}

TEST(ReplaceAllExact, ReplacesEveryOccurrenceLeftToRightWithoutOverlap)
{
    EXPECT_EQ(kevra::replaceAllExact("File, File", "File", "Archivo"), "Archivo, Archivo");
    // The match at 0 takes two bytes and the search goes on at 2, where the one "a" left is too
    // short to match.
    EXPECT_EQ(kevra::replaceAllExact("aaa", "aa", "b"), "ba");
    EXPECT_EQ(kevra::replaceAllExact("ab", "a", "aa"), "aab"); // no search inside what was put in
    EXPECT_EQ(kevra::replaceAllExact("File, file", "File", "X"), "X, file");
    EXPECT_EQ(kevra::replaceAllExact("abc", "", "X"), "abc");
}

TEST(ReplaceAll, AResultBeyondItsLimitIsRefusedWithNothingAppended)
{
    // Each kind of replacement at its limit: a result of exactly `most`
    // bytes is made, one byte more is refused and leaves `out` as it was.
    const std::string big(1000, 'x');
    const struct {
        const char* what;
        std::string text, pattern, replacement, expected;
        bool caseless;
        kevra::TextEncoding encoding = kevra::TextEncoding::Utf8;
    } cases[] = {
        {"exact", "ab ab ab", "ab", big, big + " " + big + " " + big, false},
        {"exact, none found", "cd cd", "ab", big, "cd cd", false},
        {"exact, empty pattern", "cd cd", "", big, "cd cd", false},
        {"caseless ASCII", "ab AB aB", "Ab", big, big + " " + big + " " + big, true},
        {"caseless UTF-8", "\xC3\xA9t\xC3\xA9 \xC3\x89T\xC3\x89", "\xC3\x89T\xC3\x89", big, big + " " + big, true},
        {"caseless Windows-1252", "\xE9t\xE9 \xC9T\xC9", "\xC9T\xC9", big, big + " " + big, true,
         kevra::TextEncoding::Windows1252},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // `most` bounds the appended bytes alone: the seven bytes of "before|" already in `out` do
        // not count, or the first call below would fail.
        const auto replace = [&](std::string& out, size_t most) {
            return c.caseless ? kevra::replaceAllCaseless(c.text, c.pattern, c.replacement, c.encoding, out, most)
                              : kevra::replaceAllExact(c.text, c.pattern, c.replacement, out, most);
        };
        std::string out = "before|";
        EXPECT_TRUE(replace(out, c.expected.size()));
        EXPECT_EQ(out, "before|" + c.expected);
        out = "before|";
        // The limit holds even when nothing is replaced: "cd cd" has 5 bytes, so a limit of 4
        // refuses the plain copy.
        EXPECT_FALSE(replace(out, c.expected.size() - 1));
        EXPECT_EQ(out, "before|");
    }
}

TEST(ReplaceAll, TheLimitIsSixteenTimesTheTextPlus64MB)
{
    EXPECT_EQ(kevra::mostReplacedBytes(0), size_t(64) << 20);
    EXPECT_EQ(kevra::mostReplacedBytes(1000), 16000 + (size_t(64) << 20));
    // Sixteen times this size is about twice what size_t can hold. Wrapped arithmetic would end 16
    // bytes short of 64 MB, a tiny limit for a huge text.
    EXPECT_EQ(kevra::mostReplacedBytes(SIZE_MAX / 8), SIZE_MAX); // never wraps round
}
