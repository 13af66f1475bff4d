/*
 * Checks the change of a word list from Windows-1252 bytes to UTF-8, in place. Texts and language
 * names must keep their meaning, copies made earlier must keep their bytes, and rows that need no
 * change must stay the same shared objects. The undo history is then checked to return the
 * matching encoding along with the bytes.
 */
#include "editor/document/utf8_conversion.h"

#include "editor/document/undo_ring.h"

#include <gtest/gtest.h>

namespace {

using brixo::WordList;

// Every byte from 0x80 up, the five the code page leaves unassigned among them.
std::string highBytes()
{
    std::string s;
    // The counter is an int because an unsigned char could never pass 0xFF and the loop would not
    // end.
    for (int b = 0x80; b <= 0xFF; ++b)
        s += static_cast<char>(b);
    return s;
}

TEST(Utf8Conversion, EveryCellAndNameReadsAsBeforeAndNothingElseChanges)
{
    WordList words(kevra::WordListContents{
        {"FRAN\xC7" "AIS", "DE"},
        {{"caf\xE9", "caf\xE9", ""}, {"Plain", "Plain FR", "Plain DE"}, {"\x80 euro", "\x81\x8D\x8F\x90\x9D", highBytes()}}});
    const WordList before = words;
    // The row address is kept because equal texts alone would not show whether the row had been
    // copied.
    const brixo::Row* plain = &words.row(1);
    brixo::convertToUtf8(words);

    std::string allHigh;
    // Built byte by byte from the code page table, as a reference for the cell that holds all 128
    // high bytes.
    for (int b = 0x80; b <= 0xFF; ++b)
        kevra::appendUtf8(allHigh, kevra::windows1252ToUnicode(static_cast<unsigned char>(b)));
    const kevra::WordListContents expected{
        {"FRAN\xC3\x87" "AIS", "DE"},
        {{"caf\xC3\xA9", "caf\xC3\xA9", ""},
         {"Plain", "Plain FR", "Plain DE"},
         {"\xE2\x82\xAC euro", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D", allHigh}}};
    EXPECT_EQ(words.toContents(), expected);
    EXPECT_TRUE(words.textsAreValidUtf8());
    EXPECT_EQ(&words.row(1), plain) << "a plain ASCII row is left shared";
    EXPECT_EQ(before.languageName(0), "FRAN\xC7" "AIS") << "a copy keeps its own bytes";
}

// The step that converts keeps the encoding each side was read in, so undo
// and redo give back the bytes together with how to read them.
TEST(Utf8Conversion, UndoAndRedoGiveBackTheBytesAndTheirEncoding)
{
    using E = kevra::TextEncoding;
    WordList words(kevra::WordListContents{{"PL"}, {{"caf\xE9", ""}}});
    brixo::UndoRing ring;
    ring.StoreUndo(words, E::Windows1252);
    brixo::convertToUtf8(words);
    // The text holds letters that Windows-1252 lacks, so the redone state can be right only as
    // UTF-8.
    words.setTranslation(0, 0, "\xC5\x81\xC3\xB3" "d\xC5\xBA");

    // Starts as the encoding of the present document; Undo overwrites it with the one stored
    // beside the snapshot, and Redo sets it back.
    E encoding = E::Utf8;
    ASSERT_TRUE(ring.Undo(words, &encoding));
    EXPECT_EQ(encoding, E::Windows1252);
    EXPECT_EQ(words.toContents(), (kevra::WordListContents{{"PL"}, {{"caf\xE9", ""}}}));
    ASSERT_TRUE(ring.Redo(words, &encoding));
    EXPECT_EQ(encoding, E::Utf8);
    EXPECT_EQ(words.toContents(), (kevra::WordListContents{{"PL"}, {{"caf\xC3\xA9", "\xC5\x81\xC3\xB3" "d\xC5\xBA"}}}));
}

} // namespace
