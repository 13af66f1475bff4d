// The editing commands, driven through the seam with the real dialogs: the
// scripted prompter types into them and presses their buttons.

#include "form_fixture.h"

#include "editor/ui/dialogs/file_dialogs.h"
#include "editor/ui/dialogs/name_form.h"
#include "editor/ui/dialogs/text_form.h"
#include "editor/ui/models/languages_model.h"
#include "editor/ui/models/strings_model.h"
#include "editor/ui/widgets/flat_button.h"

#include <QAction>
#include <algorithm>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

namespace brixo::test {
namespace {

using A = MessageAnswer;

// The answer helpers only queue a script; it runs later, while the command's dialog is open. So
// each test queues its answers first, then triggers the command, then checks the document and what
// the script recorded about the dialog.
class EditCommands : public FormTest {
protected:
    // Returns the path, for tests that later look for the file's name in a message.
    QString open(const kevra::WordListContents& contents)
    {
        const QString file = writeList("open.lng", contents);
        form.LoadFile(file);
        return file;
    }

    // Types into the dialog's edit box and presses OK (or Cancel).
    void answerName(const QString& text, bool ok = true)
    {
        // text and ok are captured by value because the script runs after this helper has
        // returned, when references to its parameters would dangle.
        prompter->dialogActions.push_back([this, text, ok](QDialog& d) {
            // A cast to a reference throws std::bad_cast when another kind of dialog opens, so a
            // command that runs the wrong dialog cannot pass unnoticed.
            auto& dialog = dynamic_cast<TLNameForm&>(d);
            captions.push_back(dialog.windowTitle());
            shownTexts.push_back(dialog.Edit1->text());
            // Selecting everything first makes the typed text replace the old name. An empty text
            // types nothing and so would leave the old name in place.
            dialog.Edit1->selectAll();
            // Typed key by key where the test keyboard knows the keys.
            if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; }))
                QTest::keyClicks(dialog.Edit1, text);
            else
                dialog.Edit1->insert(text);
            (ok ? dialog.SpeedButton1 : dialog.SpeedButton2)->click();
        });
    }
    void answerText(const QString& text, bool ok = true)
    {
        // Works like answerName, but for the text dialog, and also records the OK button's state
        // and the dialog's size before anything is typed.
        prompter->dialogActions.push_back([this, text, ok](QDialog& d) {
            auto& dialog = dynamic_cast<TTextForm&>(d);
            captions.push_back(dialog.windowTitle());
            shownTexts.push_back(dialog.Memo1->toPlainText());
            okEnabledAtStart.push_back(dialog.SpeedButton1->isEnabled());
            sizes.push_back(dialog.size());
            dialog.Memo1->selectAll();
            const QStringList lines = text.split(QLatin1Char('\n'));
            for (qsizetype i = 0; i < lines.size(); ++i) {
                // Line breaks are entered with the Return key, as a user would: "two\nlines"
                // becomes "two", Return, "lines". A text without a break gives one piece and no
                // Return.
                if (i > 0)
                    QTest::keyClick(dialog.Memo1, Qt::Key_Return);
                QTest::keyClicks(dialog.Memo1, lines[i]);
            }
            (ok ? dialog.SpeedButton1 : dialog.SpeedButton2)->click();
        });
    }

    void selectLanguage(int i)
    {
        // ClearAndSelect drops an earlier selection, so this language is the only one selected
        // afterwards.
        form.RzListView1->selectionModel()->select(form.languagesModel()->index(i),
                                                    QItemSelectionModel::ClearAndSelect);
    }
    void selectRows(std::initializer_list<int> rows)
    {
        // The old selection is cleared once, then each row is added with all its columns, because
        // the commands work on whole selected rows.
        auto* selection = form.RzListView2->selectionModel();
        selection->clearSelection();
        for (int j : rows)
            selection->select(form.stringsModel()->index(j, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    kevra::WordListContents doc() const { return form.Document.toContents(); }

    // One entry per dialog run, in the order the dialogs opened. The texts are those shown before
    // the script typed its own, so they tell what the command filled in.
    std::vector<QString> captions;
    std::vector<QString> shownTexts;
    // Filled by answerText only, as is sizes; after answerName both stay empty.
    std::vector<bool> okEnabledAtStart;
    std::vector<QSize> sizes;
};

// In each row the native string comes first, then one cell per language in the order of the names.
// "Yes" has no FRENCH cell text, which the translate test relies on.
const kevra::WordListContents kThree{{"GERMAN", "FRENCH", "SPANISH"},
                                     {{"Yes", "Ja", "", "Si"}, {"No", "Nein", "Non", "No"}}};

// ---------------------------------------------------------------- languages

TEST_F(EditCommands, NewLanguageIsUpperCasedAppendedAndGivesEveryRowACell)
{
    open(kThree);
    answerName(QStringLiteral("nl-be"));
    form.SpeedButton4->click();

    EXPECT_EQ(captions, std::vector<QString>{"Language name"});
    EXPECT_EQ(form.Document.languageNames().back(), "NL-BE");
    // One column for the native string and four for the languages, so language i sits in column i
    // + 1 and the new one, index 3, in column 4.
    EXPECT_EQ(form.stringsModel()->columnCount(), 5);
    EXPECT_EQ(form.stringsModel()->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), "NL-BE");
    EXPECT_EQ(form.Document.translation(1, 3), "");
    EXPECT_TRUE(form.Modified);
    EXPECT_TRUE(form.SpeedButton7->isEnabled());
    EXPECT_FALSE(form.languagesModel()->isTicked(3));
}

TEST_F(EditCommands, ARefusedNewLanguageStillCostsOneUndoStep)
{
    open(kThree);
    edit();
    // Undoing the edit leaves a redo step behind. Only with one present can the test show that the
    // refused command clears it.
    form.SpeedButton7->click(); // something to redo
    ASSERT_TRUE(form.SpeedButton6->isEnabled());
    // Cleared so that a true flag at the end could only come from the refused command.
    form.Modified = false;
    const auto before = doc();

    // The name is raised to "GERMAN" before the comparison, which is why it collides with the
    // existing language.
    answerName(QStringLiteral("german"));
    prompter->answers = {A::Ok};
    form.MenuItem1->trigger();

    ASSERT_EQ(prompter->messages.size(), 1u);
    EXPECT_EQ(prompter->messages[0].text, "Language already exists!");
    EXPECT_EQ(prompter->messages[0].kind, MessageKind::Error);
    EXPECT_EQ(doc(), before);
    EXPECT_FALSE(form.Modified);
    EXPECT_TRUE(form.SpeedButton7->isEnabled());
    EXPECT_FALSE(form.SpeedButton6->isEnabled()) << "the redo steps are gone";
    // The extra step holds the same list as the present one, so undoing it changes nothing
    // visible.
    form.SpeedButton7->click();
    EXPECT_EQ(doc(), before);
}

TEST_F(EditCommands, MixedCaseNamesFromAFileDoNotBlockTheirUpperCaseForm)
{
    // The typed name becomes "GERMAN" and is compared exactly with the stored "German". They
    // differ in case, so both end up in the list.
    open({{"German"}, {}});
    answerName(QStringLiteral("German"));
    form.SpeedButton4Click();
    EXPECT_EQ(form.Document.languageNames(), (std::vector<std::string>{"German", "GERMAN"}));
}

TEST_F(EditCommands, ACancelledNewLanguageChangesNothing)
{
    open(kThree);
    answerName(QStringLiteral("x"), false);
    form.SpeedButton4Click();
    EXPECT_FALSE(form.Modified);
    // No undo step either: a cancelled dialog ends the command before the step is taken, unlike a
    // refused name.
    EXPECT_FALSE(form.SpeedButton7->isEnabled());
    EXPECT_EQ(doc(), kThree);
}

TEST_F(EditCommands, RenameKeepsTheTickThePlaceAndTheTranslations)
{
    open(kThree);
    form.languagesModel()->setTicked(1, true);
    selectLanguage(1);
    answerName(QStringLiteral("fran\u00e7ais"));
    form.Rename1->trigger();

    EXPECT_EQ(shownTexts, std::vector<QString>{"FRENCH"});
    EXPECT_EQ(captions, std::vector<QString>{"Language name"});
    // The UTF-8 bytes C3 A7 of the c with cedilla stay as they are. The literal is split because
    // the A after \xA7 is a hex digit and would otherwise be read as part of the escape.
    EXPECT_EQ(form.Document.languageName(1), "FRAN\xC3\xA7" "AIS") << "only a-z are raised";
    EXPECT_TRUE(form.languagesModel()->isTicked(1));
    EXPECT_EQ(form.Document.translation(1, 1), "Non");
    EXPECT_EQ(form.stringsModel()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
              QString::fromUtf8("FRANçAIS"));
    EXPECT_TRUE(form.Modified);
}

// The raised name equals the one already at index 0, so the duplicate test has to leave out the
// language being renamed. The list ends up the same, yet the command counts as a change.
TEST_F(EditCommands, RenameToItsOwnNameInOtherCaseIsAcceptedAndCostsAStep)
{
    open(kThree);
    selectLanguage(0);
    answerName(QStringLiteral("german"));
    form.RzListView1DblClick();
    EXPECT_EQ(form.Document.languageName(0), "GERMAN");
    EXPECT_TRUE(form.Modified);
    EXPECT_TRUE(form.SpeedButton7->isEnabled());
}

// The undo step is taken before the name is tested, so a refusal leaves it behind although neither
// the name nor Modified changes.
TEST_F(EditCommands, RenameToAnotherLanguagesNameIsRefusedButLeavesItsStep)
{
    open(kThree);
    selectLanguage(1);
    answerName(QStringLiteral("german"));
    prompter->answers = {A::Ok};
    form.RzListView1DblClick();
    EXPECT_EQ(prompter->messages.at(0).text, "Language already exists!");
    EXPECT_EQ(form.Document.languageName(1), "FRENCH");
    EXPECT_FALSE(form.Modified);
    EXPECT_TRUE(form.SpeedButton7->isEnabled());
}

TEST_F(EditCommands, RenameWithoutASelectionDoesNothing)
{
    open(kThree);
    // With no language selected the command returns before it asks for a name.
    form.RzListView1DblClick(); // no dialog is expected
    EXPECT_TRUE(prompter->dialogsRun.empty());
}

TEST_F(EditCommands, DeletingTheMiddleLanguageMovesTheLaterTranslationsUp)
{
    open(kThree);
    selectLanguage(1);
    prompter->answers = {A::Yes};
    form.Delete2->trigger();
    ASSERT_EQ(prompter->messages.size(), 1u);
    EXPECT_EQ(prompter->messages[0].text, "Delete the language FRENCH?");
    EXPECT_EQ(prompter->messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(prompter->messages[0].buttons, MessageButtons::YesNo);
    // The FRENCH cell goes from each row and SPANISH moves from index 2 to 1, so its cells and its
    // column header must move together.
    const kevra::WordListContents expected{{"GERMAN", "SPANISH"}, {{"Yes", "Ja", "Si"}, {"No", "Nein", "No"}}};
    EXPECT_EQ(doc(), expected);
    EXPECT_EQ(form.stringsModel()->columnCount(), 3);
    EXPECT_EQ(form.stringsModel()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "SPANISH");
    EXPECT_TRUE(form.Modified);
}

TEST_F(EditCommands, DeleteAnsweredNoLeavesListAndRingAlone)
{
    open(kThree);
    selectLanguage(0);
    // The question comes before the undo step, so a No leaves nothing to undo.
    prompter->answers = {A::No};
    form.Delete2Click();
    EXPECT_EQ(doc(), kThree);
    EXPECT_FALSE(form.SpeedButton7->isEnabled());
    EXPECT_FALSE(form.Modified);
}

// ---------------------------------------------------------------- strings

TEST_F(EditCommands, NewStringKeepsItsLinesAndGetsAnEmptyCellPerLanguage)
{
    open(kThree);
    answerText(QStringLiteral("two\nlines"));
    form.SpeedButton3->click();
    EXPECT_EQ(captions, std::vector<QString>{"String name"});
    EXPECT_EQ(sizes, std::vector<QSize>{QSize(TTextForm::ClientWidth, TTextForm::ClientHeight)})
        << "shown at its designed size";
    ASSERT_EQ(form.Document.rowCount(), 3);
    // The box holds "\n" but the document stores "\r\n", so a typed text and its stored form
    // differ by one character per line break.
    EXPECT_EQ(form.Document.native(2), "two\r\nlines");
    EXPECT_EQ(form.Document.toContents().rows[2], (std::vector<std::string>{"two\r\nlines", "", "", ""}));
    EXPECT_TRUE(form.Modified);
    EXPECT_EQ(status(), "Languages: 3   Strings: 3");
}

// "Open" matches "OPEN" because this test ignores case. It runs before the undo step is taken, the
// reverse of the order used for languages.
TEST_F(EditCommands, ADuplicateNewStringIsRefusedWithoutAnUndoStep)
{
    open({{}, {{"OPEN"}}});
    answerText(QStringLiteral("Open"));
    prompter->answers = {A::Ok};
    form.SpeedButton3Click();
    EXPECT_EQ(prompter->messages.at(0).text, "String already exists!");
    EXPECT_EQ(form.Document.rowCount(), 1);
    EXPECT_FALSE(form.SpeedButton7->isEnabled());
    EXPECT_FALSE(form.Modified);
}

TEST_F(EditCommands, RenameStringTakesTheTextAsTypedWithoutADuplicateTest)
{
    open(kThree);
    selectRows({0});
    // "No" is already the native string of row 1. Renaming makes no duplicate test, so both rows
    // carry it afterwards, and row 0 keeps its own translations.
    answerName(QStringLiteral("No"));
    form.Rename2->trigger();
    EXPECT_EQ(captions, std::vector<QString>{"String name"});
    EXPECT_EQ(shownTexts, std::vector<QString>{"Yes"});
    EXPECT_EQ(form.Document.native(0), "No");
    EXPECT_EQ(form.Document.translation(0, 0), "Ja");
    EXPECT_TRUE(form.Modified);
}

TEST_F(EditCommands, CommandsOnOneRowIgnoreSeveralSelected)
{
    open(kThree);
    // Without a tick, the double click could stop at the request to select languages. With one
    // set, only the double selection can explain that no dialog opens.
    form.languagesModel()->setTicked(0, true);
    selectRows({0, 1});
    form.Rename2Click();
    form.RzListView2DblClick();
    EXPECT_TRUE(prompter->dialogsRun.empty());
}

TEST_F(EditCommands, DeletingSeveralStringsAsksOnceAndTakesOneStep)
{
    open({{"L"}, {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}}});
    // Rows 0, 2 and 3 are "a", "c" and "d". Removing one shifts the rows after it: once "a" is
    // gone, index 2 is "d". The indexes therefore cannot simply be used in ascending order.
    selectRows({0, 2, 3});
    prompter->answers = {A::Yes};
    form.Delete1->trigger();
    EXPECT_EQ(prompter->messages.at(0).text, "Delete selected strings?");
    EXPECT_EQ(doc(), (kevra::WordListContents{{"L"}, {{"b", "2"}, {"e", "5"}}}));
    EXPECT_TRUE(form.RzListView2->selectionModel()->selectedRows().isEmpty());
    // A single undo brings all five rows back and disables the button, which shows that the whole
    // deletion was one step.
    form.SpeedButton7Click();
    EXPECT_EQ(form.Document.rowCount(), 5);
    EXPECT_FALSE(form.SpeedButton7->isEnabled());
}

TEST_F(EditCommands, DeletingOneStringAsksInTheSingular)
{
    open(kThree);
    selectRows({1});
    prompter->answers = {A::No};
    form.Delete1Click();
    // The same command picks its wording by the number of selected rows: one here, three in the
    // test above.
    EXPECT_EQ(prompter->messages.at(0).text, "Delete selected string?");
    EXPECT_EQ(doc(), kThree);
}

TEST_F(EditCommands, TranslateOpensWithTheLastTickedLanguageAndFillsEveryTicked)
{
    open(kThree);
    form.languagesModel()->setTicked(0, true); // GERMAN: Ja
    form.languagesModel()->setTicked(1, true); // FRENCH: empty
    selectRows({0});
    answerText(QStringLiteral("Oui"));
    form.RzListView2DblClick();
    // The box opens with the cell of FRENCH, the last ticked language, and not with GERMAN's "Ja".
    // That cell is empty, so OK starts disabled.
    EXPECT_EQ(shownTexts, std::vector<QString>{""});
    EXPECT_EQ(okEnabledAtStart, std::vector<bool>{false});
    EXPECT_EQ(captions, std::vector<QString>{"String translation"});
    // Both ticked languages receive the new text, replacing "Ja" as well as the empty cell, while
    // the unticked SPANISH keeps "Si".
    EXPECT_EQ((std::vector<std::string_view>{form.Document.translation(0, 0), form.Document.translation(0, 1),
                                             form.Document.translation(0, 2)}),
              (std::vector<std::string_view>{"Oui", "Oui", "Si"}));
    EXPECT_TRUE(form.Modified);
    EXPECT_TRUE(form.languagesModel()->isTicked(0)) << "ticks stay";
}

// The ticks are checked before the dialog opens, so the user types nothing that would then have
// nowhere to go.
TEST_F(EditCommands, TranslateWithoutTicksAsksForLanguagesFirst)
{
    open(kThree);
    selectRows({0});
    prompter->answers = {A::Ok};
    form.RzListView2DblClick();
    EXPECT_EQ(prompter->messages.at(0).text, "Select languages first!");
    EXPECT_TRUE(prompter->dialogsRun.empty());
}

TEST_F(EditCommands, EnterInTheGridTranslates)
{
    open(kThree);
    // Ticked before the first Return, so that only the missing row selection can keep the command
    // from running.
    form.languagesModel()->setTicked(2, true);
    QTest::keyClick(form.RzListView2, Qt::Key_Return); // nothing selected: nothing happens
    selectRows({1});
    answerText(QStringLiteral("No!"), true);
    QTest::keyClick(form.RzListView2, Qt::Key_Return);
    EXPECT_EQ(shownTexts, std::vector<QString>{"No"});
    EXPECT_EQ(form.Document.translation(1, 2), "No!");
}

// ---------------------------------------------------------------- undo and redo

TEST_F(EditCommands, TheWorkedUndoSequenceThroughTheButtons)
{
    auto natives = [&] {
        std::vector<std::string> n;
        for (int j = 0; j < form.Document.rowCount(); ++j)
            n.emplace_back(form.Document.native(j));
        return n;
    };
    auto addString = [&](const char* text) {
        answerText(QString::fromLatin1(text));
        form.SpeedButton3->click();
    };
    // The undo button comes first in the pair and the redo button second.
    auto buttons = [&] { return std::pair(form.SpeedButton7->isEnabled(), form.SpeedButton6->isEnabled()); };
    using V = std::vector<std::string>;

    addString("B");
    addString("C");
    addString("D");
    EXPECT_EQ(buttons(), std::pair(true, false));
    // Three additions left three steps: empty, {B} and {B, C}. The first undo returns to {B, C},
    // the next to {B}, and one redo goes forward to {B, C} again.
    form.SpeedButton7->click();
    EXPECT_EQ(natives(), (V{"B", "C"}));
    EXPECT_EQ(buttons(), std::pair(true, true));
    form.SpeedButton7->click();
    EXPECT_EQ(natives(), (V{"B"}));
    form.SpeedButton6->click();
    EXPECT_EQ(natives(), (V{"B", "C"}));
    // At this point {B, C, D} could still be redone. Adding E starts from {B, C} and drops that
    // redo step, so the redo button goes dark.
    addString("E");
    EXPECT_EQ(natives(), (V{"B", "C", "E"}));
    EXPECT_EQ(buttons(), std::pair(true, false));
    EXPECT_TRUE(form.Modified) << "undo and redo leave the flag alone";
}

TEST_F(EditCommands, AtMostNineStepsCanBeUndone)
{
    // Twelve additions are more than the ring keeps: nine undos lead back from 12 rows to 3, and
    // the three oldest states are lost.
    for (int i = 0; i < 12; ++i) {
        answerText(QString::number(i));
        form.SpeedButton3Click();
    }
    int undone = 0;
    // Counting until the button disables itself also checks that the button stays in step with the
    // ring.
    while (form.SpeedButton7->isEnabled()) {
        form.SpeedButton7->click();
        ++undone;
    }
    EXPECT_EQ(undone, 9);
    EXPECT_EQ(form.Document.rowCount(), 3);
    int redone = 0;
    while (form.SpeedButton6->isEnabled()) {
        form.SpeedButton6->click();
        ++redone;
    }
    EXPECT_EQ(redone, 9);
    EXPECT_EQ(form.Document.rowCount(), 12);
}

// Ticks and selection are not part of an undo step. Language 0 was ticked and selected before, yet
// after the undo it is neither.
TEST_F(EditCommands, UndoBringsLanguagesBackUntickedAndUnselected)
{
    open(kThree);
    form.languagesModel()->setTicked(0, true);
    selectLanguage(0);
    answerName(QStringLiteral("x"));
    form.SpeedButton4Click();
    form.SpeedButton7Click();
    EXPECT_EQ(doc(), kThree);
    EXPECT_FALSE(form.languagesModel()->isTicked(0));
    EXPECT_EQ(form.selectedLanguage(), -1);
}

// ---------------------------------------------------------------- merge

const kevra::WordListContents kMergeA{{"GERMAN", "FRENCH"}, {{"Yes", "Ja", "Oui"}, {"No", "Nein", ""}}};
// Chosen to meet each kind of cell: FRENCH is shared, SPANISH is new, "Cancel" is a new row, and
// the empty FRENCH cell of "Yes" faces an "Oui" in kMergeA.
const kevra::WordListContents kMergeB{{"FRENCH", "SPANISH"},
                                      {{"No", "Non", "No"}, {"Cancel", "Annuler", "Cancelar"}, {"Yes", "", "Si"}}};

TEST_F(EditCommands, MergeFoldsTheFileInAndTakesItsName)
{
    open(kMergeA);
    const QString b = writeList("b.lng", kMergeB);
    prompter->fileAnswers = {{b}};
    form.Merge1->trigger();

    EXPECT_EQ(prompter->fileDialogs.at(0).title, "Merge");
    // For a language in both files the merged file wins, even with an empty cell: "Oui" becomes
    // "". GERMAN is missing from that file and keeps "Ja" and "Nein". New rows go to the end and
    // new languages to the last column.
    const kevra::WordListContents expected{
        {"GERMAN", "FRENCH", "SPANISH"},
        {{"Yes", "Ja", "", "Si"}, {"No", "Nein", "Non", "No"}, {"Cancel", "", "Annuler", "Cancelar"}}};
    EXPECT_EQ(doc(), expected);
    EXPECT_EQ(form.windowTitle(), "Brixo Editor - " + b);
    EXPECT_EQ(form.CurrentFileName, b);
    EXPECT_EQ(form.Settings.RecentFiles[0], b.toStdString());
    EXPECT_TRUE(form.Modified);
    EXPECT_TRUE(form.SpeedButton7->isEnabled());
    EXPECT_FALSE(form.SpeedButton6->isEnabled());
    EXPECT_EQ(form.stringsModel()->columnCount(), 4);

    form.SpeedButton7Click();
    EXPECT_EQ(doc(), kMergeA);
    // Undo and redo restore the list but not the file name, so the caption stays with the merged
    // file.
    EXPECT_EQ(form.windowTitle(), "Brixo Editor - " + b);
    form.SpeedButton6Click();
    EXPECT_EQ(doc(), expected);
}

TEST_F(EditCommands, MergingAMissingFileEndsAfterTheMessage)
{
    // The two equal "Yes" rows must both survive with their translations: the command stops before
    // it touches the list.
    open({{"L"}, {{"Yes", "1"}, {"Yes", "2"}}});
    const QString missing = path("gone.lng");
    prompter->fileAnswers = {{missing}};
    prompter->answers = {A::Ok};
    form.Merge1Click();
    EXPECT_EQ(prompter->messages.at(0).text, "File not found " + missing);
    EXPECT_EQ(doc(), (kevra::WordListContents{{"L"}, {{"Yes", "1"}, {"Yes", "2"}}}));
    EXPECT_FALSE(form.Modified);
    EXPECT_FALSE(form.SpeedButton7->isEnabled());
}

TEST_F(EditCommands, MergingADamagedFileLeavesTheListAndOneStepBack)
{
    const QString a = writeList("a.lng", kMergeA);
    form.LoadFile(a);
    const std::string bytes = kevra::serializeWordList(kMergeB);
    // Cutting the last two bytes makes the file end inside its data, so the failure comes only
    // after reading has begun.
    const QString damaged = QString::fromStdString(dir.write("damaged.lng", bytes.substr(0, bytes.size() - 2)));
    prompter->fileAnswers = {{damaged}};
    prompter->answers = {A::Ok};
    form.Merge1Click();
    EXPECT_EQ(prompter->messages.at(0).text, damaged + ": Read beyond end of file");
    EXPECT_EQ(doc(), kMergeA);
    EXPECT_EQ(form.CurrentFileName, a);
    // The undo step and the Modified mark are set although the read fails, so both stay while the
    // list itself is unchanged.
    EXPECT_TRUE(form.Modified);
    EXPECT_TRUE(form.SpeedButton7->isEnabled());
}

// ---------------------------------------------------------------- harvest

TEST_F(EditCommands, ImportAddsNewLinesIgnoringCaseAndMarksTheList)
{
    open({{"L1", "L2"}, {}});
    // "OPEN" equals "Open" without regard to case and is skipped. "open file" is compared as a
    // whole line and therefore counts as new.
    const QString file = QString::fromStdString(dir.write("strings.txt", "Open\r\nOPEN\r\nopen file\r\n"));
    prompter->fileAnswers = {{file}};
    form.Importstrings1->trigger();
    EXPECT_EQ(prompter->fileDialogs.at(0).objectName, "OpenDialog2");
    EXPECT_EQ(doc(), (kevra::WordListContents{{"L1", "L2"}, {{"Open", "", ""}, {"open file", "", ""}}}));
    EXPECT_TRUE(form.Modified);
    EXPECT_TRUE(form.SpeedButton7->isEnabled());
}

TEST_F(EditCommands, ImportOfAnEmptyFileTakesAStepButLeavesTheFlag)
{
    open(kThree);
    prompter->fileAnswers = {{QString::fromStdString(dir.write("empty.txt", ""))}};
    form.Importstrings1Click();
    EXPECT_EQ(doc(), kThree);
    EXPECT_FALSE(form.Modified);
    // The step is taken whether or not the file yields a line, so here undo leads back to an
    // identical list.
    EXPECT_TRUE(form.SpeedButton7->isEnabled());
}

TEST_F(EditCommands, ImportOfAMissingFileIsReportedAndUndoReturns)
{
    open(kThree);
    prompter->fileAnswers = {{path("none.txt")}};
    prompter->answers = {A::Ok};
    form.Importstrings1Click();
    // An import names the path first and then the reason, while a merge puts "File not found"
    // before the path.
    EXPECT_EQ(prompter->messages.at(0).text, path("none.txt") + ": File not found");
    EXPECT_EQ(doc(), kThree);
}

// Rows the scan added are unsaved changes: Save is offered and closing asks,
// though there is still no undo step.
TEST_F(EditCommands, ScanReadsEveryChosenFileInOrderAndMarksTheListWithoutAnUndoStep)
{
    const QString list = open({{"L"}, {}});
    // The doubled quote splits the literal into "Don" and "t save". Comments are not skipped
    // either: the quote in "user's" opens a string that runs to the end of the line, giving "s
    // choice".
    const QString one = QString::fromStdString(dir.write("one.pas", "Caption := 'Don''t save'; // user's choice\r\n"));
    // The second "Don" is already in the list and is skipped, but "yes" is kept beside "Yes": the
    // scan compares with regard to case, unlike the import.
    const QString two = QString::fromStdString(dir.write("two.dpr", "ShowMessage('Yes'); ShowMessage('Don');\r\nS := 'yes';\r\n"));
    prompter->fileAnswers = {{one, two}};
    form.ScanDelphi45projectforstringsDPRfiles1->trigger();
    EXPECT_EQ(prompter->fileDialogs.at(0).objectName, "OpenDialog3");
    EXPECT_EQ(doc(), (kevra::WordListContents{
                         {"L"}, {{"Don", ""}, {"t save", ""}, {"s choice", ""}, {"Yes", ""}, {"yes", ""}}}));
    EXPECT_TRUE(form.Modified);
    EXPECT_FALSE(form.SpeedButton7->isEnabled());
    form.PopupMenu2Popup();
    EXPECT_TRUE(form.Save2->isEnabled());
    // Abort keeps the window open, so FormCloseQuery must answer false.
    prompter->answers = {A::Abort};
    EXPECT_FALSE(form.FormCloseQuery());
    EXPECT_EQ(prompter->messages.at(0).text, "Save changes to " + list + "?");
}

TEST_F(EditCommands, AScanThatFindsNothingNewLeavesTheListUnmodified)
{
    open({{"L"}, {{"Yes", ""}}});
    // The comment holds no quote, so "Yes" is the only string found, and it is in the list
    // already.
    const QString one = QString::fromStdString(dir.write("one.pas", "ShowMessage('Yes'); // nothing else\r\n"));
    prompter->fileAnswers = {{one}};
    form.ScanDelphi45projectforstringsDPRfiles1->trigger();
    EXPECT_EQ(doc(), (kevra::WordListContents{{"L"}, {{"Yes", ""}}}));
    EXPECT_FALSE(form.Modified);
}

} // namespace
} // namespace brixo::test
