// Opening, saving, starting anew and closing, driven through the prompt seam.

#include "form_fixture.h"

#include "editor/ui/dialogs/file_dialogs.h"
#include "editor/ui/models/strings_model.h"
#include "kevra/core/file_bytes.h"

#include <QAction>
#include <filesystem>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

namespace brixo::test {
namespace {

using A = MessageAnswer;
// Open and a file drop share this question. New and closing word theirs differently, naming the
// file when there is one.
const QString kChanged = QStringLiteral("The file has changed, do you want to save changes?");

// GoogleTest builds a new fixture object for each test, so the form, the queued answers and the
// recorded messages start fresh every time.
class FileCommands : public FormTest {};

TEST_F(FileCommands, LoadShowsTheFileAndStartsAfresh)
{
    // An unsaved change goes in first, so that the cleared Modified flag and undo history below
    // are the work of LoadFile and not just the initial state.
    edit();
    const QString file = writeList("a.lng", smallList());
    form.LoadFile(file);

    // LoadFile itself does not ask about unsaved changes. The question belongs to the commands
    // that call it, such as Load1Click.
    EXPECT_TRUE(prompter->messages.empty());
    EXPECT_EQ(form.Document.toContents(), smallList());
    EXPECT_EQ(form.windowTitle(), "Brixo Editor - " + file);
    EXPECT_EQ(form.CurrentFileName, file);
    EXPECT_FALSE(form.Modified);
    EXPECT_FALSE(form.UndoStates.canUndo());
    EXPECT_FALSE(form.SpeedButton7->isEnabled());
    EXPECT_FALSE(form.SpeedButton6->isEnabled());
    EXPECT_EQ(form.Settings.RecentFiles[0], file.toStdString());
    EXPECT_EQ(status(), "Languages: 2   Strings: 3");
    auto* grid = form.stringsModel();
    // Column 0 holds the native strings and each language adds one column, so two languages give
    // three. ASSERT stops the test here if the columns read below do not exist.
    ASSERT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(grid->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Native strings");
    EXPECT_EQ(grid->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8("Français"));
    EXPECT_EQ(grid->data(grid->index(0, 1), Qt::DisplayRole).toString(), QString::fromUtf8("Öffnen"));
}

TEST_F(FileCommands, LoadOfAMissingFileSaysSoAndChangesNothing)
{
    const QString file = writeList("a.lng", smallList());
    form.LoadFile(file);
    edit();
    // The snapshot is taken after the edit, so the comparison also covers the unsaved row and not
    // only what was read from disk.
    const TState before = form.Document.saveState();
    const QString missing = path("gone.lng");

    prompter->answers = {A::Ok};
    form.LoadFile(missing);

    ASSERT_EQ(prompter->messages.size(), 1u);
    EXPECT_EQ(prompter->messages[0].kind, MessageKind::Error);
    EXPECT_EQ(prompter->messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(prompter->messages[0].text, "File not found " + missing);
    EXPECT_TRUE(form.Document.saveState().sameContentAs(before));
    EXPECT_TRUE(form.Modified);
    EXPECT_EQ(form.CurrentFileName, file);
    EXPECT_EQ(form.windowTitle(), "Brixo Editor - " + file);
}

// A load has to read the whole file before it touches the document, the name, the caption or the
// recent files. Any state changed earlier would show up in one of the checks after the failed
// load.
TEST_F(FileCommands, ADamagedFileIsReportedAndTheOpenWordListStaysWhole)
{
    const std::string good = kevra::serializeWordList(smallList());
    // Cut inside the count, inside a language name, inside a row's cell.
    for (size_t cut : {size_t{2}, size_t{9}, good.size() - 3}) {
        SCOPED_TRACE(cut);
        // Each round reloads the same list, so the damage of one cut is judged from the same
        // start: one language and one string, to which edit() adds a second string. That gives the
        // status "Languages: 1   Strings: 2".
        const QString open = writeList("open.lng", otherList());
        form.LoadFile(open);
        edit();
        const TState before = form.Document.saveState();
        // The copy is made after open.lng was loaded, so it already has that entry. The damaged
        // path must not push it down.
        const auto recent = form.Settings.RecentFiles;
        const QString damaged = QString::fromStdString(dir.write("damaged.lng", good.substr(0, cut)));

        prompter->answers = {A::Ok};
        // The prompter keeps its messages between rounds. Without clearing them, the second cut
        // would find two messages where one is expected.
        prompter->messages.clear();
        form.LoadFile(damaged);

        ASSERT_EQ(prompter->messages.size(), 1u);
        EXPECT_EQ(prompter->messages[0].kind, MessageKind::Error);
        EXPECT_EQ(prompter->messages[0].text, damaged + ": Read beyond end of file");
        EXPECT_TRUE(form.Document.saveState().sameContentAs(before));
        EXPECT_TRUE(form.Modified);
        EXPECT_TRUE(form.UndoStates.canUndo());
        EXPECT_EQ(form.CurrentFileName, open);
        EXPECT_EQ(form.windowTitle(), "Brixo Editor - " + open);
        EXPECT_EQ(form.Settings.RecentFiles, recent);
        EXPECT_EQ(status(), "Languages: 1   Strings: 2");
    }
}

TEST_F(FileCommands, OpenWithoutChangesAsksNothingAndProposesTheCurrentName)
{
    const QString a = writeList("a.lng", otherList());
    const QString b = writeList("b.lng", smallList());
    form.LoadFile(a);

    // The outer list holds one entry per file dialog, in the order they appear, and the inner list
    // holds the files chosen in it. An empty inner list stands for a cancelled dialog.
    prompter->fileAnswers = {{b}};
    form.Load1->trigger();

    EXPECT_TRUE(prompter->messages.empty());
    ASSERT_EQ(prompter->fileDialogs.size(), 1u);
    EXPECT_EQ(prompter->fileDialogs[0].objectName, "OpenDialog1");
    EXPECT_EQ(prompter->fileDialogs[0].title, "Open");
    EXPECT_EQ(prompter->fileDialogs[0].proposedFileName, a);
    EXPECT_EQ(form.CurrentFileName, b);
    EXPECT_EQ(form.Document.toContents(), smallList());
}

TEST_F(FileCommands, OpenWithChangesAsksEvenWhenTheListsAreEmpty)
{
    // Only the flag is set and the document stays empty, which shows that Open goes by Modified
    // alone. New differs: it also looks at the content and stays silent for an empty list.
    form.Modified = true;
    prompter->answers = {A::Abort};
    form.Load1Click();

    ASSERT_EQ(prompter->messages.size(), 1u);
    EXPECT_EQ(prompter->messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(prompter->messages[0].text, kChanged);
    EXPECT_EQ(prompter->messages[0].buttons, MessageButtons::YesNoAbort);
    EXPECT_TRUE(prompter->fileDialogs.empty()) << "Abort ends the command";
    EXPECT_TRUE(form.Modified);
}

TEST_F(FileCommands, OpenAnsweredNoThenCancelledKeepsTheChanges)
{
    form.LoadFile(writeList("a.lng", smallList()));
    edit();
    const TState before = form.Document.saveState();
    // Answering No does not discard anything yet. The changes are lost only once a file is picked
    // and loaded, so cancelling the dialog that follows must leave them in place.
    prompter->answers = {A::No};
    prompter->fileAnswers = {{}};
    form.Load1Click();

    ASSERT_EQ(prompter->fileDialogs.size(), 1u);
    EXPECT_EQ(prompter->fileDialogs[0].objectName, "OpenDialog1");
    EXPECT_TRUE(form.Modified);
    EXPECT_TRUE(form.Document.saveState().sameContentAs(before));
}

TEST_F(FileCommands, OpenAnsweredYesShowsSaveAsEvenForANamedListAndGoesOnAfterACancel)
{
    const QString a = writeList("a.lng", smallList());
    const QString b = writeList("b.lng", otherList());
    form.LoadFile(a);
    edit();
    prompter->answers = {A::Yes};
    // The first answer cancels "Save as" and the second picks b in the open dialog. Open carries
    // on after the cancelled save, so the edit is lost and a.lng keeps its old content. New stops
    // at the same point.
    prompter->fileAnswers = {{}, {b}};
    form.Load1Click();

    ASSERT_EQ(prompter->fileDialogs.size(), 2u);
    EXPECT_EQ(prompter->fileDialogs[0].objectName, "SaveDialog1");
    EXPECT_EQ(prompter->fileDialogs[0].title, "Save as");
    EXPECT_EQ(prompter->fileDialogs[0].proposedFileName, a);
    EXPECT_EQ(prompter->fileDialogs[1].objectName, "OpenDialog1");
    EXPECT_EQ(form.CurrentFileName, b);
    EXPECT_EQ(kevra::readWordListStrict(a.toStdString()), smallList()) << "nothing was saved";
}

TEST_F(FileCommands, OpenAnsweredYesSavesUnderTheChosenNameThenOpens)
{
    const QString b = writeList("b.lng", otherList());
    form.Document.addLanguage("Deutsch");
    // The document is changed directly rather than through edit(), so the flag that brings up the
    // question is set by hand.
    form.Modified = true;
    const QString saved = path("saved.lng");
    prompter->answers = {A::Yes};
    prompter->fileAnswers = {{saved}, {b}};
    form.Load1Click();

    kevra::WordListContents expected{{"Deutsch"}, {}};
    EXPECT_EQ(kevra::readWordListStrict(saved.toStdString()), expected);
    EXPECT_EQ(form.CurrentFileName, b);
    // Saving puts saved.lng in slot 0, then opening b.lng takes that slot and moves saved.lng to
    // slot 1. The order of the entries thus also proves the order of the two steps.
    EXPECT_EQ(form.Settings.RecentFiles[0], b.toStdString());
    EXPECT_EQ(form.Settings.RecentFiles[1], saved.toStdString());
}

TEST_F(FileCommands, SaveWritesToTheCurrentFileAndEndsTheUndoHistory)
{
    const QString a = writeList("a.lng", smallList());
    form.LoadFile(a);
    edit();
    // This handler works out which menu items are enabled. Save2 starts out disabled, so the
    // handler has to run after the load and the edit for the item to reflect them.
    form.PopupMenu2Popup();
    ASSERT_TRUE(form.Save2->isEnabled());
    form.Save2->trigger();

    EXPECT_TRUE(prompter->messages.empty());
    // The file is compared with the live document, which includes the edited row, so a save that
    // wrote the list as loaded would fail here.
    EXPECT_EQ(kevra::readWordListStrict(a.toStdString()), form.Document.toContents());
    EXPECT_FALSE(form.Modified);
    EXPECT_FALSE(form.UndoStates.canUndo());
    EXPECT_FALSE(form.SpeedButton7->isEnabled());
    EXPECT_EQ(form.windowTitle(), "Brixo Editor - " + a);
}

// Saving must write through the link. Replacing the path with a new regular file would destroy the
// link and leave real.lng with its old rows.
TEST_F(FileCommands, SaveThroughALinkWritesItsTargetAndKeepsTheLink)
{
    const QString real = writeList("real.lng", smallList());
    const QString link = path("link.lng");
    // The relative target is resolved against the folder that holds the link, not the current
    // folder, so the link works wherever the test is run from.
    std::filesystem::create_symlink("real.lng", link.toStdString());
    form.LoadFile(link);
    edit();
    form.PopupMenu2Popup();
    form.Save2->trigger();

    EXPECT_TRUE(prompter->messages.empty());
    EXPECT_TRUE(std::filesystem::is_symlink(link.toStdString()));
    EXPECT_EQ(kevra::readWordListStrict(real.toStdString()), form.Document.toContents());
    EXPECT_EQ(form.windowTitle(), "Brixo Editor - " + link);
}

TEST_F(FileCommands, AFailedSaveIsReportedAndLeavesFileAndStateAsTheyWere)
{
    const QString a = writeList("a.lng", smallList());
    // The raw bytes are kept rather than the parsed list, so even a partly written or reordered
    // file would be noticed.
    const std::string before = TempDir::read(a.toStdString());
    form.LoadFile(a);
    edit();
    // A successful save disables this button. Enabling it by hand first lets the last check tell a
    // button left alone from one that was switched off.
    form.SpeedButton7->setEnabled(true);

    kevra::setWriteFailureAfterForTesting(4);
    prompter->answers = {A::Ok};
    const bool saved = form.SaveFile(a);
    // The failure setting lives outside the fixture and would carry over into later tests. It is
    // reset before the first ASSERT, because a failing ASSERT leaves the test body at once.
    kevra::setWriteFailureAfterForTesting(-1);

    EXPECT_FALSE(saved);
    ASSERT_EQ(prompter->messages.size(), 1u);
    EXPECT_EQ(prompter->messages[0].kind, MessageKind::Error);
    EXPECT_EQ(prompter->messages[0].text, a + ": Disk full");
    EXPECT_EQ(TempDir::read(a.toStdString()), before);
    EXPECT_TRUE(form.Modified);
    EXPECT_TRUE(form.UndoStates.canUndo());
    EXPECT_TRUE(form.SpeedButton7->isEnabled());
}

// A name given relative to the current folder names the document by its
// whole path, so the title and the recent files still find it from elsewhere.
TEST_F(FileCommands, ARelativeNameBecomesAbsoluteWhenItNamesTheDocument)
{
    writeList("w1.lng", smallList());
    const QString absolute = path("w1.lng");
    // The current folder belongs to the whole process, so it is remembered here and restored
    // before the assertions that could end the test early.
    const QString home = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.path().string())));
    // The name carries a leading "./" as well. The recent entry must equal the plain absolute
    // path, so making it absolute also has to remove that part.
    const bool loaded = form.LoadFile(QStringLiteral("./w1.lng"));
    prompter->fileAnswers = {{QStringLiteral("w2.lng")}};
    form.Save1Click();
    // The name is copied now because opening the recent entry further down replaces
    // CurrentFileName.
    const QString saved = form.CurrentFileName;
    QDir::setCurrent(home);

    ASSERT_TRUE(loaded);
    EXPECT_EQ(form.windowTitle(), "Brixo Editor - " + path("w2.lng"));
    EXPECT_EQ(saved, path("w2.lng"));
    EXPECT_EQ(form.Settings.RecentFiles[0], path("w2.lng").toStdString());
    EXPECT_EQ(form.Settings.RecentFiles[1], absolute.toStdString());
    // From another folder the recent entry still opens the list.
    form.RecentFileClick(form.Recentfiles1->actions().at(1));
    EXPECT_EQ(form.CurrentFileName, absolute);
    EXPECT_TRUE(prompter->messages.empty());
}

// Unlike Save, this asks for a name even when the list has one, and proposes that one. On success
// the new name takes over in the document, the caption and the recent files.
TEST_F(FileCommands, SaveAsNamesTheListAndPutsItFirstInRecentFiles)
{
    const QString a = writeList("a.lng", smallList());
    form.LoadFile(a);
    edit();
    const QString b = path("b.lng");
    prompter->fileAnswers = {{b}};
    form.Save1->trigger();

    ASSERT_EQ(prompter->fileDialogs.size(), 1u);
    EXPECT_EQ(prompter->fileDialogs[0].title, "Save as");
    EXPECT_EQ(prompter->fileDialogs[0].proposedFileName, a);
    EXPECT_EQ(form.CurrentFileName, b);
    EXPECT_EQ(form.windowTitle(), "Brixo Editor - " + b);
    EXPECT_EQ(form.Settings.RecentFiles[0], b.toStdString());
    EXPECT_EQ(kevra::readWordListStrict(b.toStdString()), form.Document.toContents());
    EXPECT_FALSE(form.Modified);
}

TEST_F(FileCommands, AFailedSaveAsKeepsTheOldNameAndCaption)
{
    const QString a = writeList("a.lng", smallList());
    form.LoadFile(a);
    edit();
    // The folder does not exist, so the write fails by itself and the failure hook is not needed.
    // The new name may be taken over only after the write has succeeded.
    prompter->fileAnswers = {{path("no-such-folder/b.lng")}};
    prompter->answers = {A::Ok};
    form.Save1Click();

    ASSERT_EQ(prompter->messages.size(), 1u);
    EXPECT_EQ(prompter->messages[0].kind, MessageKind::Error);
    EXPECT_EQ(form.CurrentFileName, a);
    EXPECT_EQ(form.windowTitle(), "Brixo Editor - " + a);
    EXPECT_TRUE(form.Modified);
}

TEST_F(FileCommands, NewOnAnEmptyChangedListAsksNothing)
{
    form.Modified = true;
    form.New2->trigger();
    EXPECT_TRUE(prompter->messages.empty());
    EXPECT_FALSE(form.Modified);
}

TEST_F(FileCommands, NewAnsweredYesSavesANamedListWithoutADialog)
{
    const QString a = writeList("a.lng", smallList());
    form.LoadFile(a);
    edit();
    // The content is copied before the command runs, because New empties the document and there
    // would be nothing left to compare the file with.
    const auto edited = form.Document.toContents();
    prompter->answers = {A::Yes};
    form.New2Click();

    ASSERT_EQ(prompter->messages.size(), 1u);
    EXPECT_EQ(prompter->messages[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(prompter->messages[0].text, "Save changes to " + a + "?");
    // A list with a name is saved straight to its file here, whereas Yes in the Open command shows
    // the save dialog even for a named list.
    EXPECT_TRUE(prompter->fileDialogs.empty());
    EXPECT_EQ(kevra::readWordListStrict(a.toStdString()), edited);
    // The caption still names the file; the list has no name and no content.
    EXPECT_EQ(form.windowTitle(), "Brixo Editor - " + a);
    EXPECT_TRUE(form.CurrentFileName.isEmpty());
    EXPECT_EQ(form.Document.languageCount(), 0);
    EXPECT_EQ(form.Document.rowCount(), 0);
    EXPECT_EQ(form.stringsModel()->columnCount(), 1);
    EXPECT_EQ(status(), "Languages: 0   Strings: 0");
    // The flag is set so that the missing name is the only thing left that can keep Save2
    // disabled.
    form.Modified = true;
    form.PopupMenu2Popup();
    EXPECT_FALSE(form.Save2->isEnabled());
}

TEST_F(FileCommands, NewAnsweredAbortChangesNothing)
{
    const QString a = writeList("a.lng", smallList());
    form.LoadFile(a);
    edit();
    const TState before = form.Document.saveState();
    prompter->answers = {A::Abort};
    form.New2Click();
    EXPECT_TRUE(form.Document.saveState().sameContentAs(before));
    EXPECT_EQ(form.CurrentFileName, a);
    EXPECT_TRUE(form.Modified);
}

// For a list without a name, Yes leads to the save dialog, and cancelling that dialog ends New.
// The single row added by edit() must still be there.
TEST_F(FileCommands, NewOnAnUnnamedListAsksForAFileAndACancelEndsIt)
{
    edit();
    prompter->answers = {A::Yes};
    prompter->fileAnswers = {{}};
    form.New2Click();

    ASSERT_EQ(prompter->messages.size(), 1u);
    EXPECT_EQ(prompter->messages[0].text, "Save wordlist to file?");
    ASSERT_EQ(prompter->fileDialogs.size(), 1u);
    EXPECT_EQ(prompter->fileDialogs[0].title, "Save as");
    EXPECT_TRUE(prompter->fileDialogs[0].proposedFileName.isEmpty());
    EXPECT_EQ(form.Document.rowCount(), 1);
    EXPECT_TRUE(form.Modified);
}

TEST_F(FileCommands, NewOnAnUnnamedListSavesToTheChosenFileAndCaptionsIt)
{
    edit();
    const QString b = path("b.lng");
    prompter->answers = {A::Yes};
    prompter->fileAnswers = {{b}};
    form.New2Click();

    EXPECT_TRUE(kevra::fileExists(b.toStdString()));
    // The caption keeps the file just written although New then clears the name. Code that needs
    // the current file must therefore use CurrentFileName and not the window title.
    EXPECT_EQ(form.windowTitle(), "Brixo Editor - " + b);
    EXPECT_TRUE(form.CurrentFileName.isEmpty());
    EXPECT_EQ(form.Document.rowCount(), 0);
}

TEST_F(FileCommands, AFailedSaveInsideThePromptCancelsNew)
{
    const QString a = writeList("a.lng", smallList());
    form.LoadFile(a);
    edit();
    kevra::setWriteFailureAfterForTesting(0);
    // Two answers are needed: Yes to the question, then Ok for the error box raised by the failed
    // write.
    prompter->answers = {A::Yes, A::Ok};
    form.New2Click();
    kevra::setWriteFailureAfterForTesting(-1);

    ASSERT_EQ(prompter->messages.size(), 2u);
    EXPECT_EQ(prompter->messages[1].kind, MessageKind::Error);
    EXPECT_EQ(form.CurrentFileName, a);
    // The three loaded strings and the one added by edit() are all present, so New stopped before
    // clearing the list.
    EXPECT_EQ(form.Document.rowCount(), 4);
    EXPECT_TRUE(form.Modified);
}

// One way of closing the window: the starting state, the answers for the message boxes and file
// dialogs in the order they are used, and the expected outcome. The name becomes part of the test
// name, so it must be unique and made of letters, digits or underscores.
struct CloseCase {
    const char* name;
    bool named;
    std::vector<MessageAnswer> answers;
    std::vector<QStringList> files;
    bool closes;
};

class ClosePrompt : public FormTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosePrompt, DecidesWhetherTheWindowCloses)
{
    const CloseCase& c = GetParam();
    const QString a = writeList("a.lng", smallList());
    // An unnamed case leaves a.lng on disk but does not load it, so its document holds only the
    // row from edit().
    if (c.named)
        form.LoadFile(a);
    edit();
    prompter->answers.assign(c.answers.begin(), c.answers.end());
    prompter->fileAnswers.assign(c.files.begin(), c.files.end());
    // The window has to be shown first. A hidden one would count as not visible even if closing
    // had been refused.
    form.show();
    EXPECT_EQ(form.close(), c.closes);
    EXPECT_EQ(form.isVisible(), !c.closes);
}

// In the files column, {} means that no dialog is expected, while {{}} means that one appears and
// is cancelled. Cancelling the save of an unnamed list keeps the window open, just like Abort.
INSTANTIATE_TEST_SUITE_P(
    FileCommands, ClosePrompt,
    ::testing::Values(CloseCase{"NamedAbortStays", true, {A::Abort}, {}, false},
                      CloseCase{"NamedNoCloses", true, {A::No}, {}, true},
                      CloseCase{"NamedYesSavesWithoutDialog", true, {A::Yes}, {}, true},
                      CloseCase{"UnnamedYesCancelledStays", false, {A::Yes}, {{}}, false},
                      CloseCase{"UnnamedAbortStays", false, {A::Abort}, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileCommands, ClosingAfterYesSavesTheNamedFile)
{
    const QString a = writeList("a.lng", smallList());
    form.LoadFile(a);
    edit();
    prompter->answers = {A::Yes};
    form.show();
    EXPECT_TRUE(form.close());
    // Three loaded rows plus the one from edit() make four, so the edit reached the disk before
    // the window closed.
    EXPECT_EQ(kevra::readWordListStrict(a.toStdString()).rows.size(), 4u);
}

// Exit must go through the same question as closing the window, so Abort keeps the form open here
// too.
TEST_F(FileCommands, ExitAsksLikeTheCloseBox)
{
    edit();
    form.show();
    prompter->answers = {A::Abort};
    form.Exit1->trigger();
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(prompter->messages.size(), 1u);
    EXPECT_EQ(prompter->messages[0].text, "Save wordlist to file?");
}

// ---------------------------------------------------------------- recent files

TEST_F(FileCommands, RecentFilesListTheStoredPathsAndOpenWithoutAPrompt)
{
    const QString a = writeList("a.lng", smallList());
    const QString b = writeList("b.lng", otherList());
    form.LoadFile(a);
    form.LoadFile(b);
    const QList<QAction*> items = form.Recentfiles1->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), b);
    EXPECT_EQ(items[1]->text(), a);

    edit(); // unsaved changes are dropped without a question
    items[1]->trigger();
    EXPECT_TRUE(prompter->messages.empty());
    EXPECT_EQ(form.CurrentFileName, a);
    EXPECT_EQ(form.Document.toContents(), smallList());
    // The menu is read again instead of using items, since a rebuild replaces the actions.
    // Reopening a.lng has moved it back to the front.
    EXPECT_EQ(form.Recentfiles1->actions()[0]->data().toString(), a);
}

// Qt treats an ampersand in an action's text as a shortcut marker, so the text is no reliable
// source for a path. The exact path is kept in the action's data, and that is what this test
// reads.
TEST_F(FileCommands, ARecentPathWithAnAmpersandOpensExactly)
{
    const QString odd = writeList("R&D notes.lng", smallList());
    form.LoadFile(odd);
    form.LoadFile(writeList("b.lng", otherList()));
    QAction* item = form.Recentfiles1->actions().at(1);
    EXPECT_EQ(item->data().toString(), odd);
    item->trigger();
    EXPECT_EQ(form.CurrentFileName, odd);
}

TEST_F(FileCommands, AVanishedRecentFileIsReportedAndStaysListed)
{
    const QString a = writeList("a.lng", smallList());
    form.LoadFile(a);
    // The file is removed only after loading, so its entry is already in the menu. The failed load
    // must report the path without dropping the entry.
    std::filesystem::remove(a.toStdString());
    prompter->answers = {A::Ok};
    form.Recentfiles1->actions().at(0)->trigger();
    ASSERT_EQ(prompter->messages.size(), 1u);
    EXPECT_EQ(prompter->messages[0].text, "File not found " + a);
    EXPECT_EQ(form.Recentfiles1->actions().size(), 1);
}

// Slots 1 and 4 are filled and the ones before and between them are empty. An empty slot must be
// passed over and must not end the list, which leaves two items in slot order.
TEST_F(FileCommands, RecentFilesSkipEmptySlots)
{
    form.Settings.RecentFiles[1] = "/x/one.lng";
    form.Settings.RecentFiles[4] = "/x/two.lng";
    form.UpdateRecentFiles();
    const QList<QAction*> items = form.Recentfiles1->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), "/x/one.lng");
    EXPECT_EQ(items[1]->text(), "/x/two.lng");
    // The second call guards against a rebuild that appends: without clearing the menu first,
    // there would be four items.
    form.UpdateRecentFiles();
    EXPECT_EQ(form.Recentfiles1->actions().size(), 2) << "a rebuild replaces the items";
}

// ---------------------------------------------------------------- enabling

struct EnablingCase {
    const char* name;
    bool named;
    bool modified;
    bool language;
    bool save, merge, recent;
};

class FileMenuEnabling : public FormTest, public ::testing::WithParamInterface<EnablingCase> {};

TEST_P(FileMenuEnabling, FollowsTheDocument)
{
    const EnablingCase& c = GetParam();
    // The loaded list has one string and no language, so opening a file does not by itself
    // influence the Merge result.
    if (c.named)
        form.LoadFile(writeList("a.lng", kevra::WordListContents{{}, {{"only a string"}}}));
    if (c.language)
        form.Document.addLanguage("Deutsch");
    else
        form.Document.appendRow("a string");
    // This comes last because LoadFile clears the flag, which would overwrite the value the case
    // asks for.
    form.Modified = c.modified;
    form.PopupMenu2Popup();
    EXPECT_EQ(form.Save2->isEnabled(), c.save);
    EXPECT_EQ(form.Merge1->isEnabled(), c.merge);
    // A submenu appears in its parent menu through its menuAction, so that is where its enabled
    // state is read.
    EXPECT_EQ(form.Recentfiles1->menuAction()->isEnabled(), c.recent);
}

// Save needs both a name and changes, Merge needs a language, and the recent files need an earlier
// load. OpenedAndChanged, for example, has a name and changes but only strings, so Save is on and
// Merge is off.
INSTANTIATE_TEST_SUITE_P(
    FileCommands, FileMenuEnabling,
    ::testing::Values(EnablingCase{"NewAndChanged", false, true, true, false, true, false},
                      EnablingCase{"OpenedUnchanged", true, false, false, false, false, true},
                      EnablingCase{"OpenedAndChanged", true, true, false, true, false, true},
                      EnablingCase{"StringsButNoLanguage", false, true, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileCommands, TheFileMenuSetsItsItemsEachTimeItOpens)
{
    // These checks run before the menu has been opened, so the later ones show that the click
    // itself refreshed the items and not a direct call of the handler.
    EXPECT_FALSE(form.Save2->isEnabled());
    EXPECT_FALSE(form.Recentfiles1->menuAction()->isEnabled());
    form.LoadFile(writeList("a.lng", smallList()));
    edit();
    form.show();
    form.SpeedButton1->click();
    EXPECT_TRUE(form.PopupMenu2->isVisible());
    EXPECT_TRUE(form.Save2->isEnabled());
    EXPECT_TRUE(form.Recentfiles1->menuAction()->isEnabled());
    form.PopupMenu2->close();
}

// ---------------------------------------------------------------- drops

TEST_F(FileCommands, DroppingSeveralFilesOpensTheFirst)
{
    const QString a = writeList("a.lng", smallList());
    const QString b = writeList("b.lng", otherList());
    // The files are not in alphabetical order and c.lng does not exist. Ending up with b and no
    // error message shows that the first one is taken and the others are not tried.
    form.LMDFMDrop1FMDragDrop({b, a, path("c.lng")});
    EXPECT_EQ(form.CurrentFileName, b);
    EXPECT_TRUE(prompter->messages.empty());
}

TEST_F(FileCommands, DroppingWithChangesAsksAndAbortOpensNothing)
{
    edit();
    prompter->answers = {A::Abort};
    // The drop asks the same question as Open, and Abort must leave the list unnamed with its
    // single edited row.
    form.LMDFMDrop1FMDragDrop({writeList("a.lng", smallList())});
    ASSERT_EQ(prompter->messages.size(), 1u);
    EXPECT_EQ(prompter->messages[0].text, kChanged);
    EXPECT_TRUE(form.CurrentFileName.isEmpty());
    EXPECT_EQ(form.Document.rowCount(), 1);
}

TEST_F(FileCommands, DroppingNothingDoesNothing)
{
    // With unsaved changes present, a drop that went ahead would raise the question. An empty list
    // has to return before that point.
    edit();
    form.LMDFMDrop1FMDragDrop({});
    EXPECT_TRUE(prompter->messages.empty());
}

TEST_F(FileCommands, FilesDroppedOnEitherListAreOpened)
{
    const QString a = writeList("a.lng", smallList());
    const QString b = writeList("b.lng", otherList());
    form.show();
    int n = 0;
    for (QTreeView* view : {form.RzListView1, form.RzListView2}) {
        SCOPED_TRACE(view->objectName().toStdString());
        QMimeData mime;
        // Each view gets a different file, so the second round cannot pass merely because the
        // first drop already opened it.
        const QString file = n++ == 0 ? a : b;
        // One local file is enough for the drag to be accepted. The web address beside it must not
        // get in the way.
        mime.setUrls({QUrl::fromLocalFile(file), QUrl(QStringLiteral("https://example.org/x.lng"))});
        const QPoint at(10, 10);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Qt delivers drag and drop events of a scrolling view to its viewport, so the events are
        // sent there and not to the view itself.
        QCoreApplication::sendEvent(view->viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &drop);
        EXPECT_EQ(form.CurrentFileName, file);
    }
}

TEST_F(FileCommands, ADragWithoutLocalFilesIsRefused)
{
    QMimeData mime;
    // Plain text carries no URLs, so there is nothing to open and the drag must be refused on
    // entry, before any drop can happen.
    mime.setText(QStringLiteral("just text"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.RzListView2->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

} // namespace
} // namespace brixo::test
