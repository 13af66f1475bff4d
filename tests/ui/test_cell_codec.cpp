#include "editor/document/word_list.h"
#include "editor/ui/cell_codec.h"
#include "editor/ui/file_dialogs.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

TEST(CellCodec, EveryByteSurvivesWindows1252)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(encodeCell(decodeCell(all, CellEncoding::Windows1252), CellEncoding::Windows1252), all);
}

TEST(CellCodec, AListIsUtf8OnlyWhenEveryCellIs)
{
    WordList words(kevra::WordListContents{{"Deutsch"}, {{"gr\xC3\xBC\xC3\x9F", "ok"}}});
    EXPECT_EQ(detectEncoding(words), CellEncoding::Utf8);
    words.setTranslation(0, 0, "gr\xFC\xDF");
    EXPECT_EQ(detectEncoding(words), CellEncoding::Windows1252);
    EXPECT_EQ(detectEncoding(WordList()), CellEncoding::Utf8);
    // A deleted language's texts no longer count; a name does.
    words.addLanguage("Fran\xC3\xA7" "ais");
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
    WordList words(kevra::WordListContents{{"Deutsch"}, {{plain, "ok"}, {"b", plain + "\xC3\xA9"}}});
    EXPECT_EQ(detectEncoding(words), CellEncoding::Utf8);
    words.setTranslation(1, 0, plain + "\xE9");
    EXPECT_EQ(detectEncoding(words), CellEncoding::Windows1252);
}

TEST(CellCodec, LineBreaksAreCrLfInCellsAndLfInEditBoxes)
{
    EXPECT_EQ(toEditText("a\r\nb"), "a\nb");
    EXPECT_EQ(fromEditText("a\nb\n"), "a\r\nb\r\n");
    EXPECT_EQ(fromEditText("a\r\nb"), "a\r\nb");
    EXPECT_EQ(toSingleLine("plain"), "plain");
}

TEST(FileDialogFilters, BecomeQtNameFilters)
{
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

} // namespace
} // namespace brixo
