// The standard keys, pressed on the real window: each runs the handler of its
// button or menu item, and Delete and F2 act on the list that has the focus.

#include "form_fixture.h"

#include "editor/ui/dialogs/name_form.h"
#include "editor/ui/dialogs/text_form.h"
#include "editor/ui/widgets/find_bar.h"
#include "editor/ui/models/languages_model.h"
#include "editor/ui/models/strings_model.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <functional>

namespace brixo::test {
namespace {

using A = MessageAnswer;
using K = QKeySequence;

// Presses real keys on a shown, active form and checks what they did to the document, the dialogs
// or the find bar. SetUp loads a list of three rows and two languages, and press() moves the focus
// before it sends the keys, since Delete and F2 depend on it. The prompter works both ways: a test
// queues its answers and dialog actions before the key press and afterwards reads which messages
// and dialogs came up.
class Shortcuts : public FormTest {
protected:
    // Qt delivers shortcuts to the active window, so the form is shown and activated first. If
    // activation never comes, the fatal assertion here keeps the test body from running.
    void SetUp() override
    {
        form.LoadFile(writeList("open.lng", smallList()));
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Sets the focus before sending the keys; the target stands for the place where the user is
    // working.
    void press(QWidget* target, const K& keys)
    {
        target->setFocus();
        QTest::keySequence(target, keys);
    }
    // Replaces the grid's selection with the whole of row j, so calls do not add up.
    void selectRow(int j)
    {
        form.RzListView2->selectionModel()->select(form.stringsModel()->index(j, 0),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Highlights a language without ticking it: Delete and F2 go by the highlight, while
    // translating goes by the ticks.
    void selectLanguage(int i)
    {
        form.RzListView1->selectionModel()->select(form.languagesModel()->index(i), QItemSelectionModel::ClearAndSelect);
    }
    // Returns all the texts in order, so comparing with a one-element vector also proves that
    // nothing else was asked.
    std::vector<QString> messageTexts() const
    {
        std::vector<QString> texts;
        for (const auto& m : prompter->messages)
            texts.push_back(m.text);
        return texts;
    }
};

TEST_F(Shortcuts, MenuItemsShowTheirStandardKeys)
{
    EXPECT_EQ(form.New2->shortcut(), K(K::New));
    EXPECT_EQ(form.Load1->shortcut(), K(K::Open));
    EXPECT_EQ(form.Save2->shortcut(), K(K::Save));
    // Qt's standard key for Save as has no binding on some platforms, so the test asks only that
    // some key is set.
    EXPECT_FALSE(form.Save1->shortcut().isEmpty());
    // Two actions share Delete, and two share F2. Qt runs neither when both match in the same
    // context, so each pair must be told apart by the focused list.
    EXPECT_EQ(form.Delete1->shortcut(), K(K::Delete));
    EXPECT_EQ(form.Delete2->shortcut(), K(K::Delete));
    EXPECT_EQ(form.Rename1->shortcut(), K(Qt::Key_F2));
    EXPECT_EQ(form.Rename2->shortcut(), K(Qt::Key_F2));
}

TEST_F(Shortcuts, DeleteAsksForTheStringsWhenTheGridHasTheFocus)
{
    selectRow(1);
    // Yes lets the deletion go through: three rows become two and both languages stay.
    prompter->answers = {A::Yes};
    press(form.RzListView2, K(K::Delete));
    EXPECT_EQ(messageTexts(), std::vector<QString>{"Delete selected string?"});
    EXPECT_EQ(form.Document.rowCount(), 2);
    EXPECT_EQ(form.Document.languageCount(), 2);
}

TEST_F(Shortcuts, DeleteAsksForTheLanguageWhenTheLanguagesListHasTheFocus)
{
    // Both lists have something selected, so only the focus can decide which Delete runs.
    selectLanguage(0);
    selectRow(1);
    prompter->answers = {A::No};
    press(form.RzListView1, K(K::Delete));
    EXPECT_EQ(messageTexts(), std::vector<QString>{"Delete the language Deutsch?"});
    EXPECT_EQ(form.Document.rowCount(), 3);
    EXPECT_EQ(form.Document.languageCount(), 2);
}

TEST_F(Shortcuts, F2RenamesInTheFocusedList)
{
    selectLanguage(1);
    selectRow(2);
    QStringList shown;
    auto cancel = [&](QDialog& d) {
        shown << dynamic_cast<TLNameForm&>(d).Edit1->text();
        d.reject();
    };
    // One cancel per key press. Each notes the name offered in Edit1 before rejecting, so the
    // order in shown follows the order of the presses.
    prompter->dialogActions = {cancel, cancel};
    press(form.RzListView2, K(Qt::Key_F2));
    press(form.RzListView1, K(Qt::Key_F2));
    EXPECT_EQ(shown, (QStringList{"Exit", "Fran\u00e7ais"}));
}

TEST_F(Shortcuts, InsertAsksForANewString)
{
    prompter->dialogActions = {[](QDialog& d) { d.reject(); }};
    // Pressed in the languages list on purpose: unlike Delete, Insert means a new string there
    // too.
    press(form.RzListView1, K(Qt::Key_Insert));
    EXPECT_EQ(prompter->dialogsRun, std::vector<QString>{"TextForm"});
}

TEST_F(Shortcuts, CtrlReturnTranslatesTheSelectedRowOnce)
{
    form.languagesModel()->setTicked(0, true);
    selectRow(0);
    prompter->dialogActions = {[](QDialog& d) { d.reject(); }};
    press(form.RzListView2, K(Qt::CTRL | Qt::Key_Return));
    // Comparing the whole record, not just its last entry, catches a second dialog opened by the
    // same key press.
    EXPECT_EQ(prompter->dialogsRun, std::vector<QString>{"TextForm"});
    prompter->dialogActions = {[](QDialog& d) { d.reject(); }};
    // The tick and the selected row are still in place, so the key works from the other list as
    // well; the record grows to two.
    press(form.RzListView1, K(Qt::CTRL | Qt::Key_Return));
    EXPECT_EQ(prompter->dialogsRun.size(), 2u);
}

TEST_F(Shortcuts, UndoAndRedoFollowTheButtons)
{
    press(form.RzListView2, K(K::Undo)); // nothing to undo: nothing happens
    edit();
    // edit() added a fourth row: undo goes back to 3 and redo returns to 4.
    press(form.RzListView2, K(K::Undo));
    EXPECT_EQ(form.Document.rowCount(), 3);
    press(form.RzListView2, K(K::Redo));
    EXPECT_EQ(form.Document.rowCount(), 4);
}

// Real key presses, each from where the user presses it.
TEST_F(Shortcuts, KeyCases)
{
    // One row of the table: arrange prepares the form and returns the widget to press on, then
    // keys are sent, then check looks at the result.
    struct KeyCase {
        const char* what;
        std::function<QWidget*()> arrange; // returns where the key is pressed
        K keys;
        std::function<void()> check;
    };
    // Leaves exactly one step to redo: the edit makes four rows and the undo brings back three, so
    // redone can tell by the count whether the key worked.
    auto undone = [this] {
        edit();
        press(form.RzListView2, K(K::Undo));
        EXPECT_EQ(form.Document.rowCount(), 3);
        return form.RzListView2;
    };
    auto redone = [this] { EXPECT_EQ(form.Document.rowCount(), 4); };
    // Returns a function instead of opening the bar at once. The table is built before any case
    // runs, so the bar must open only when arrange is called, after the reload.
    auto barOpen = [this](QWidget* focus) {
        return [this, focus] {
            form.showFindBar();
            EXPECT_FALSE(form.FindBar1->isHidden());
            return focus;
        };
    };
    auto barClosed = [this] { EXPECT_TRUE(form.FindBar1->isHidden()); };
    const KeyCase cases[] = {
        {"Ctrl+Y redoes", undone, K(Qt::CTRL | Qt::Key_Y), redone},
        {"Ctrl+Shift+Z redoes", undone, K(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), redone},
        {"Escape in the grid closes the find bar", barOpen(form.RzListView2), K(Qt::Key_Escape), barClosed},
        {"Escape in the languages list closes the find bar", barOpen(form.RzListView1), K(Qt::Key_Escape), barClosed},
        {"Escape in the find field closes the find bar", barOpen(form.FindBar1->FindEdit), K(Qt::Key_Escape),
         barClosed},
        {"Escape in the translate dialog cancels it",
         [this] {
             form.languagesModel()->setTicked(0, true);
             selectRow(0);
             // The text is changed before Escape, so an unchanged translation and a clear Modified
             // show that the edit was dropped.
             prompter->dialogActions = {[](QDialog& d) {
                 auto& text = dynamic_cast<TTextForm&>(d);
                 text.Memo1->setPlainText(QStringLiteral("changed"));
                 QTest::keyClick(text.Memo1, Qt::Key_Escape);
             }};
             return form.RzListView2;
         },
         K(Qt::CTRL | Qt::Key_Return),
         [this] {
             EXPECT_EQ(prompter->dialogsRun, std::vector<QString>{"TextForm"});
             EXPECT_EQ(form.Document.translation(0, 0), "\xC3\x96" "ffnen");
             EXPECT_FALSE(form.Modified);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The redo cases end with four rows, so each case starts from the file's three again. The
        // prompter's record is not part of the list and is cleared separately.
        form.LoadFile(path("open.lng"));
        prompter->dialogsRun.clear();
        press(c.arrange(), c.keys);
        c.check();
    }
}

TEST_F(Shortcuts, ToolTipsNameTheKeysOfTheirButtons)
{
    EXPECT_EQ(form.SpeedButton7->toolTip(), "Undo (Ctrl+Z, Alt+U)");
    EXPECT_EQ(form.SpeedButton3->toolTip(), "New String (Ins, Alt+S)");
    EXPECT_EQ(form.SpeedButton1->toolTip(), "File... (Alt+F)");
    // Redo's standard keys and their order differ between platforms, so the two keys are looked
    // for separately instead of comparing the whole text.
    const QString redo = form.SpeedButton6->toolTip();
    EXPECT_TRUE(redo.startsWith("Redo (")) << redo.toStdString();
    EXPECT_TRUE(redo.contains("Ctrl+Y")) << redo.toStdString();
    EXPECT_TRUE(redo.contains("Ctrl+Shift+Z")) << redo.toStdString();
}

TEST_F(Shortcuts, FileKeys)
{
    // Open and Save as ask for a file (cancelled here).
    prompter->fileAnswers = {{}, {}};
    press(form.RzListView2, K(K::Open));
    press(form.RzListView2, form.Save1->shortcut());
    ASSERT_EQ(prompter->fileDialogs.size(), 2u);
    EXPECT_EQ(prompter->fileDialogs[0].objectName, "OpenDialog1");
    EXPECT_EQ(prompter->fileDialogs[1].objectName, "SaveDialog1");

    // Save writes a changed named list in place, without a dialog.
    edit();
    // The list has its file name from SetUp's load, so Save needs no dialog. The file is read back
    // from disk: three rows plus the one from edit().
    press(form.RzListView2, K(K::Save));
    EXPECT_FALSE(form.Modified);
    EXPECT_EQ(kevra::readWordListStrict(path("open.lng").toStdString()).rows.size(), 4u);
    EXPECT_EQ(prompter->fileDialogs.size(), 2u);

    // New empties the saved list.
    press(form.RzListView2, K(K::New));
    EXPECT_EQ(form.Document.rowCount(), 0);
}

TEST_F(Shortcuts, SaveOnAListWithoutAFileAsksForOne)
{
    // New drops the name that SetUp's load gave the list, so Save has to ask through SaveDialog1;
    // the empty answer cancels it.
    form.New2Click();
    prompter->fileAnswers = {{}};
    press(form.RzListView2, K(K::Save));
    ASSERT_EQ(prompter->fileDialogs.size(), 1u);
    EXPECT_EQ(prompter->fileDialogs[0].objectName, "SaveDialog1");
}

} // namespace
} // namespace brixo::test
