#include "kevra/core/codepage.h"
#include "kevra/core/utf8_check.h"
#include "support/cpu_models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace kevra;
using namespace std::string_literals;

TEST(Windows1252, RoundTripsEveryByte)
{
    for (int b = 0; b < 256; ++b) {
        const char32_t cp = windows1252ToUnicode(static_cast<unsigned char>(b));
        EXPECT_EQ(unicodeToWindows1252(cp), b) << "byte " << b;
    }
}

TEST(Windows1252, MapsTheHighControlsAndTheUnassignedBytes)
{
    EXPECT_EQ(windows1252ToUnicode(0x80), U'\u20AC');
    EXPECT_EQ(windows1252ToUnicode(0x8A), U'\u0160');
    EXPECT_EQ(windows1252ToUnicode(0x9F), U'\u0178');
    for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(windows1252ToUnicode(b), char32_t(b));
    EXPECT_EQ(windows1252ToUnicode(0xE9), U'\u00E9');
    EXPECT_EQ(unicodeToWindows1252(U'\u0400'), -1);
    EXPECT_EQ(unicodeToWindows1252(0x80), -1); // U+0080 has no byte: 0x80 is the euro sign
}

TEST(Windows1252, UpperCasesLettersOfTheCodePage)
{
    EXPECT_EQ(windows1252Upper('a'), 'A');
    EXPECT_EQ(windows1252Upper(0xE9), 0xC9);  // e acute
    EXPECT_EQ(windows1252Upper(0xFE), 0xDE);  // thorn
    EXPECT_EQ(windows1252Upper(0x9A), 0x8A);  // s caron
    EXPECT_EQ(windows1252Upper(0x9C), 0x8C);  // oe
    EXPECT_EQ(windows1252Upper(0x9E), 0x8E);  // z caron
    EXPECT_EQ(windows1252Upper(0xFF), 0x9F);  // y diaeresis
    EXPECT_EQ(windows1252Upper(0xF7), 0xF7);  // division sign
    EXPECT_EQ(windows1252Upper(0xDF), 0xDF);  // sharp s has no capital here
    EXPECT_EQ(windows1252Upper(0xB5), 0xB5);  // micro sign: its capital is Greek
    EXPECT_EQ(windows1252Upper(0xC9), 0xC9);
    EXPECT_EQ(windows1252Upper('1'), '1');
}

TEST(Unicode, SimpleUpperCasing)
{
    EXPECT_EQ(unicodeUpper(U'z'), U'Z');
    EXPECT_EQ(unicodeUpper(U'\u00E9'), U'\u00C9');
    EXPECT_EQ(unicodeUpper(U'\u03B1'), U'\u0391');
    EXPECT_EQ(unicodeUpper(U'\u0431'), U'\u0411');
    EXPECT_EQ(unicodeUpper(U'\u00DF'), U'\u00DF'); // simple mapping: no "SS"
    EXPECT_EQ(unicodeUpper(U'\u4E2D'), U'\u4E2D');
    EXPECT_EQ(unicodeUpper(kStrayByteUnit + 0xE9), kStrayByteUnit + 0xE9);
}

struct Utf8Case {
    std::string bytes;
    bool valid;
};

class Utf8Validity : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Validity, Detected)
{
    EXPECT_EQ(isValidUtf8(GetParam().bytes), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8Validity,
                         testing::Values(Utf8Case{"", true}, Utf8Case{"plain", true},
                                         Utf8Case{"caf\xC3\xA9", true}, Utf8Case{"\xE2\x82\xAC", true},
                                         Utf8Case{"\xF0\x9F\x98\x80", true}, Utf8Case{"a\0b"s, true},
                                         Utf8Case{"caf\xE9", false},          // Windows-1252
                                         Utf8Case{"\xC3", false},             // cut short
                                         Utf8Case{"\xC0\x80", false},         // overlong
                                         Utf8Case{"\xED\xA0\x80", false},     // surrogate
                                         Utf8Case{"\xF4\x90\x80\x80", false}, // above U+10FFFF
                                         // past runs of eight plain bytes, at every place in a word
                                         Utf8Case{"eight ok" "caf\xC3\xA9 and more text", true},
                                         Utf8Case{"eight ok" "ninth by\xE9", false},
                                         Utf8Case{"eight ok" "eight ok" "\xE9", false},
                                         Utf8Case{"eight ok" "\xE9" "eight ok", false},
                                         Utf8Case{"\x80", false}));

// Run once per path the check can take: 64 bytes a step where this
// processor has AVX-512, 32 with AVX2 (Haswell), byte by byte without
// (Nehalem, Baseline).
class Utf8CheckWidths : public OnEachCpuModel {};
INSTANTIATE_TEST_SUITE_P(Utf8Validity, Utf8CheckWidths, kEachCpuModel, cpuModelName);

TEST_P(Utf8CheckWidths, AgreesWithDecodingOnGeneratedBytes)
{
    // Sequences, good and bad, at every distance from the runs of plain
    // bytes that the check skips in blocks (of up to 256 bytes).
    const std::vector<std::string> pieces = {"a", "plain text here ", "0123456789abcdef0123456789abcdef",
                                             std::string(200, 'x'),
                                             "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE0\xA0\x80",
                                             "\xED\x9F\xBF", "\xF4\x8F\xBF\xBF", "\xC3", "\xE2\x82", "\xF0\x9F",
                                             "\xC1\xBF", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xF0\x8F\xBF\xBF",
                                             "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\x80", "\xFF", "\0"s};
    std::mt19937 rng(5);
    for (int round = 0; round < 60000; ++round) {
        // Short texts, and long ones that the check takes 32 bytes at a
        // time, with sequences across the blocks' edges.
        std::string bytes;
        for (int n = static_cast<int>(round % 3 == 0 ? rng() % 60 : rng() % 8); n > 0; --n)
            bytes += pieces[rng() % pieces.size()];
        bool decodes = true;
        for (size_t pos = 0; pos < bytes.size() && decodes;)
            decodes = decodeUtf8At(bytes, pos) < kStrayByteUnit;
        ASSERT_EQ(isValidUtf8(bytes), decodes) << testing::PrintToString(bytes);
        ASSERT_EQ(isAscii(bytes), std::none_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; }));
    }
}

TEST_P(Utf8CheckWidths, SequenceCutShortBeforeALongPlainRunIsAnError)
{
    // Plain runs long enough to be passed over in whole blocks (four of 64
    // bytes at a time), starting and ending at every place within them,
    // after a lead with no continuation.
    for (size_t before = 0; before < 320; ++before)
        for (size_t length = 256; length < 520; ++length) {
            const std::string head(before, 'a'), run(length, 'b');
            ASSERT_FALSE(isValidUtf8(head + "\xC3" + run + "\xC3\xA9")) << before << " " << length;
            ASSERT_TRUE(isValidUtf8(head + "\xC3\xA9" + run + "\xC3\xA9")) << before << " " << length;
        }
}

TEST(Utf8, DecodesAndEncodes)
{
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xFF";
    size_t pos = 0;
    std::vector<char32_t> units;
    while (pos < text.size())
        units.push_back(decodeUtf8At(text, pos));
    EXPECT_EQ(units, (std::vector<char32_t>{U'a', U'\u00E9', U'\u20AC', U'\U0001F600', kStrayByteUnit + 0xFF}));
    std::string back;
    for (char32_t u : std::vector<char32_t>{U'a', U'\u00E9', U'\u20AC', U'\U0001F600'})
        appendUtf8(back, u);
    EXPECT_EQ(back, text.substr(0, text.size() - 1));
}

struct CaselessCase {
    std::string text, pattern, replacement;
    TextEncoding encoding;
    std::string expected;
};

class ReplaceAllCaseless : public testing::TestWithParam<CaselessCase> {};

TEST_P(ReplaceAllCaseless, MatchesThroughTheLocaleUpperCasing)
{
    const auto& c = GetParam();
    EXPECT_EQ(replaceAllCaseless(c.text, c.pattern, c.replacement, c.encoding), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAllCaseless,
    testing::Values(
        CaselessCase{"File, file", "File", "Archivo", TextEncoding::Utf8, "Archivo, Archivo"},
        CaselessCase{"aAa", "aa", "b", TextEncoding::Windows1252, "ba"},
        CaselessCase{"ab", "A", "aa", TextEncoding::Windows1252, "aab"},
        // accented letters are equated too
        CaselessCase{"caf\xE9 CAF\xC9", "caf\xE9", "X", TextEncoding::Windows1252, "X X"},
        CaselessCase{"caf\xC3\xA9 CAF\xC3\x89", "caf\xC3\xA9", "X", TextEncoding::Utf8, "X X"},
        // code point by code point: a pattern never matches half a character
        CaselessCase{"\xC3\xA9", "\xA9", "X", TextEncoding::Utf8, "\xC3\xA9"},
        CaselessCase{"\xC3\xA9", "\xA9", "X", TextEncoding::Windows1252, "\xC3X"},
        CaselessCase{"\xD0\xB1\xD0\x91", "\xD0\x91", "b", TextEncoding::Utf8, "bb"},
        // stray bytes of a UTF-8 text only match themselves
        CaselessCase{"\xE9-\xC9", "\xE9", "e", TextEncoding::Utf8, "e-\xC9"},
        CaselessCase{"abc", "", "X", TextEncoding::Utf8, "abc"}));

TEST(ReplaceAllCaselessAscii, PlainTextGivesWhatTheUnitByUnitMatchGives)
{
    // Plain ASCII takes a shorter way; a letter beyond ASCII after the text
    // sends the same text the unit-by-unit way, which must give the same
    // result with that letter after it. Small alphabets make overlaps,
    // repeats and near-misses common.
    std::mt19937 rng(7);
    const std::string letters = "aAbB &-";
    const auto randomText = [&](size_t most) {
        std::string s(rng() % (most + 1), ' ');
        for (char& c : s)
            c = letters[rng() % letters.size()];
        return s;
    };
    for (int round = 0; round < 3000; ++round) {
        const std::string text = randomText(12), replacement = randomText(3);
        std::string pattern = randomText(3);
        if (pattern.empty())
            pattern = "a";
        for (const auto& [encoding, beyond] :
             {std::pair{TextEncoding::Utf8, "\xC3\xA9"s}, std::pair{TextEncoding::Windows1252, "\xE9"s}}) {
            const std::string plain = replaceAllCaseless(text, pattern, replacement, encoding);
            ASSERT_EQ(replaceAllCaseless(text + beyond, pattern, replacement, encoding), plain + beyond)
                << text << " / " << pattern << " / " << replacement;
        }
    }
}
