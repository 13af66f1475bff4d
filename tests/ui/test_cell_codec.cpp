/*
 * Checks how the raw bytes of a word list become Qt text and back. One encoding is detected for
 * the whole list, and cells are then decoded with it, either in full or shortened for display.
 * Line breaks are converted separately for edit boxes. The file dialog filters, which turn
 * Delphi-style filter strings into Qt name filters, are tested here as well.
 */
#include "editor/document/word_list.h"
#include "editor/ui/dialogs/file_dialogs.h"
#include "editor/ui/models/cell_codec.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

TEST(CellCodec, EveryByteSurvivesWindows1252)
{
    // Windows-1252 assigns no character to a few byte values, such as 0x81; these must come back
    // unchanged too.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(encodeCell(decodeCell(all, CellEncoding::Windows1252), CellEncoding::Windows1252), all);
}

TEST(CellCodec, AListIsUtf8OnlyWhenEveryCellIs)
{
    WordList words(kevra::WordListContents{{"Deutsch"}, {{"gr\xC3\xBC\xC3\x9F", "ok"}}});
    EXPECT_EQ(detectEncoding(words), CellEncoding::Utf8);
    // FC and DF are not valid UTF-8 here, and this single cell switches the whole list.
    words.setTranslation(0, 0, "gr\xFC\xDF");
    EXPECT_EQ(detectEncoding(words), CellEncoding::Windows1252);
    EXPECT_EQ(detectEncoding(WordList()), CellEncoding::Utf8);
    // A deleted language's texts no longer count; a name does.
    words.addLanguage("Fran\xC3\xA7" "ais");
    // Removes the first bad text, so the next checks depend on the second language alone.
    words.setTranslation(0, 0, "ok");
    EXPECT_EQ(detectEncoding(words), CellEncoding::Utf8);
    words.setTranslation(0, 1, "fran\xE7" "ais");
    EXPECT_EQ(detectEncoding(words), CellEncoding::Windows1252);
    words.deleteLanguage(1);
    EXPECT_EQ(detectEncoding(words), CellEncoding::Utf8);
    words.setLanguageName(0, "D\xFC");
    EXPECT_EQ(detectEncoding(words), CellEncoding::Windows1252);
}

TEST(CellCodec, LongCellsAreCheckedByTheirTexts)
{
    // A length of 200 is the byte 0xC8 in the file: the texts decide.
    const std::string plain(200, 'a');
    // The second long cell has 202 bytes, as its last character takes two.
    WordList words(kevra::WordListContents{{"Deutsch"}, {{plain, "ok"}, {"b", plain + "\xC3\xA9"}}});
    EXPECT_EQ(detectEncoding(words), CellEncoding::Utf8);
    words.setTranslation(1, 0, plain + "\xE9");
    EXPECT_EQ(detectEncoding(words), CellEncoding::Windows1252);
}

TEST(CellCodec, LineBreaksAreCrLfInCellsAndLfInEditBoxes)
{
    EXPECT_EQ(toEditText("a\r\nb"), "a\nb");
    EXPECT_EQ(fromEditText("a\nb\n"), "a\r\nb\r\n");
    // A line break that is already CR LF must not gain a second CR.
    EXPECT_EQ(fromEditText("a\r\nb"), "a\r\nb");
    EXPECT_EQ(toSingleLine("plain"), "plain");
}

TEST(FileDialogFilters, BecomeQtNameFilters)
{
    // Patterns are taken from the part after the bar and listed in both cases, as Qt may match
    // case-sensitively. The space after a semicolon is dropped, *.* becomes *, and an empty filter
    // gives no entries.
    struct { const char* filter; QStringList expected; } cases[] = {
        {"Language files (*.lng)|*.lng|All files (*.*)|*.*",
         {"Language files (*.lng *.LNG)", "All files (*)"}},
        {"All files (*.*)|*.*", {"All files (*)"}},
        {"Delphi Project Files (*.DPR;*.PAS)|*.DPR; *.PAS|All files (*.*)|*.*",
         {"Delphi Project Files (*.DPR *.dpr *.PAS *.pas)", "All files (*)"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(qtNameFilters(QString::fromLatin1(c.filter)), c.expected);
    }
}

// A cell is shown by its start: short ones whole, long ones cut after
// MaxShownChars characters (never inside one) and marked with an ellipsis.
TEST(CellCodec, ShownCellsAreBoundedAndCutBetweenCharacters)
{
    const QString ellipsis(QChar(0x2026));
    const std::string euro = "\xE2\x82\xAC";        // one character, three bytes
    const std::string clef = "\xF0\x9D\x84\x9E";    // one character, two UTF-16 units
    // The limit counts UTF-16 units. In the last case the clef needs two units where only one is
    // left, so it is dropped whole and the text ends one short of the limit.
    const struct {
        const char* what;
        std::string bytes;
        CellEncoding encoding;
        QString expected;
    } cases[] = {
        {"short", "Open", CellEncoding::Utf8, "Open"},
        {"exactly the limit", std::string(MaxShownChars, 'a'), CellEncoding::Utf8,
         QString(MaxShownChars, 'a')},
        {"one more", std::string(MaxShownChars + 1, 'a'), CellEncoding::Utf8,
         QString(MaxShownChars, 'a') + ellipsis},
        {"ten megabytes", std::string(10u << 20, 'b'), CellEncoding::Utf8, QString(MaxShownChars, 'b') + ellipsis},
        {"ten megabytes, Windows-1252", std::string(10u << 20, '\xE9'), CellEncoding::Windows1252,
         QString(MaxShownChars, QChar(0xE9)) + ellipsis},
        {"three-byte characters", [&] { std::string s; for (int i = 0; i < 3000; ++i) s += euro; return s; }(),
         CellEncoding::Utf8, QString(MaxShownChars, QChar(0x20AC)) + ellipsis},
        {"a pair at the cut", std::string(MaxShownChars - 1, 'c') + clef + "d", CellEncoding::Utf8,
         QString(MaxShownChars - 1, 'c') + ellipsis},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeShownCell(c.bytes, c.encoding), c.expected) << c.what;
    // The bytes decoded end inside a character: what that gives is not shown.
    std::string clefs = "x";
    // The leading x puts the four-byte characters at offsets 1, 5, 9 and so on, so a cut at a
    // multiple of four bytes falls inside one.
    for (int i = 0; i < 1200; ++i)
        clefs += clef;
    const QString shown = decodeShownCell(clefs, CellEncoding::Utf8);
    EXPECT_FALSE(shown.contains(QChar(0xFFFD)));
    // The one unit above the limit is the ellipsis.
    EXPECT_LE(shown.size(), MaxShownChars + 1);
    EXPECT_TRUE(shown.endsWith(ellipsis));
}

} // namespace
} // namespace brixo
