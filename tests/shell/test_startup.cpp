// The editor from start to close: settings, file type, command line.
#include "editor/shell/file_name.h"
#include "editor/shell/program_start.h"
#include "editor/ui/dialogs/about_form.h"
#include "editor/ui/import_dpr.h"
#include "editor/ui/main_form.h"
#include "editor/ui/main_form_startup.h"
#include "kevra/core/wordlist_file.h"

#include "editor_home.h"
#include "recording_prompter.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// Reads the bytes as UTF-8, so a name that is not valid UTF-8 does not survive this; the test with
// the byte 0xFF therefore hands over its raw argv instead.
QString qstr(const std::string& s)
{
    return QString::fromStdString(s);
}

// Each test prepares the settings file and the command line first and calls open() afterwards,
// because both are read while the windows are created. Messages land in shown_, where the test can
// count them without a dialog stopping the run.
class Startup : public EditorHomeTest {
protected:
    // Opens the file anew on each call, so a test sees what closing wrote. A missing key gives an
    // empty string, which keeps it distinct from a stored "0".
    QString storedValue(const QString& key) const
    {
        QSettings stored(qstr(settingsFile()), QSettings::IniFormat);
        return stored.value(key).toString();
    }

    brixo::EditorWindows open()
    {
        return brixo::CreateEditorWindows(std::make_unique<RecordingPrompter>(shown_));
    }

    // Menu texts double an ampersand so that it is not taken for an accelerator. Undoing this
    // gives the path back: "/d/fourth && more.lng" becomes "/d/fourth & more.lng".
    static QStringList recentItems(const brixo::TForm1& form)
    {
        QStringList paths;
        for (const QAction* item : form.Recentfiles1->actions())
            paths << item->text().replace("&&", "&");
        return paths;
    }

    // close() returns false when the form refuses to close, so this also proves that nothing held
    // the window back.
    static void closeNormally(brixo::TForm1& form) { EXPECT_TRUE(form.close()); }

    // Belongs to the fixture and so outlives the windows, which are locals of the test bodies, and
    // the prompters they hold.
    std::vector<RecordingPrompter::Shown> shown_;
};

} // namespace

TEST_F(Startup, FirstRunStartsQuietlyAndWritesEverySettingAtClose)
{
    auto windows = open();
    brixo::TForm1& form = *windows.Form1;
    EXPECT_TRUE(shown_.empty());
    EXPECT_TRUE(form.Recentfiles1->actions().isEmpty());
    EXPECT_TRUE(form.CurrentFileName.isEmpty());
    EXPECT_EQ(form.Settings, brixo::SettingsType{});
    ASSERT_NE(form.AboutForm, nullptr);
    // The form only points to the dialog; the EditorWindows object owns it.
    EXPECT_EQ(form.AboutForm, windows.AboutForm.get());
    ASSERT_NE(windows.ImportDPR, nullptr);
    EXPECT_FALSE(windows.ImportDPR->isVisible());

    // The file type is known to the desktop from now on.
    EXPECT_TRUE(std::filesystem::exists(data_.path() / "mime/packages/brixo-wordlist.xml"));
    // The path in Exec is quoted so that a build folder with blanks stays one argument; %f stands
    // for the single file the desktop passes.
    const std::string desktop = TempDir::read(data_.file("applications/brixo-editor.desktop"));
    EXPECT_NE(desktop.find("Exec=\"" BRIXO_BUILD_DIR "/brixo-editor\" %f"), std::string::npos) << desktop;

    // The settings are written at close, so the file is examined only after this. All ten slots
    // must exist even though no file was opened, hence contains() and not a comparison of values.
    closeNormally(form);
    for (int i = 0; i < 10; ++i) {
        QSettings stored(qstr(settingsFile()), QSettings::IniFormat);
        EXPECT_TRUE(stored.contains(QStringLiteral("LastFiles/File%1").arg(i))) << i;
    }
    EXPECT_EQ(storedValue("Language"), "0");
    EXPECT_TRUE(shown_.empty());
}

TEST_F(Startup, StoredRecentFilesFillTheMenuInSlotOrder)
{
    // Slots 0, 2 and 4 to 8 are empty or absent and must leave no blank entries; File9 is the last
    // slot. The ampersand in File3 tests the escaping in the menu.
    writeSettings("[LastFiles]\nFile0=\nFile1=/b/second.lng\nFile3=/d/fourth & more.lng\nFile9=/j/last.lng\n");
    auto windows = open();
    EXPECT_EQ(recentItems(*windows.Form1), (QStringList{"/b/second.lng", "/d/fourth & more.lng", "/j/last.lng"}));
}

TEST_F(Startup, CommandLinePathWithBlanksOpensAndBecomesFile0)
{
    std::filesystem::create_directories(files_.path() / "My Word Lists");
    const std::string path = files_.file("My Word Lists/x.lng");
    kevra::writeWordList(path, {{"GERMAN"}, {{"Yes", "Ja"}, {"No", "Nein"}}});
    // An entry already in slot 0 shows that the opened file is put in front and the older one
    // moves to File1.
    writeSettings("[LastFiles]\nFile0=/older.lng\n");

    // The shell split the unquoted path at its blanks.
    setCommandLine(qstr(path).split(' '));
    // Guards the test itself: if the path held no blank, it would arrive whole and the joining
    // would go untested.
    ASSERT_GT(qstr(path).split(' ').size(), 1);
    auto windows = open();
    brixo::TForm1& form = *windows.Form1;
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(shown_.empty()) << shown_.front().text.toStdString();
    EXPECT_EQ(form.CurrentFileName, qstr(path));
    EXPECT_EQ(form.windowTitle(), "Brixo Editor - " + qstr(path));
    EXPECT_EQ(form.Document.languageCount(), 1);
    EXPECT_EQ(recentItems(form), (QStringList{qstr(path), "/older.lng"}));

    closeNormally(form);
    EXPECT_EQ(storedValue("LastFiles/File0"), qstr(path));
    EXPECT_EQ(storedValue("LastFiles/File1"), "/older.lng");
}

TEST_F(Startup, MissingCommandLineFileIsReportedAndTheEditorStartsEmpty)
{
    const std::string path = files_.file("gone.lng");
    setCommandLine({qstr(path)});
    auto windows = open();
    // ASSERT, because the lines below index shown_[0].
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].kind, brixo::MessageKind::Error);
    EXPECT_EQ(shown_[0].text, "File not found " + qstr(path));
    EXPECT_TRUE(windows.Form1->CurrentFileName.isEmpty());
    EXPECT_EQ(windows.Form1->windowTitle(), "Brixo Editor");
}

TEST_F(Startup, SettingsThatCannotBeWrittenAreReportedAndTheWindowStillCloses)
{
    auto windows = open();
    brixo::TForm1& form = *windows.Form1;
    // A plain file stands where the settings folder should be, so nothing can be created beneath
    // it. This happens after open(), so that the start itself succeeds and only the save at close
    // fails.
    const std::string blocker = files_.write("blocker", "x");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, qstr(blocker));
    // Without being shown first, the form would be invisible anyway and the check after close()
    // would prove nothing.
    form.show();
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].kind, brixo::MessageKind::Error);
    EXPECT_TRUE(shown_[0].text.startsWith("The settings could not be saved to " + qstr(blocker)))
        << shown_[0].text.toStdString();
}

TEST_F(Startup, ACommandLineNameThatIsNotUtf8OpensAndSavesThatVeryFile)
{
    // Read as UTF-8 the byte 0xFF would become U+FFFD, the name of another file.
    const std::string bad = files_.file("bad\xff.lng");
    // The decoy bears the name a lossy reading would yield. Its different languages reveal a wrong
    // open, and its unchanged contents at the end rule out a wrong save.
    const std::string other = files_.file("bad\xef\xbf\xbd.lng");
    kevra::writeWordList(bad, {{"GERMAN"}, {{"Yes", "Ja"}}});
    kevra::writeWordList(other, {{"FRENCH", "SPANISH"}, {}});
    const char* const argv[] = {"brixo-editor", bad.c_str()};
    // Takes the raw bytes of argv; going through qstr() would already have lost the 0xFF.
    setCommandLine(brixo::ParamsFromArgv(2, argv));
    auto windows = open();
    brixo::TForm1& form = *windows.Form1;
    EXPECT_TRUE(shown_.empty()) << shown_.front().text.toStdString();
    EXPECT_EQ(form.Document.toContents(), (kevra::WordListContents{{"GERMAN"}, {{"Yes", "Ja"}}}));

    form.Document = brixo::WordList(kevra::WordListContents{{"GERMAN"}, {{"No", "Nein"}}});
    // Saving through CurrentFileName shows that the name kept in the form still leads back to the
    // original bytes.
    ASSERT_TRUE(form.SaveFile(form.CurrentFileName));
    EXPECT_EQ(kevra::readWordListStrict(bad), (kevra::WordListContents{{"GERMAN"}, {{"No", "Nein"}}}));
    EXPECT_EQ(kevra::readWordListStrict(other), (kevra::WordListContents{{"FRENCH", "SPANISH"}, {}}));
    // Stored as text the name would come back as the other file's.
    EXPECT_TRUE(recentItems(form).isEmpty());
}

// An unterminated group header is a format error to QSettings, which would
// write the file anew from what it understood.
const char* const kUnreadableSettings = "[LastFiles]\nFile0=/older.lng\n[broken\nLanguage=1\n";

TEST_F(Startup, UnreadableSettingsAreReportedAndTheCommandLineFileStillOpens)
{
    writeSettings(kUnreadableSettings);
    const std::string path = files_.file("x.lng");
    kevra::writeWordList(path, {{"GERMAN"}, {{"Yes", "Ja"}}});
    setCommandLine({qstr(path)});
    auto windows = open();
    brixo::TForm1& form = *windows.Form1;
    // Exactly one message: the bad settings are reported, and opening the file adds none.
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].kind, brixo::MessageKind::Error);
    EXPECT_EQ(shown_[0].text, "The settings could not be read from " + qstr(settingsFile()));
    EXPECT_EQ(form.CurrentFileName, qstr(path));
    EXPECT_EQ(form.Document.languageCount(), 1);
}

TEST_F(Startup, ClosingAsksBeforeItReplacesSettingsThatCouldNotBeRead)
{
    for (const auto answer : {brixo::MessageAnswer::No, brixo::MessageAnswer::Yes}) {
        writeSettings(kUnreadableSettings);
        // Both rounds record into the same vector, so the first round's messages must go before
        // the second is counted.
        shown_.clear();
        auto windows = open();
        brixo::TForm1& form = *windows.Form1;
        // Replaced only after the start, and recording into the same vector: the report from the
        // start stays at index 0 and the question at close becomes index 1.
        auto prompter = std::make_unique<RecordingPrompter>(shown_);
        prompter->answers = {answer};
        form.setPrompter(std::move(prompter));
        closeNormally(form);
        ASSERT_EQ(shown_.size(), 2u);
        EXPECT_EQ(shown_[1].kind, brixo::MessageKind::Warning);
        EXPECT_EQ(shown_[1].text, "The settings could not be read from " + qstr(settingsFile())
                                      + "\nReplace them with the current ones?")
            << shown_[1].text.toStdString();
        // The window closes with either answer. No leaves the file byte for byte as it was; Yes
        // writes it anew, and the entry that stood before the broken header is still there.
        if (answer == brixo::MessageAnswer::No)
            EXPECT_EQ(TempDir::read(settingsFile()), kUnreadableSettings);
        else
            EXPECT_EQ(storedValue("LastFiles/File0"), "/older.lng");
    }
}

TEST_F(Startup, HelpFileFolderIsASetting)
{
    {
        // The inner scope destroys the first windows before the settings change, so the second
        // start reads the new folder.
        auto windows = open();
        EXPECT_EQ(windows.Form1->HelpFile, QCoreApplication::applicationDirPath() + "/Brixoeditor.html");
    }
    writeSettings("[General]\nHelpFolder=/opt/brixo/help\n");
    auto windows = open();
    EXPECT_EQ(windows.Form1->HelpFile, "/opt/brixo/help/Brixoeditor.html");
}

TEST_F(Startup, TheLineEndOptionIsKeptInItsOwnGroupAcrossARestart)
{
    {
        auto windows = open();
        EXPECT_FALSE(windows.Form1->LfEndsLines1->isChecked()) << "off unless chosen";
        windows.Form1->LfEndsLines1->trigger();
        closeNormally(*windows.Form1);
    }
    EXPECT_EQ(storedValue("Options/LfEndsLines"), "1");
    // Keys without a group must stay outside [Options], and the recent file slots checked next
    // must survive as well.
    EXPECT_EQ(storedValue("Language"), "0");
    {
        QSettings stored(qstr(settingsFile()), QSettings::IniFormat);
        EXPECT_TRUE(stored.contains(QStringLiteral("LastFiles/File9")));
    }
    auto windows = open();
    EXPECT_TRUE(windows.Form1->LfEndsLines1->isChecked());
    EXPECT_TRUE(windows.Form1->Settings.LfEndsLines);
    // Switching the option off again must store "0" over the earlier "1"; a value left in place
    // would bring the option back at the next start.
    windows.Form1->LfEndsLines1->trigger();
    closeNormally(*windows.Form1);
    EXPECT_EQ(storedValue("Options/LfEndsLines"), "0");
}
