/*
 * Checks an index from texts to numbers, first with hand-picked texts that show which ones count
 * as equal under each rule, then with random ones. Single inserts run beside a std::map keyed by
 * the upper-cased text, and batch calls run beside a second index filled one text at a time. In
 * both pairs the first number stored for a text must survive later inserts of the same text. The
 * generators have fixed seeds, so a failure comes back on the next run.
 */
#include "editor/document/document_rules.h"
#include "editor/document/text_index.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace brixo;

TEST(TextIndex, CaseAzRuleTreatsVariantsOfAtoZAsOneText)
{
    TextIndex<CaseAzText> index;
    EXPECT_TRUE(index.insert("Open", 1).second);
    EXPECT_FALSE(index.insert("OPEN", 2).second);
    ASSERT_NE(index.find("open"), nullptr);
    EXPECT_EQ(*index.find("open"), 1) << "the first text keeps its number";
    EXPECT_FALSE(index.contains("open "));
    index.insert("\xE4");
    EXPECT_FALSE(index.contains("\xC4")) << "only a-z are folded";
    EXPECT_TRUE(index.insert("", 3).second);
    EXPECT_TRUE(index.contains(""));
    // Open, the byte E4 and the empty text make three; the refused OPEN adds nothing.
    EXPECT_EQ(index.size(), 3u);
}

TEST(TextIndex, ExactRuleTellsCaseApart)
{
    TextIndex<ExactText> index;
    index.insert("Save");
    EXPECT_FALSE(index.contains("save"));
    EXPECT_TRUE(index.insert("save").second);
}

TEST(TextIndex, AgreesWithAMapWhileItGrows)
{
    std::mt19937 rng(9);
    std::vector<std::string> texts;
    // 20000 draws over 15000 numbers must bring repeats, and 7a and 7A share one key, so inserts
    // of texts already present are tested as well as new ones.
    for (int i = 0; i < 20000; ++i)
        texts.push_back(std::to_string(rng() % 15000) + (rng() % 2 ? "a" : "A"));
    TextIndex<CaseAzText> index; // starts small: every growth step is crossed
    std::map<std::string, int> model;
    for (size_t i = 0; i < texts.size(); ++i) {
        const auto [value, added] = index.insert(texts[i], static_cast<int>(i));
        // emplace leaves an existing entry alone, so the model also keeps the number of the first
        // insert.
        const auto [it, modelAdded] = model.emplace(upperCaseAz(texts[i]), static_cast<int>(i));
        ASSERT_EQ(added, modelAdded);
        ASSERT_EQ(*value, it->second);
    }
    EXPECT_EQ(index.size(), model.size());
    // Stored numbers stay below 15000, so the last 1000 probes are sure misses.
    for (int k = 0; k < 16000; ++k) {
        const std::string probe = std::to_string(k) + "a";
        const auto it = model.find(upperCaseAz(probe));
        const int* found = index.find(probe);
        ASSERT_EQ(found != nullptr, it != model.end());
        if (found) {
            ASSERT_EQ(*found, it->second);
        }
    }
}

TEST(TextIndex, BatchInsertAndFindAgreeWithOneAtATime)
{
    std::mt19937 rng(4);
    std::vector<std::string> owned;
    for (int i = 0; i < 5000; ++i)
        owned.push_back("t" + std::to_string(rng() % 3000) + (rng() % 2 ? "x" : "X"));
    // The views point into the strings of owned, which must stay unchanged while they are in use.
    const std::vector<std::string_view> first(owned.begin(), owned.begin() + 1000);
    const std::vector<std::string_view> second(owned.begin() + 1000, owned.end());

    TextIndex<CaseAzText> single, batch(10); // the batch one must grow on the way
    std::vector<size_t> addedOne, addedBatch;
    for (size_t i = 0; i < first.size(); ++i)
        single.insert(first[i], static_cast<int>(i));
    // Numbering restarts at 0 because a batch insert stores the position within its own list, not
    // a running count.
    for (size_t i = 0; i < second.size(); ++i)
        if (single.insert(second[i], static_cast<int>(i)).second)
            addedOne.push_back(i);
    batch.insertAll(first, [](size_t) {});
    batch.insertAll(second, [&](size_t i) { addedBatch.push_back(i); });
    EXPECT_EQ(addedBatch, addedOne);
    EXPECT_EQ(batch.size(), single.size());

    std::vector<std::string> probes;
    // The capital T differs from the stored t, so hits need case folding; from 3000 up nothing can
    // match.
    for (int k = 0; k < 3500; ++k)
        probes.push_back("T" + std::to_string(k) + "x");
    const std::vector<std::string_view> views(probes.begin(), probes.end());
    batch.findAll(views, [&](size_t i, const int* value) {
        const int* expected = single.find(views[i]);
        ASSERT_EQ(value != nullptr, expected != nullptr) << views[i];
        if (value) {
            EXPECT_EQ(*value, *expected);
        }
    });
}
