#include "kevra/text_codec.h"
#include "support/cpu_models.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Each test runs once per decoding path: two-byte runs with AVX-512 where
// this processor has it, one character at a time on the other models.
class TextCodec : public OnEachCpuModel {};
INSTANTIATE_TEST_SUITE_P(Paths, TextCodec, kEachCpuModel, cpuModelName);

// Bytes decoded into a string that is used again (the room of a Translate
// result) give what Qt's own decoder gives, for UTF-8 of every length of
// sequence and at its limits, and for bytes that are not UTF-8.
TEST_P(TextCodec, Utf8DecodedIntoAStringInUseGivesWhatQtGives)
{
    const std::vector<std::string> cases = {
        ""s,
        "plain"s,
        "sixteen and more ASCII, then \xC3\xA9"s,
        "\xEF\xBB\xBF" "after a byte order mark (dropped, as Qt drops it)"s,
        "\xEF\xBB\xBF\xEF\xBB\xBF" "the second one kept"s,
        "\xEF\xBB\xBF"s,
        "x\xEF\xBB\xBF"s,
        "\xD0\x97\xD0\xB0\xD0\xBA\xD1\x80\xD1\x8B\xD1\x82\xD1\x8C \xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB"s, // Cyrillic
        "\xE6\x89\x93\xE5\xBC\x80\xE6\x96\x87\xE4\xBB\xB6"s,                                         // CJK
        "\xF0\x9F\x98\x80"s,                                                                           // beyond the BMP
        "x\xF4\x8F\xBF\xBF"s,                                                                          // U+10FFFF
        "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF\xF0\x90\x80\x80"s,          // range limits
        "a\0\xC3\xA9"s,
        // runs of two-byte characters, other forms right after them, and
        // faults inside a run
        "\xD0\x90\xD0\x91\xD0\x92\xD0\x93\xD0\x94\xD0\x95\xD0\x96\xD0\x97\xD0\x98"s,
        "x\xD0\x90\xD0\x91\xD0\x92\xD0\x93 \xD0\x94\xD0\x95\xD0\x96\xD0\x97\xD0\x98y"s,
        "\xC2\x80\xC2\x80\xC2\x80\xE2\x82\xAC\xC2\x80\xC2\x80\xC2\x80\xC2\x80\xF0\x9F\x98\x80\xDF\xBF"s,
        "\xD0\x90\xD0\x91\xD0\x92\xD0\x93\xD0\x94\xD0\x95\xD0\x96\xC1\xBF\xD0\x98\xD0\x99"s, // overlong in a run
        "\xD0\x90\xD0\x91\xD0\x92\xD0\x93\xD0\x94\xD0\x95\xD0\x96\xD0"s,                    // cut inside a run
        "\xD0\x90\xD0\x91\xD0\x92\xD0\xC0\xD0\x94\xD0\x95\xD0\x96\xD0\x97"s,                // a lead for a follower
        // not UTF-8: cut short, overlong, a surrogate, beyond U+10FFFF, stray bytes
        "\xC3"s,
        "0123456789abcdefgh\xE2\x82"s,
        "\xC0\x80"s,
        "\xE0\x9F\xBF"s,
        "\xED\xA0\x80"s,
        "\xF4\x90\x80\x80"s,
        "\xF8\x88\x80\x80\x80"s,
        "ab\x80"s,
        "\xC3\xA9\xFF"s,
        "\xC3(x"s,
    };
    QString reused = QString(100, QLatin1Char('#'));
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        const QString expected = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
        const QString shared = reused; // shares the room until the decode writes
        const QString before(reused.constData(), reused.size());
        kevra::decodeTextInto(bytes, kevra::TextEncoding::Utf8, reused);
        EXPECT_EQ(reused, expected);
        EXPECT_EQ(shared, before);
        EXPECT_EQ(kevra::decodeText(bytes, kevra::TextEncoding::Utf8), expected);
    }
}

// Long runs of one- and two-byte characters are decoded many bytes a step:
// a longer character, a fault or the text's end at every place of such a
// run, so also where a step ends inside a character, give what Qt gives.
TEST_P(TextCodec, LongTwoByteRunsWithSomethingElseAtEveryPlaceGiveWhatQtGives)
{
    // Cyrillic letters in words, and accented Latin, about 100 bytes.
    std::string run;
    for (int i = 0; run.size() < 100; ++i)
        run += i % 5 == 4 ? " "s : i % 3 == 0 ? "\xC3\xA9"s : "\xD0\x96"s;
    const std::vector<std::pair<const char*, std::string>> insertions = {
        {"three-byte character", "\xE2\x82\xAC"s},
        {"four-byte character", "\xF0\x9F\x98\x80"s},
        {"lone following byte", "\x80"s},
        {"lone lead byte", "\xD0"s},
        {"overlong", "\xC1\xBF"s},
        {"byte never in UTF-8", "\xFF"s},
    };
    QString reused;
    const auto check = [&](const std::string& bytes) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        kevra::decodeTextInto(bytes, kevra::TextEncoding::Utf8, reused);
        EXPECT_EQ(reused, QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
    };
    for (size_t at = 0; at <= run.size(); ++at) {
        check(run.substr(0, at)); // also cut inside a character
        for (const auto& [what, bytes] : insertions) {
            SCOPED_TRACE(what);
            check(run.substr(0, at) + bytes + run.substr(at));
        }
    }
}

} // namespace
