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
            const int wantCaseless = naiveBestContained(entries, probe, true);
            const int wantExact = naiveBestContained(entries, probe, false);
            ASSERT_EQ(caseless.bestContained(probe), wantCaseless) << "round " << round;
            ASSERT_EQ(exact.bestContained(probe), wantExact) << "round " << round;
            ASSERT_EQ(caseless.bestContainedByLinks(probe), wantCaseless) << "round " << round;
            ASSERT_EQ(exact.bestContainedByLinks(probe), wantExact) << "round " << round;
        }
    }
}

TEST(SubstringIndex, FailureLinksAgreeWithTheNaiveSearchOnPeriodicTexts)
{
    // Texts that run along native strings far, where the search follows its
    // failure links: runs of a few periods ("a", "ab", "aab", "abaab", in
    // both cases, with UTF-8 and Windows-1252 letters that folding leaves
    // alone), entries that are powers of those periods nested in each other,
    // longer than an anchor's stretch and cut anywhere, some with a zero byte
    // and a tail that ranks them.
    const std::vector<std::string> periods = {"a", "A", "ab", "aB", "aab", "abaab", "\xC3\xA9" "a", "\xE9" "a", "a\xE9\xC9"};
    std::mt19937 rng(11);
    const auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    const auto run = [&](size_t most) {
        const std::string& period = periods[pick(periods.size())];
        std::string s;
        for (size_t n = 1 + pick(most); n > 0; --n)
            s += period;
        return s.substr(pick(period.size())); // starting anywhere in the period
    };
    for (int round = 0; round < 60; ++round) {
        std::vector<std::string> entries;
        for (size_t k = 1 + pick(round < 30 ? 4 : 40); k > 0; --k) {
            std::string entry = run(pick(4) == 0 ? 120 : 12);
            if (pick(3) == 0)
                entry += periods[pick(periods.size())].substr(0, 1) + "b"; // ends off the period
            if (pick(10) == 0)
                entry += "\0tail"s;
            entries.push_back(entry);
        }
        const std::vector<std::string_view> views(entries.begin(), entries.end());
        const kevra::SubstringIndex caseless(views, true), exact(views, false);
        for (int i = 0; i < 40; ++i) {
            std::string text = run(pick(2) == 0 ? 400 : 40);
            if (pick(2) == 0)
                text += "b" + run(60);
            if (pick(4) == 0)
                text += entries[pick(entries.size())];
            const int wantCaseless = naiveBestContained(entries, text, true);
            const int wantExact = naiveBestContained(entries, text, false);
            ASSERT_EQ(caseless.bestContainedByLinks(text), wantCaseless) << "round " << round << " text " << text;
            ASSERT_EQ(exact.bestContainedByLinks(text), wantExact) << "round " << round << " text " << text;
            ASSERT_EQ(caseless.bestContained(text), wantCaseless) << "round " << round << " text " << text;
            ASSERT_EQ(exact.bestContained(text), wantExact) << "round " << round << " text " << text;
        }
    }
}

TEST(SubstringIndex, LongRunsGoOnWithFailureLinksOrdinaryTextsDoNot)
{
    // A run of "a" along a native string of "a"s that ends otherwise: every
    // start matches far. The answer stays that of the naive search either way.
    // (Long enough that its anchors are put in order by comparison.)
    const std::vector<std::string> entries = {std::string(20000, 'a') + "b", "aaa", "zz"};
    const std::vector<std::string_view> views(entries.begin(), entries.end());
    const kevra::SubstringIndex ordinary(views, true);
    EXPECT_EQ(ordinary.bestContained("xx aaaa zz aaa"), 1);
    EXPECT_FALSE(ordinary.linksBuilt());
    const kevra::SubstringIndex index(views, true);
    for (const std::string& text : {std::string(25000, 'a'), std::string(25000, 'A') + "b", "zz" + std::string(25000, 'a')})
        EXPECT_EQ(index.bestContained(text), naiveBestContained(entries, text, true)) << text.size();
    EXPECT_TRUE(index.linksBuilt());

    // Past what the walks may read: a walk along "ab" and forty "a" dies at
    // the last; the link from there skips the start of "ba", which only the
    // best found inside the skipped stretch holds.
    const std::vector<std::string> nested = {"ab" + std::string(40, 'a') + "c", "ba", std::string(60, 'a') + "d"};
    const std::vector<std::string_view> nestedViews(nested.begin(), nested.end());
    const kevra::SubstringIndex skipping(nestedViews, false);
    EXPECT_EQ(skipping.bestContained(std::string(4000, 'a') + "ab" + std::string(50, 'a')), 1);
    EXPECT_EQ(skipping.bestContained(std::string(4000, 'a') + "ac" + std::string(50, 'a')), -1);
    EXPECT_TRUE(skipping.linksBuilt());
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
