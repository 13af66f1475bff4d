// Recording the texts that found no translation, in the form "Import
// strings..." reads back.

#include "editor/document/import_text.h"
#include "kevra/core/wordlist_file.h"
#include "support/kevra_example.h"
#include "support/temp_dir.h"

#include <kevra/kevra.h>

#include <gtest/gtest.h>

namespace {

// Records lookups that find no translation in two places, the untranslated signal and a text file.
// The fixture loads the example list, turns symbol filtering and substring search on and selects
// language 2; each test then looks texts up and compares what reached signalled with the bytes on
// disk. A test that wants a file names it itself.
struct MissingTexts : testing::Test {
    TempDir dir;
    TKevra kevra;
    QStringList signalled;

    MissingTexts()
    {
        kevra::writeWordList(dir.file("a.lng"), kExample);
        kevra.LoadLanguageList(QString::fromStdString(dir.file("a.lng")));
        kevra.SetFilterSymbols(true);
        kevra.SetSearchSubStrings(true);
        kevra.SetLanguage(2);
        // Connected last, so signalled starts empty whatever the set-up emits.
        QObject::connect(&kevra, &TKevra::untranslated, [this](const QString& text) { signalled << text; });
    }
    QString file(const char* name) const { return QString::fromStdString(dir.file(name)); }
};

TEST_F(MissingTexts, EachNativeTextWithoutAMatchIsAppendedOnceAndImportsAsItWasLookedUp)
{
    kevra.SetMissingTextsFile(file("missing.txt"));
    EXPECT_EQ(kevra.MissingTextsFile(), file("missing.txt"));
    EXPECT_EQ(kevra.Translate("&Open", 0), "Abrir");         // whole match
    EXPECT_EQ(kevra.Translate("File...", 0), "Archivo...");  // substring match
    EXPECT_EQ(kevra.Translate("&Help", 0), "&Help");         // missing, looked up as "Help"
    EXPECT_EQ(kevra.Translate("He&lp", 0), "He&lp");         // the same text once more
    EXPECT_EQ(kevra.Translate("", 0), "");                   // nothing to look up
    EXPECT_EQ(kevra.Translate("Ayuda", 2), "Ayuda");         // not a native text
    // "Open" has a translation, so only the other two lines join the record.
    QStringList lines{"Quit", "Open", "About Demo"};
    kevra.TranslateTStrings(lines, 0);
    // "&Help" and "He&lp" both filter down to "Help", hence one entry for two lookups.
    EXPECT_EQ(signalled, QStringList({"Help", "Quit", "About Demo"}));
    EXPECT_EQ(TempDir::read(dir.file("missing.txt")), "Help\r\nQuit\r\nAbout Demo\r\n");

    const brixo::WordList list(kExample);
    const auto imported = brixo::importTextFile(list, dir.file("missing.txt"));
    EXPECT_EQ(imported.rowsToAppend, (std::vector<std::string>{"Help", "Quit", "About Demo"}));
}

TEST_F(MissingTexts, TextsAlreadyInTheFileAreNotAddedAgain)
{
    // The literal is split after \x1a because the E of "Exit" is a hex digit and would be read
    // into the escape.
    dir.write("missing.txt", "Quit\r\nHelp\r\n\x1a" "Exit\r\n");
    kevra.SetMissingTextsFile(file("missing.txt"));
    kevra.Translate("Help", 0);
    kevra.Translate("Exit", 0); // after Ctrl+Z: not in the text the import reads
    kevra.Translate("Quit", 0);
    // Texts already in the file are still signalled; its contents hold back only the append.
    EXPECT_EQ(signalled, QStringList({"Help", "Exit", "Quit"}));
    EXPECT_EQ(TempDir::read(dir.file("missing.txt")), "Quit\r\nHelp\r\n\x1a" "Exit\r\nExit\r\n");
}

TEST_F(MissingTexts, TextsThatCannotBeOneLineInTheTablesEncodingAreOnlySignalled)
{
    // \xC7 followed by "A" is not valid UTF-8, which makes the table windows-1252.
    kevra::writeWordList(dir.file("w.lng"), {{"FRAN\xC7" "AIS"}, {{"Open", "Ouvrir"}}});
    kevra.LoadLanguageList(file("w.lng"));
    ASSERT_EQ(kevra.encodingName(), "windows-1252");
    kevra.SetMissingTextsFile(file("missing.txt"));
    const QString cafe = QString::fromUtf8("Caf\xC3\xA9");
    const QString russian = QString::fromUtf8("\xD0\x9C\xD0\xB8\xD1\x80");
    // Only two fit: é becomes the single byte E9 and a lone \n stays inside its line, while
    // Cyrillic has no windows-1252 form and \r\n would split the text in two.
    for (const QString& text : {cafe, russian, QString("two\r\nlines"), QString("one\nline")})
        kevra.Translate(text, 0);
    EXPECT_EQ(signalled, QStringList({cafe, russian, "two\r\nlines", "one\nline"}));
    EXPECT_EQ(TempDir::read(dir.file("missing.txt")), "Caf\xE9\r\none\nline\r\n");
}

TEST_F(MissingTexts, WithoutAFileTheSignalStillComesOncePerText)
{
    kevra.Translate("Help", 0);
    kevra.Translate("Help", 0);
    kevra.SetMissingTextsFile(file("missing.txt"));
    // A null name ends the recording, and the earlier miss of "Help" was not written when the file
    // was named, so no file appears.
    kevra.SetMissingTextsFile(QString());
    kevra.Translate("Quit", 0);
    EXPECT_EQ(signalled, QStringList({"Help", "Quit"}));
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing.txt")));
}

} // namespace
