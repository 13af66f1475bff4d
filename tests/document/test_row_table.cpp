/*
 * Runs a row table and a plain vector through the same random changes and compares them, along
 * with copies taken on the way that must keep their old contents. Further tests cover the bounds
 * checks and an undo ring over a list of a thousand rows, where one stored state has to take back
 * edits, an added row and deletions together.
 */
#include "editor/document/row_table.h"
#include "editor/document/undo_ring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace brixo;

namespace {

RowPtr row(const std::string& text) { return Row::make({text}); }

std::vector<std::string> texts(const std::vector<RowPtr>& rows)
{
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.emplace_back(r->native());
    return out;
}

} // namespace

TEST(RowTable, CopiesStayAsTheyWereThroughEveryKindOfChange)
{
    // A table against a plain vector, with copies taken along the way that
    // must never change, across many block boundaries.
    std::mt19937 rng(3);
    RowTable table;
    std::vector<RowPtr> model;
    // Each copy is stored with the texts the model had at that moment, since the model itself goes
    // on changing.
    std::vector<std::pair<RowTable, std::vector<std::string>>> copies;
    for (int step = 0; step < 4000; ++step) {
        const unsigned op = rng() % 10;
        const std::string text = "r" + std::to_string(step);
        // An empty model always gets a new row, because the other branches take a remainder by its
        // size.
        if (op < 5 || model.empty()) {
            table.push_back(row(text));
            // Table and model get separate row objects, so the comparisons go by text and not by
            // pointer.
            model.push_back(row(text));
        } else if (op < 8) {
            const size_t j = rng() % model.size();
            table.set(j, row(text));
            model[j] = row(text);
        } else if (op == 8 && rng() % 2) {
            const size_t j = rng() % model.size();
            model.erase(model.begin() + static_cast<long>(j));
            table.assign(model);
        } else if (op == 8) {
            // A few rows at once, anywhere, possibly across blocks.
            std::vector<size_t> gone;
            for (int n = 1 + static_cast<int>(rng() % 3); n > 0; --n)
                gone.push_back(rng() % model.size());
            std::sort(gone.begin(), gone.end());
            // The random picks can repeat. Without this step the model would lose a second, wrong
            // row for the same position.
            gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
            // Erasing from the back keeps the smaller positions valid: for 2 and 5, removing 2
            // first would shift the row at 5 to 4.
            for (auto it = gone.rbegin(); it != gone.rend(); ++it)
                model.erase(model.begin() + static_cast<long>(*it));
            table.erase(gone);
        } else {
            copies.emplace_back(table, texts(model));
        }
        ASSERT_EQ(table.size(), model.size());
    }
    EXPECT_EQ(texts(table.toVector()), texts(model));
    for (size_t j = 0; j < model.size(); ++j)
        ASSERT_EQ(table[j]->native(), model[j]->native());
    // The copies are checked only after the last step, so that each has been exposed to all
    // changes made after it.
    for (const auto& [copy, expected] : copies)
        ASSERT_EQ(texts(copy.toVector()), expected);
}

TEST(RowTable, BoundsAreChecked)
{
    RowTable t;
    EXPECT_THROW(t.at(0), std::out_of_range);
    EXPECT_THROW(t.set(0, row("x")), std::out_of_range);
    t.push_back(row("x"));
    EXPECT_EQ(t.at(0)->native(), "x");
    t.clear();
    EXPECT_TRUE(t.empty());
}

TEST(UndoRing, RestoresLargeListsExactlyAfterEditsAcrossBlocks)
{
    WordList w;
    w.addLanguage("DE");
    for (int k = 0; k < 1000; ++k)
        w.appendRow("s" + std::to_string(k));
    const auto before = w.saveState();
    UndoRing ring;
    ring.StoreUndo(w);
    // Steps of 97 reach rows 0 to 970, eleven edits spread over the whole list.
    for (int k = 0; k < 1000; k += 97)
        w.setTranslation(k, 0, "t" + std::to_string(k));
    w.appendRow("last");
    w.deleteRows({5, 600});
    const auto after = w.saveState();

    ASSERT_TRUE(ring.Undo(w));
    EXPECT_TRUE(w.saveState().sameContentAs(before));
    ASSERT_TRUE(ring.Redo(w));
    EXPECT_TRUE(w.saveState().sameContentAs(after));
}
