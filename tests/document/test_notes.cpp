// The translator's notes: carried by the rows through edits and undo,
// written to and read from the notes file, opened and saved with the list.

#include "editor/document/merge.h"
#include "editor/document/notes/list_notes.h"
#include "editor/document/notes/list_with_notes.h"
#include "editor/document/notes/notes_file.h"
#include "editor/document/undo_ring.h"

#include "kevra/core/file_bytes.h"
#include "kevra/core/io_error.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

namespace brixo {
namespace {

using kevra::TextEncoding;
using kevra::WordListContents;

// Tests compare whole marks built here, so a change to the reason, the source text or the
// percentage makes the comparison fail.
ReviewMark pretranslated(std::string from, int percent) { return {ReviewReason::Pretranslated, std::move(from), percent}; }

// "Open" stands in rows 0 and 2 on purpose: tests of repeated native strings need two rows that
// only their order tells apart. Each call builds a new list, so a test can also compare its edited
// list with an untouched one.
WordList threeRows()
{
    return WordList(WordListContents{{"DE", "FR"}, {{"Open", "Öffnen", "Ouvrir"}, {"Save", "", ""}, {"Open", "", ""}}});
}

// ---- Notes travel with rows ----

TEST(RowNotes, EditsKeepTheRowsNotesAndAnUndoStepTakesAMarkBack)
{
    WordList list = threeRows();
    UndoRing ring;
    // StoreUndo is called before each change, so the stored state is the one that Undo has to
    // bring back.
    ring.StoreUndo(list);
    list.setReviewMark(1, 0, pretranslated("Open", 92)); // one step: mark
    ASSERT_NE(list.reviewMark(1, 0), nullptr);

    // One stored state covers the edit and the sort below, which is why a single Undo later takes
    // back both.
    ring.StoreUndo(list);
    list.setTranslation(1, 1, "Enregistrer"); // an edit of another cell keeps the mark
    list.sortByColumn(0);                     // so does moving the row
    // Sorted by native string the rows are Open, Open, Save, so Save moves from row 1 to row 2.
    // With another order the value is -1 and the ASSERT ends the test before it is used as a row.
    const int save = list.native(2) == "Save" ? 2 : -1;
    ASSERT_EQ(save, 2);
    ASSERT_NE(list.reviewMark(save, 0), nullptr);
    EXPECT_EQ(*list.reviewMark(save, 0), pretranslated("Open", 92));
    // The mark belongs to the DE cell. The FR cell of the same row, just edited, must not have
    // gained one.
    EXPECT_EQ(list.reviewMark(save, 1), nullptr);

    ASSERT_TRUE(ring.Undo(list)); // back before the edit and the sort: still marked
    EXPECT_EQ(list.native(1), "Save");
    EXPECT_NE(list.reviewMark(1, 0), nullptr);
    // The second Undo reaches the state stored before setReviewMark, and the Redo after it goes
    // forward by that one step only.
    ASSERT_TRUE(ring.Undo(list)); // back before the mark
    EXPECT_EQ(list.reviewMark(1, 0), nullptr);
    ASSERT_TRUE(ring.Redo(list));
    EXPECT_NE(list.reviewMark(1, 0), nullptr);
}

TEST(RowNotes, MarkingAReadRowCopiesNoTextAndTheSaveWritesTheSameBytes)
{
    const WordList plain = threeRows();
    // The view is copied into a string at once, so the expected bytes don't depend on how long the
    // written buffer lives.
    const auto bytes = std::string(plain.toFileBytes().view());
    kevra::ByteBuffer read(bytes.size());
    std::copy(bytes.begin(), bytes.end(), read.data());
    WordList list = WordList::fromFileBytes(std::move(read));
    // The address is kept, not the text: a row that copied its strings would still compare equal
    // by content, but its data would lie elsewhere.
    const char* before = list.native(0).data();
    list.setReviewMark(0, 1, pretranslated("", 0));
    EXPECT_EQ(list.native(0).data(), before); // the new row shares the read bytes
    // Notes are no part of the list's own file, so a marked list must give exactly the bytes it
    // was read from.
    EXPECT_EQ(std::string(list.toFileBytes().view()), bytes);

    // Holding the pointer keeps this row alive, so a replacement row could not turn up at the same
    // address and pass the comparison by chance.
    const RowPtr marked = list.rowPtr(0);
    list.setReviewMark(0, 1, pretranslated("", 0)); // the same mark again: no new row
    EXPECT_EQ(list.rowPtr(0), marked);
    // An empty optional removes the mark. It was the row's last note, so the notes object goes as
    // well and rowNotes gives null rather than an empty object.
    list.setReviewMark(0, 1, std::nullopt); // confirmed: no notes left
    EXPECT_EQ(list.rowNotes(0), nullptr);
}

TEST(RowNotes, MergeKeepsTheListsNotesAndNewRowsBringTheirRowNotes)
{
    WordList a = threeRows();
    a.setReviewMark(0, 0, pretranslated("x", 95));
    WordList b(WordListContents{{"DE"}, {{"Open", "Auf"}, {"Quit", "Ende"}}});
    RowNotes quit;
    quit.note = "menu item";
    // Cell notes are keyed by the language's slot, not by its column, so the slot has to be asked
    // of the list that owns the row.
    quit.setCell(b.slotOfLanguage(0), CellNotes{pretranslated("y", 90), ""});
    b.setRowNotes(1, quit);

    // Both lists share "Open", and "Quit" is new. The three rows of A keep their places and "Quit"
    // is added as row 3, which gives four rows.
    a.restoreState(mergeStates(a.saveState(), b.saveState()));
    ASSERT_EQ(a.rowCount(), 4);
    EXPECT_EQ(a.translation(0, 0), "Auf"); // the merge's own rule, unchanged
    // The merge replaced the translation of this cell, yet the mark that A had on it stays.
    EXPECT_NE(a.reviewMark(0, 0), nullptr);
    ASSERT_NE(a.rowNotes(3), nullptr);
    EXPECT_EQ(a.rowNotes(3)->note, "menu item");
    EXPECT_EQ(a.reviewMark(3, 0), nullptr); // B's cells' notes name B's slots: left behind
}

// ---- The notes file ----

NotesStore sampleStore()
{
    // The entries, contexts and cells are put in out of order, so that the tests show the writer
    // sorting them rather than keeping the order it was given.
    NotesStore s;
    s.listHash = "xxh3-128:00112233445566778899aabbccddeeff";
    s.languages["DE"].tag = "de-DE";
    NotesEntry open;
    open.native = "Open";
    // A tab separates fields and a backslash starts an escape in the file, so both must be escaped
    // for this note to stay one field.
    open.note = "the verb\tnot the adjective\\";
    open.context = {"main.pas:12", "dialogs.pas:7"};
    open.cells = {{"FR", CellNotes{std::nullopt, "formal"}}, {"DE", CellNotes{pretranslated("Open file", 91), ""}}};
    NotesEntry open2;
    open2.native = "Open";
    // The entry before this one leaves occurrence alone and is written with 1. Together they are
    // the first and second row of the same native string.
    open2.occurrence = 2;
    open2.obsolete = true;
    // The ellipsis is printable and is written as it stands, while the newline must be escaped or
    // it would end the line.
    open2.previousNative = "Open…\n";
    NotesEntry ctl;
    // The literal is split because "b" is a hex digit and would otherwise join the \x7f before it.
    // The six bytes are a, 01, 7f, b and c2 85, the last two being the UTF-8 form of the control
    // character U+0085.
    ctl.native = std::string("a\x01\x7f" "b\xc2\x85", 6);
    ctl.cells = {{"DE", CellNotes{ReviewMark{ReviewReason::SourceChanged, "", 0}, "über"}}};
    NotesEntry empty;
    // An empty native string is a valid key. Its lines start with the tab after the empty field,
    // which tells them from a blank line.
    empty.native = "";
    empty.cells = {{"DE", CellNotes{ReviewMark{ReviewReason::ImportedFuzzy, "", 0}, ""}},
                   {"FR", CellNotes{ReviewMark{ReviewReason::Merged, "", 0}, ""}}};
    s.entries = {open, open2, ctl, empty};
    return s;
}

// What the writer gives back for a store read again: sorted contexts.
NotesStore normalised(NotesStore s)
{
    // The round-trip test passes both sides through here, so stores that differ only in the order
    // of contexts, cells or entries compare equal.
    for (auto& e : s.entries) {
        std::sort(e.context.begin(), e.context.end());
        std::sort(e.cells.begin(), e.cells.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    std::sort(s.entries.begin(), s.entries.end(), [](const NotesEntry& a, const NotesEntry& b) {
        // The native string alone would leave repeated rows in no fixed order, so the occurrence
        // number decides between them.
        return std::tie(a.native, a.occurrence) < std::tie(b.native, b.occurrence);
    });
    return s;
}

TEST(NotesFile, WritesOneSortedLinePerFactEscapedAsTheReadableDump)
{
    // The empty native string sorts first and "cell" lines come before "row" lines. A review
    // without a source text still ends in a tab, which keeps its last field present though empty.
    EXPECT_EQ(writeNotesText(sampleStore()),
              "brixo-notes 1\n"
              "encoding\tutf-8\n"
              "list\txxh3-128:00112233445566778899aabbccddeeff\n"
              "language\tDE\ttag\tde-DE\n"
              "\n"
              "\t1\tcell\tDE\treview\tfuzzy\t0\t\n"
              "\t1\tcell\tFR\treview\tmerged\t0\t\n"
              "Open\t1\tcell\tDE\treview\tpretranslated\t91\tOpen file\n"
              "Open\t1\tcell\tFR\tnote\tformal\n"
              "Open\t1\trow\tcontext\tdialogs.pas:7\n"
              "Open\t1\trow\tcontext\tmain.pas:12\n"
              "Open\t1\trow\tnote\tthe verb\\tnot the adjective\\\\\n"
              "Open\t2\trow\tobsolete\n"
              "Open\t2\trow\tprevious\tOpen…\\n\n"
              "a\\x01\\x7fb\\xc2\\x85\t1\tcell\tDE\tnote\tüber\n"
              "a\\x01\\x7fb\\xc2\\x85\t1\tcell\tDE\treview\tsource-changed\t0\t\n");
}

TEST(NotesFile, RoundTripsAndWritesTheSameBytesWhateverTheOrderInMemory)
{
    NotesStore s = sampleStore();
    const std::string text = writeNotesText(s);
    EXPECT_EQ(normalised(readNotesText(text, "x.notes")), normalised(s));

    // The fixed seed gives the same shuffles on each run with the same library, so a failure can
    // be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 5; ++round) {
        std::shuffle(s.entries.begin(), s.entries.end(), random);
        for (auto& e : s.entries) {
            std::shuffle(e.context.begin(), e.context.end(), random);
            std::shuffle(e.cells.begin(), e.cells.end(), random);
        }
        EXPECT_EQ(writeNotesText(s), text);
    }
    // Lines of one row apart (a hand edit, a merge) still make one row.
    std::string apart = text;
    const std::string moved = "Open\t1\trow\tnote\tthe verb\\tnot the adjective\\\\\n";
    // If the writer no longer gave exactly this line, find would return npos and erase would
    // throw, so the test cannot go on with an unchanged text.
    apart.erase(apart.find(moved), moved.size());
    // The note now follows the lines of the last entry, away from the other lines of "Open" 1. The
    // reader has to collect by key, not by neighbouring lines.
    apart += moved;
    EXPECT_EQ(writeNotesText(readNotesText(apart, "x.notes")), text);
}

TEST(NotesFile, AWindows1252ListsTextsComeBackByteForByte)
{
    NotesStore s;
    s.encoding = TextEncoding::Windows1252;
    NotesEntry e;
    // In Windows-1252 the byte e9 is é, but 81 stands for no character. The first can be written
    // as UTF-8 text, the second only as an escape, as the search below expects.
    e.native = "caf\xe9 \x81";
    e.note = "\x80uro";
    s.entries = {e};
    const std::string text = writeNotesText(s);
    EXPECT_NE(text.find("café \\x81\t1\trow\tnote\t€uro"), std::string::npos) << text;
    EXPECT_EQ(readNotesText(text, "x.notes"), s);
}

TEST(NotesFile, DamageIsReportedWithTheFileAndTheLine)
{
    const std::string head = "brixo-notes 1\nencoding\tutf-8\n\n";
    struct Case {
        const char* what;
        std::string bytes;
        size_t line;
        const char* says;
    } cases[] = {
        {"another program's file", "msgid \"\"\nmsgstr \"\"\n", 1, "not a notes file"},
        {"a binary file", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), 1, "not a notes file"},
        {"an empty file", "", 1, "not a notes file"},
        {"a newer version", "brixo-notes 2\n", 1, "another version"},
        {"an unknown heading", "brixo-notes 1\ncolour\tred\n", 2, "unknown heading"},
        {"an unknown encoding", "brixo-notes 1\nencoding\tebcdic\n", 2, "unknown encoding"},
        {"too few fields", head + "Open\t1\trow\n", 4, "needs a native string"},
        {"no row number", head + "Open\t0\trow\tobsolete\n", 4, "no row number"},
        {"a row number with a sign", head + "Open\t+1\trow\tobsolete\n", 4, "no row number"},
        {"an unknown kind", head + "Open\t1\ttable\tnote\tx\n", 4, "unknown kind"},
        {"an unknown row field", head + "Open\t1\trow\tcolour\tred\n", 4, "unknown row field"},
        {"a note without text", head + "Open\t1\trow\tnote\n", 4, "takes 5 fields"},
        {"an unknown reason", head + "Open\t1\tcell\tDE\treview\tguessed\t5\t\n", 4, "unknown review reason"},
        {"a percentage over 100", head + "Open\t1\tcell\tDE\treview\tmerged\t101\t\n", 4, "no percentage"},
        {"a bad escape", head + "Op\\qen\t1\trow\tobsolete\n", 4, "bad escape"},
        {"text that is not UTF-8", head + "Op\xe9n\t1\trow\tobsolete\n", 4, "not UTF-8"},
        {"a second note", head + "A\t1\trow\tnote\tx\nA\t1\trow\tnote\ty\n", 5, "a second note"},
        {"a second review mark", head + "A\t1\tcell\tDE\treview\tmerged\t0\t\nA\t1\tcell\tDE\treview\tmerged\t0\t\n", 5,
         "a second review mark"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // The path is only a name for the error message; the text to read is passed in
            // directly.
            readNotesText(c.bytes, "dir/list.lng.notes");
            // This is reached only when nothing was thrown. It records a failure without ending
            // the test, so the remaining cases still run.
            ADD_FAILURE() << "read without complaint";
        } catch (const NotesFileError& e) {
            EXPECT_EQ(e.file(), "dir/list.lng.notes");
            EXPECT_EQ(e.line(), c.line);
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            // rfind with position 0 can match at the very start only, so this checks that the
            // message begins with the file and line.
            EXPECT_EQ(std::string(e.what()).rfind("dir/list.lng.notes:" + std::to_string(c.line) + ": ", 0), 0u)
                << e.what();
        }
    }
}

// ---- Rows and the store ----

TEST(ListNotes, TheKthRowOfARepeatedNativeStringGetsTheKthEntry)
{
    WordList list = threeRows();
    RowNotes second;
    second.note = "the second Open";
    list.setRowNotes(2, second);
    list.setReviewMark(0, 1, pretranslated("Opened", 90));

    // Only rows with notes give an entry. "Save" has none, so the three rows make two entries,
    // both for "Open".
    const NotesStore store = collectNotes(list);
    ASSERT_EQ(store.entries.size(), 2u);
    EXPECT_EQ(store.entries[0].native, "Open");
    EXPECT_EQ(store.entries[0].occurrence, 1u);
    EXPECT_EQ(store.entries[1].occurrence, 2u);
    EXPECT_EQ(store.entries[1].note, "the second Open");

    WordList fresh = threeRows();
    // The return value counts what found no place, so 0 means that each entry and each cell note
    // was applied.
    EXPECT_EQ(applyNotes(fresh, readNotesText(writeNotesText(store), "n")), 0u);
    EXPECT_EQ(fresh.rowNotes(1), nullptr);
    ASSERT_NE(fresh.rowNotes(2), nullptr);
    EXPECT_EQ(fresh.rowNotes(2)->note, "the second Open");
    ASSERT_NE(fresh.reviewMark(0, 1), nullptr);
    // The mark was set on FR. It has to come back under that language and not under the first one.
    EXPECT_EQ(fresh.reviewMark(0, 0), nullptr);

    // A list with one "Open" only, and without FR: the second entry and the
    // FR mark find no place, and are counted.
    WordList smaller(WordListContents{{"DE"}, {{"Open", ""}, {"Save", ""}}});
    // A whole entry without a row counts as one, and so does a single cell note whose language is
    // absent: 1 + 1 = 2.
    EXPECT_EQ(applyNotes(smaller, store), 2u);
    EXPECT_EQ(smaller.listNotes().unmatched, 2u);
}

TEST(ListNotes, ADeletedLanguagesNotesAreNotWrittenButComeBackWithAnUndo)
{
    WordList list = threeRows();
    list.setReviewMark(0, 1, pretranslated("", 0));
    UndoRing ring;
    ring.StoreUndo(list);
    list.deleteLanguage(1);
    // The only note was on a cell of the deleted language, so no entry is left for the row either.
    EXPECT_TRUE(collectNotes(list).entries.empty());
    ring.Undo(list);
    EXPECT_EQ(collectNotes(list).entries.size(), 1u);
}

// ---- The list and its notes file on disk ----

void save(const WordList& list, const std::string& path) { kevra::writeFileAtomically(path, list.toFileBytes().view()); }

TEST(ListWithNotes, AListWithoutNotesGetsNoNotesFile)
{
    TempDir dir;
    const std::string path = dir.file("a.lng");
    WordList list = threeRows();
    const SavedNotes saved = saveListWithNotes(list, path);
    EXPECT_FALSE(saved.written);
    EXPECT_FALSE(std::filesystem::exists(notesPathOf(path)));
    // A missing notes file is the normal state of a list without notes, so opening reports no
    // problem.
    const ListWithNotes opened = readListWithNotes(path);
    EXPECT_TRUE(opened.problems.empty());
    EXPECT_EQ(opened.list.rowCount(), 3);
}

TEST(ListWithNotes, MarksSurviveSaveAndOpenAndTheFileGoesWhenTheLastNoteDoes)
{
    TempDir dir;
    const std::string path = dir.file("a.lng");
    WordList list = threeRows();
    list.setReviewMark(1, 0, pretranslated("Open", 90));
    EXPECT_TRUE(saveListWithNotes(list, path).written);
    EXPECT_EQ(TempDir::read(path), std::string(threeRows().toFileBytes().view())); // the list's bytes unchanged

    ListWithNotes opened = readListWithNotes(path);
    // The streamed text is evaluated only when the check fails, and then problems has a first
    // element, so the index is valid.
    EXPECT_TRUE(opened.problems.empty()) << opened.problems[0];
    ASSERT_NE(opened.list.reviewMark(1, 0), nullptr);
    EXPECT_EQ(*opened.list.reviewMark(1, 0), pretranslated("Open", 90));

    // This removes the last note. The save must then delete the notes file, or the old mark would
    // return at the next opening.
    opened.list.setReviewMark(1, 0, std::nullopt);
    EXPECT_TRUE(saveListWithNotes(opened.list, path).removed);
    EXPECT_FALSE(std::filesystem::exists(notesPathOf(path)));
}

TEST(ListWithNotes, NotesOfAnotherVersionOfTheListAreToldAndApplyWhereTheyMatch)
{
    TempDir dir;
    const std::string path = dir.file("a.lng");
    WordList list = threeRows();
    list.setReviewMark(1, 0, pretranslated("Open", 90));
    saveListWithNotes(list, path);
    // A kill between the list and its notes: the list is new, the notes old.
    WordList changed(WordListContents{{"DE", "FR"}, {{"Save", "", ""}, {"Quit", "", ""}}});
    // This writes the list alone and leaves the notes file of the earlier save in place, which is
    // the state such a kill would leave.
    save(changed, path);

    ListWithNotes opened = readListWithNotes(path);
    ASSERT_EQ(opened.problems.size(), 1u);
    EXPECT_NE(opened.problems[0].find(notesPathOf(path)), std::string::npos);
    EXPECT_NE(opened.problems[0].find("other contents"), std::string::npos);
    // "Save" was row 1 when it was marked and is row 0 now. The mark is found by native string, so
    // it follows the text and not the row number.
    EXPECT_NE(opened.list.reviewMark(0, 0), nullptr);
}

TEST(ListWithNotes, NotesWithoutARowAreDroppedAtTheNextSaveAndCounted)
{
    TempDir dir;
    const std::string path = dir.file("a.lng");
    WordList list = threeRows();
    list.setReviewMark(1, 0, pretranslated("Open", 90));
    RowNotes gone;
    gone.note = "goes";
    list.setRowNotes(2, gone);
    saveListWithNotes(list, path);
    // The new list has a single "Open", so the note on the second one has no row, while the mark
    // on "Save" still finds its own.
    save(WordList(WordListContents{{"DE", "FR"}, {{"Open", "", ""}, {"Save", "", ""}}}), path);

    ListWithNotes opened = readListWithNotes(path);
    EXPECT_EQ(opened.list.listNotes().unmatched, 1u);
    EXPECT_EQ(saveListWithNotes(opened.list, path).dropped, 1u);
    // Only the entry for "Save" is left, since the save wrote what the open list holds and not
    // what the old file held.
    EXPECT_EQ(readNotesText(TempDir::read(notesPathOf(path)), "n").entries.size(), 1u);
    EXPECT_EQ(saveListWithNotes(opened.list, path).dropped, 0u); // told once
}

TEST(ListWithNotes, ADamagedNotesFileLeavesTheListOpenAndIsKeptAsideUntouched)
{
    struct Case {
        const char* what;
        std::string bytes;
        // The size limit is a parameter, so the last case can go past it with 214 bytes against
        // 100 instead of writing a truly huge file.
        size_t most;
        const char* says;
    } cases[] = {
        {"another program's file", "msgid \"x\"\nmsgstr \"y\"\n", kMostNotesBytes, ":1: not a notes file"},
        {"a binary file", std::string("\0\1\2\3\xff\xfe", 6), kMostNotesBytes, ":1: not a notes file"},
        {"a wrong line", "brixo-notes 1\n\nOpen\t1\trow\tcolour\n", kMostNotesBytes, ":3: "},
        {"a huge file", "brixo-notes 1\n" + std::string(200, 'x'), 100, "too large for a notes file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("a.lng");
        save(threeRows(), path);
        const std::string notes = dir.write("a.lng.notes", c.bytes);
        ListWithNotes opened = readListWithNotes(path, c.most);
        // Damaged notes must never keep the user from the list itself: all its rows are there, and
        // the damage is told in problems.
        EXPECT_EQ(opened.list.rowCount(), 3);
        ASSERT_EQ(opened.problems.size(), 1u);
        EXPECT_NE(opened.problems[0].find(notes), std::string::npos) << opened.problems[0];
        EXPECT_NE(opened.problems[0].find(c.says), std::string::npos) << opened.problems[0];
        EXPECT_NE(opened.problems[0].find(notes + ".damaged"), std::string::npos) << opened.problems[0];
        // Reading copies the damaged file and does not move or change it, so both names hold the
        // same bytes afterwards.
        EXPECT_EQ(TempDir::read(notes), c.bytes);
        EXPECT_EQ(TempDir::read(notes + ".damaged"), c.bytes);

        // Opened again: the same copy. Damaged otherwise: a second copy,
        // the first one never written over.
        EXPECT_TRUE(readListWithNotes(path, c.most).problems.at(0).ends_with(notes + ".damaged"));
        EXPECT_FALSE(std::filesystem::exists(notes + ".damaged-2"));
        // One more byte makes the contents differ from the copy already kept, so a new name is
        // needed. Reusing the first name would lose the earlier contents.
        dir.write("a.lng.notes", c.bytes + "x");
        EXPECT_TRUE(readListWithNotes(path, c.most).problems.at(0).ends_with(notes + ".damaged-2"));
        EXPECT_EQ(TempDir::read(notes + ".damaged"), c.bytes);
        EXPECT_EQ(TempDir::read(notes + ".damaged-2"), c.bytes + "x");
    }
}

TEST(ListWithNotes, ASaveKeepsAsideAFileOfThatNameThatIsNoNotesFile)
{
    TempDir dir;
    const std::string path = dir.file("a.lng");
    // This text lacks the heading of a notes file, so the save may not simply replace it with its
    // own.
    const std::string other = dir.write("a.lng.notes", "someone else's\n");
    WordList list = threeRows();
    list.setReviewMark(0, 0, pretranslated("", 0));
    saveListWithNotes(list, path);
    EXPECT_EQ(TempDir::read(other + ".damaged"), "someone else's\n");
    // The name now holds the notes just written, which open without a problem, while the foreign
    // text lives on in the copy.
    EXPECT_TRUE(readListWithNotes(path).problems.empty());
}

} // namespace
} // namespace brixo
