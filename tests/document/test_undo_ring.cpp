/*
 * Drives the undo history through sequences of edits and checks its three indices, its stored
 * states and the document after the moves. Storing puts the present document in the slot at the
 * position and moves the position and the top one further. An undo made at the top first saves the
 * present document there, so that redo can bring it back; then the position steps down and that
 * slot is restored. Undo is possible while the position differs from the bottom, redo while it
 * differs from the top. StoreUndo must therefore run before the document changes.
 */
#include "editor/document/undo_ring.h"

#include <gtest/gtest.h>

using brixo::UndoRing;
using brixo::WordList;

namespace {

// A document whose one row says which state it is.
WordList doc(const std::string& name)
{
    return WordList(kevra::WordListContents{{"DE"}, {{name, name + "-de"}}});
}

// A list without rows gives a marker instead of a read of row 0.
std::string shown(const WordList& w) { return w.rowCount() ? std::string(w.native(0)) : std::string("<none>"); }

struct Expect {
    int bottom, pos, top;
    bool undo, redo;
};

void expectRing(const UndoRing& r, Expect e, const std::string& step)
{
    // Adds the step name to a failure below, which would otherwise point to the same few lines for
    // all callers.
    SCOPED_TRACE(step);
    EXPECT_EQ(r.UndoBottom, e.bottom);
    EXPECT_EQ(r.UndoPos, e.pos);
    EXPECT_EQ(r.UndoTop, e.top);
    EXPECT_EQ(r.canUndo(), e.undo);
    EXPECT_EQ(r.canRedo(), e.redo);
}

// One editing command: snapshot, then change the document into `next`.
void command(UndoRing& r, WordList& w, const std::string& next)
{
    r.StoreUndo(w);
    w.setNative(0, next);
}

} // namespace

TEST(UndoRing, FollowsTheWorkedSequence)
{
    UndoRing r;
    WordList w = doc("A");
    expectRing(r, {0, 0, 0, false, false}, "start");

    command(r, w, "B");
    expectRing(r, {0, 1, 1, true, false}, "B");
    EXPECT_EQ(r.slot(0).cell(0, 0), "A");
    command(r, w, "C");
    expectRing(r, {0, 2, 2, true, false}, "C");
    command(r, w, "D");
    expectRing(r, {0, 3, 3, true, false}, "D");
    EXPECT_EQ(r.slot(2).cell(0, 0), "C");

    // Position 3 is the top, so D goes into slot 3 before slot 2 is read back.
    EXPECT_TRUE(r.Undo(w));
    expectRing(r, {0, 2, 3, true, true}, "undo 1");
    EXPECT_EQ(shown(w), "C");
    EXPECT_EQ(r.slot(3).cell(0, 0), "D");

    EXPECT_TRUE(r.Undo(w));
    expectRing(r, {0, 1, 3, true, true}, "undo 2");
    EXPECT_EQ(shown(w), "B");
    EXPECT_EQ(r.slot(3).cell(0, 0), "D") << "an undo below the top writes no slot";

    EXPECT_TRUE(r.Redo(w));
    expectRing(r, {0, 2, 3, true, true}, "redo");
    EXPECT_EQ(shown(w), "C");

    // The position is 2, so C is stored in slot 2 and both position and top become 3. Slot 3 may
    // still hold D, but with no distance left to the top redo cannot get there.
    command(r, w, "E");
    expectRing(r, {0, 3, 3, true, false}, "E");
    EXPECT_EQ(r.slot(2).cell(0, 0), "C");
    EXPECT_EQ(shown(w), "E");
    EXPECT_FALSE(r.Redo(w)) << "D can no longer be reached";
    EXPECT_EQ(shown(w), "E");
}

TEST(UndoRing, WrapsAfterTenAndKeepsNineStepsOfHistory)
{
    UndoRing r;
    WordList w = doc("S0");
    for (int i = 1; i <= 9; ++i)
        command(r, w, "S" + std::to_string(i));
    expectRing(r, {0, 9, 9, true, false}, "nine commands");

    // S9 goes into slot 9 and the position wraps to 0. That is where the bottom stands, so the
    // bottom moves on to 1; equal values would mean an empty history.
    command(r, w, "S10");
    expectRing(r, {1, 0, 0, true, false}, "tenth wraps and gives up S0");
    command(r, w, "S11");
    command(r, w, "S12");
    expectRing(r, {3, 2, 2, true, false}, "after twelve commands");

    // The first undo saves S12 in slot 2, then the position runs 1, 0, 9 and down to 3, where S3
    // lies.
    for (int i = 11; i >= 3; --i) {
        ASSERT_TRUE(r.Undo(w));
        EXPECT_EQ(shown(w), "S" + std::to_string(i));
    }
    expectRing(r, {3, 3, 2, false, true}, "nine undos reach the oldest kept state");
    EXPECT_FALSE(r.Undo(w));
    EXPECT_EQ(shown(w), "S3");

    for (int i = 4; i <= 12; ++i) {
        ASSERT_TRUE(r.Redo(w));
        EXPECT_EQ(shown(w), "S" + std::to_string(i));
    }
    expectRing(r, {3, 2, 2, true, false}, "nine redos back to the present");
    EXPECT_FALSE(r.Redo(w));
}

TEST(UndoRing, RedoReturnsChangesMadeWithoutASnapshotAfterTheCommand)
{
    UndoRing r;
    WordList w = doc("A");
    command(r, w, "B");
    w.appendRow("scanned"); // e.g. the source scan takes no snapshot
    // The document is saved at the moment of the undo, not of the command, so the appended row
    // goes with it.
    ASSERT_TRUE(r.Undo(w));
    EXPECT_EQ(w.rowCount(), 1);
    EXPECT_EQ(shown(w), "A");
    ASSERT_TRUE(r.Redo(w));
    ASSERT_EQ(w.rowCount(), 2);
    EXPECT_EQ(shown(w), "B");
    EXPECT_EQ(w.native(1), "scanned");
}

TEST(UndoRing, ResetLeavesNothingToUndoOrRedo)
{
    UndoRing r;
    WordList w = doc("A");
    command(r, w, "B");
    command(r, w, "C");
    r.Undo(w);
    // Clears the history but not the document, which stays at B from the undo before.
    r.reset();
    expectRing(r, {0, 0, 0, false, false}, "reset");
    EXPECT_FALSE(r.Undo(w));
    EXPECT_FALSE(r.Redo(w));
    EXPECT_EQ(shown(w), "B");

    // After a reset the history starts again from the present document.
    command(r, w, "D");
    ASSERT_TRUE(r.Undo(w));
    EXPECT_EQ(shown(w), "B");
}

TEST(UndoRing, SnapshotsStayAsTakenWhileTheDocumentChanges)
{
    UndoRing r;
    WordList w = doc("A");
    r.StoreUndo(w);
    // The edits touch a cell, the language list and the row count, the three parts a snapshot has
    // to hold apart from the live document.
    w.setTranslation(0, 0, "changed");
    w.addLanguage("FR");
    w.appendRow("new");
    ASSERT_TRUE(r.Undo(w));
    EXPECT_EQ(w.toContents(), (kevra::WordListContents{{"DE"}, {{"A", "A-de"}}}));
}

TEST(UndoRing, ACommandThatChangedNothingStillCostsOneStep)
{
    UndoRing r;
    WordList w = doc("A");
    r.StoreUndo(w);
    ASSERT_TRUE(r.Undo(w));
    EXPECT_EQ(shown(w), "A");
    EXPECT_FALSE(r.canUndo());
    EXPECT_TRUE(r.canRedo());
}
