#include "kevra/core/substring_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

std::string folded(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The index's answer worked out the slow way: every entry's key (up to its
// first zero byte) searched in the text (up to its first zero byte); the
// longest whole entry wins, then the highest index.
int naiveBestContained(const std::vector<std::string>& entries, std::string text, bool caseless)
{
    text = text.substr(0, text.find('\0'));
    if (caseless)
        text = folded(text);
    int best = -1;
    for (size_t k = 0; k < entries.size(); ++k) {
        std::string key = entries[k].substr(0, entries[k].find('\0'));
        if (caseless)
            key = folded(key);
        if (key.empty() || text.find(key) == std::string::npos)
            continue;
        if (best < 0 || entries[k].size() >= entries[static_cast<size_t>(best)].size())
            best = static_cast<int>(k);
    }
    return best;
}

int bestContained(const std::vector<std::string>& entries, const std::string& text, bool caseless)
{
    const std::vector<std::string_view> views(entries.begin(), entries.end());
    return kevra::SubstringIndex(views, caseless).bestContained(text);
}

TEST(SubstringIndex, FindsTheLongestEntryThenTheHighestIndex)
{
    struct Case {
        std::vector<std::string> entries;
        std::string text;
        bool caseless;
        int expected;
    };
    const std::vector<Case> cases = {
        {{"ab", "abc", "bc"}, "xabcx", false, 1},
        {{"ab", "AB", "b"}, "ab", true, 1},                        // equal length: the later one
        {{"ab", "AB", "b"}, "ab", false, 0},
        {{"abc", "b\0zzzz"s}, "abc", false, 1},                    // ranked by the whole entry,
        {{"b\0zzzz"s, "abc"}, "abc", false, 0},                    // found after a longer key
        {{"abc", "\0abc"s, ""}, "abc", false, 0},                  // an empty key never occurs
        {{"abc"}, "ab\0c"s, false, -1},                            // the text ends at its zero
        {{"settings folder", "ttings fo", "gs folder name"}, "settings folder name", false, 0},
        {{"settings folder", "ttings fo", "gs folder name"}, "ettings folder name", false, 2},
        {{"abababababababababX", "abababababababababY", "babababababababababY"}, "abababababababababababY", false, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bestContained(c.entries, c.text, c.caseless), c.expected)
            << "text «" << c.text << "» caseless " << c.caseless;
}

TEST(SubstringIndex, AgreesWithTheNaiveSearchOnGeneratedEntries)
{
    // Pieces that make keys share long prefixes (past the sixteen bytes the
    // build keeps at hand), nest inside each other, differ only in case and,
    // rarely, hold a zero byte.
    const std::vector<std::string> pieces = {"a", "b", "A", "B", "ab", "ba", " ", "\xE9", "abababababababab", "x"};
    std::mt19937 rng(5);
    const auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    const auto text = [&](size_t most) {
        std::string s;
        for (size_t n = pick(most + 1); n > 0; --n)
            s += pick(40) == 0 ? "\0"s : pieces[pick(pieces.size())];
        return s;
    };
    for (int round = 0; round < 40; ++round) {
        std::vector<std::string> entries;
        for (size_t k = pick(round < 20 ? 30 : 400); k > 0; --k)
            entries.push_back(!entries.empty() && pick(8) == 0 ? entries[pick(entries.size())] : text(5));
        const std::vector<std::string_view> views(entries.begin(), entries.end());
        const kevra::SubstringIndex caseless(views, true), exact(views, false);
        for (int i = 0; i < 100; ++i) {
            std::string probe = text(2);
            for (size_t n = pick(3); n > 0 && !entries.empty(); --n)
                probe += entries[pick(entries.size())] + text(2);
            ASSERT_EQ(caseless.bestContained(probe), naiveBestContained(entries, probe, true)) << "round " << round;
            ASSERT_EQ(exact.bestContained(probe), naiveBestContained(entries, probe, false)) << "round " << round;
        }
    }
}

} // namespace

TEST(SubstringIndex, FindsEachChildOfNodesWithFewAndManyChildren)
{
    // Children are told apart by their first byte, sixteen compared at once:
    // nodes with 15, 16, 17 and 40 children, found through the first, the
    // last and every one between, and a byte that starts none.
    std::vector<std::string> keys;
    for (const size_t children : {15, 16, 17, 40}) {
        const std::string parent = "p" + std::to_string(children) + "-";
        for (size_t c = 0; c < children; ++c)
            keys.push_back(parent + static_cast<char>('0' + c) + "tail");
    }
    const std::vector<std::string_view> views(keys.begin(), keys.end());
    const kevra::SubstringIndex index(views, false);
    for (size_t k = 0; k < keys.size(); ++k)
        EXPECT_EQ(index.bestContained("<" + keys[k] + ">"), static_cast<int>(k)) << keys[k];
    for (const size_t children : {15, 16, 17, 40})
        EXPECT_EQ(index.bestContained("p" + std::to_string(children) + "-" + static_cast<char>('0' + children) + "tail"), -1);
}
