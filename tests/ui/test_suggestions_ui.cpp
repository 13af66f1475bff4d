// Suggestions in the translate dialog and pre-translation, through the window.

#include "form_fixture.h"

#include "editor/ui/dialogs/text_form.h"
#include "editor/ui/models/languages_model.h"
#include "editor/ui/models/strings_model.h"
#include "editor/ui/widgets/flat_button.h"
#include "editor/ui/widgets/suggestion_list.h"

#include <QAction>
#include <QTest>
#include <QTreeView>

#include <filesystem>

namespace brixo::test {
namespace {

using A = MessageAnswer;

// Tests the translate dialog's suggestions, pre-translation and the review marks through the form.
// The suggestion tests load kLike, tick languages, select a row and open the dialog, where a
// queued prompter action reads the list and picks from it. The other tests load kToFill, trigger
// menu actions and compare the document's bytes and the cells' marks. Ticked languages and
// selected rows tell the commands where to work, so a test sets them up first, and ticks again
// after undo or redo, which drop them.
class Suggestions : public FormTest {
protected:
    // ASSERT_TRUE needs a function that returns void; on failure it leaves this helper, not the
    // calling test.
    void open(const kevra::WordListContents& contents) { ASSERT_TRUE(form.LoadFile(writeList("open.lng", contents))); }
    // Clears first and then adds row by row, so an empty list leaves nothing selected.
    void selectRows(std::initializer_list<int> rows)
    {
        auto* selection = form.RzListView2->selectionModel();
        selection->clearSelection();
        for (int j : rows)
            selection->select(form.stringsModel()->index(j, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Only adds ticks and never removes one: tick({1}) after tick({0}) leaves both languages
    // ticked.
    void tick(std::initializer_list<int> languages)
    {
        for (int k : languages)
            form.languagesModel()->setTicked(k, true);
    }
    // What a save writes (a real save would also empty the undo ring).
    std::string saved() const { return std::string(form.Document.toFileBytes().view()); }
    // Language k is in column k + 1, since column 0 holds the native string; tick({1}) therefore
    // goes with column 2.
    QVariant cellData(int row, int column, int role) const
    {
        return form.stringsModel()->data(form.stringsModel()->index(row, column), role);
    }
    // A mark shows as a background; a cell without one returns an invalid variant for that role.
    bool markedForReview(int row, int column) const { return cellData(row, column, Qt::BackgroundRole).isValid(); }
};

// Split because the "f" would otherwise be read as one more digit of the hex escape.
const std::string kOpened = "Datei \xC3\xB6" "ffnen";

// Row 4 is to be translated and the others compete to help. Case and the & do not lower the score,
// so row 1 counts as a full match. Row 3 at 59% is too far off to be listed, and row 5 matches
// fully but has no text to offer.
const kevra::WordListContents kLike{{"GERMAN", "FRENCH"},
                                    {
                                        {"Open the file...", kOpened, "Ouvrir le fichier..."}, // 82%
                                        {"&Open the File", "Datei &\xC3\xB6" "ffnen", "&Ouvrir le fichier"}, // 100%
                                        {"Open the files", "Dateien \xC3\xB6" "ffnen", ""}, // 88%
                                        {"Close the file", "Datei schlie\xC3\x9F" "en", "Fermer le fichier"}, // 59%
                                        {"Open the file", "", ""}, // the one translated
                                        {"open the file", "", ""}, // 100%, but nothing to copy
                                        {"Save", "Speichern", "Enregistrer"},
                                    }};

TEST_F(Suggestions, TheDialogListsTheBestRowsUnderTheTextAndCopiesTheChosenOne)
{
    open(kLike);
    tick({0, 1});
    selectRows({4});
    std::vector<QStringList> shown;
    prompter->dialogActions.push_back([&](QDialog& d) {
        auto& dialog = dynamic_cast<TTextForm&>(d);
        auto* list = dialog.findChild<SuggestionList*>();
        ASSERT_NE(list, nullptr);
        EXPECT_GE(list->geometry().top(), dialog.Memo1->geometry().bottom());
        EXPECT_LE(list->geometry().bottom(), dialog.Panel1->geometry().top());
        // Each entry is read as a row of cells: its key, the score, the native string, then the
        // GERMAN and the FRENCH text.
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells << list->topLevelItem(i)->text(c);
            shown.push_back(cells);
        }
        // Alt+2 in the text: the second row's text (its FRENCH is empty: GERMAN's).
        QTest::keyClick(dialog.Memo1, Qt::Key_2, Qt::AltModifier);
        EXPECT_EQ(dialog.Memo1->toPlainText(), QString::fromStdString("Dateien \xC3\xB6" "ffnen"));
        QTest::keyClick(dialog.Memo1, Qt::Key_4, Qt::AltModifier); // no fourth: nothing changes
        EXPECT_EQ(dialog.Memo1->toPlainText(), QString::fromStdString("Dateien \xC3\xB6" "ffnen"));
        // A click on the first.
        const QRect first = list->visualItemRect(list->topLevelItem(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
        // Row 1 has a text in both languages and the FRENCH one is copied; Alt+2 above took the
        // GERMAN one only because FRENCH was empty.
        EXPECT_EQ(dialog.Memo1->toPlainText(), QStringLiteral("&Ouvrir le fichier"));
        dialog.SpeedButton1->click();
    });
    form.RzListView2DblClick();
    const std::vector<QStringList> expected = {
        {"Alt+1", "100%", "&Open the File", QString::fromStdString("Datei &\xC3\xB6" "ffnen"), "&Ouvrir le fichier"},
        {"Alt+2", "88%", "Open the files", QString::fromStdString("Dateien \xC3\xB6" "ffnen"), ""},
        {"Alt+3", "82%", "Open the file...", QString::fromStdString(kOpened), "Ouvrir le fichier..."},
    };
    // Sorted by score, not by place in the list: rows 1, 2 and 0.
    EXPECT_EQ(shown, expected);
    // The dialog holds a single text and writes it to every ticked language, so the GERMAN cell
    // gets the same words.
    EXPECT_EQ(form.Document.translation(4, 0), "&Ouvrir le fichier");
    EXPECT_EQ(form.Document.translation(4, 1), "&Ouvrir le fichier");
}

TEST_F(Suggestions, NoSimilarTranslatedRowShowsNoList)
{
    open(kLike);
    tick({0});
    selectRows({6}); // Save
    // Starts as true so that the test fails if the dialog never opens.
    bool listed = true;
    prompter->dialogActions.push_back([&](QDialog& d) {
        auto* list = d.findChild<SuggestionList*>();
        // A dialog without the widget and one that hides it both count as showing no list.
        listed = list && !list->isHidden();
        dynamic_cast<TTextForm&>(d).SpeedButton2->click();
    });
    form.RzListView2DblClick();
    EXPECT_FALSE(listed);
}

// The list after an edit: a renamed native string is found by its new text.
TEST_F(Suggestions, FollowAnEditedNativeString)
{
    open(kLike);
    tick({0});
    selectRows({4});
    std::vector<int> counts;
    // Used for both visits to the dialog; a missing list counts as 0. It is queued once before
    // each opening.
    const auto look = [&](QDialog& d) {
        auto* list = d.findChild<SuggestionList*>();
        counts.push_back(list ? list->entryCount() : 0);
        dynamic_cast<TTextForm&>(d).SpeedButton2->click();
    };
    prompter->dialogActions.push_back(look);
    form.RzListView2DblClick();
    // The document is changed behind the form's back, so the model has to be told which row
    // changed. Row 1 no longer resembles "Open the file", which leaves rows 2 and 0: three entries
    // become two.
    form.Document.setNative(1, "Something else");
    form.stringsModel()->rowChanged(1);
    prompter->dialogActions.push_back(look);
    form.RzListView2DblClick();
    EXPECT_EQ(counts, (std::vector<int>{3, 2}));
}

// Rows 0 and 1 are the same string apart from case and the &, and so are rows 2 and 3; "Close" has
// no partner. The gaps a partner can fill are DE in rows 1 and 2 and FR in row 3, hence "DE 2, FR
// 1". FR stays empty in rows 0 and 1, as neither has a text to give.
const kevra::WordListContents kToFill{{"DE", "FR"},
                                      {
                                          {"Open file", kOpened, ""},
                                          {"OPEN &FILE", "", ""},
                                          {"Save", "", "Enregistrer"},
                                          {"save", "Speichern", ""},
                                          {"Close", "", ""},
                                      }};

TEST_F(Suggestions, PretranslationIsOneUndoStepAndMarksWhatItFilled)
{
    open(kToFill);
    // The bytes before the command, to show that one undo brings back the whole list exactly.
    const std::string before = saved();
    tick({0, 1});
    selectRows({0, 1, 2, 3, 4});
    prompter->answers = {A::Ok};
    form.Pretranslate1->trigger();
    ASSERT_EQ(prompter->messages.size(), 1u);
    EXPECT_EQ(prompter->messages[0].kind, MessageKind::Information);
    EXPECT_EQ(prompter->messages[0].text, "Pre-translated cells: DE 2, FR 1");
    EXPECT_TRUE(form.Modified);
    EXPECT_TRUE(form.languagesModel()->isTicked(1)) << "ticks stay";
    EXPECT_EQ(form.selectedRows().size(), 5u) << "so does the selection";

    // The expected list is the loaded one with its three gaps filled. In each row index 0 is the
    // native string, so [1] is DE and [2] is FR.
    kevra::WordListContents filled = kToFill;
    filled.rows[1][1] = kOpened;
    filled.rows[2][1] = "Speichern";
    filled.rows[3][2] = "Enregistrer";
    EXPECT_EQ(saved(), kevra::serializeWordList(filled));
    EXPECT_TRUE(markedForReview(1, 1));
    EXPECT_TRUE(markedForReview(3, 2));
    // This cell had its own text from the start, and the next one found no partner; neither was
    // filled, so neither is marked.
    EXPECT_FALSE(markedForReview(0, 1));
    EXPECT_FALSE(markedForReview(1, 2));
    EXPECT_TRUE(cellData(1, 1, Qt::ToolTipRole).toString().endsWith(QStringLiteral("\npre-translated — review")));

    form.SpeedButton7Click(); // one undo: all of it
    EXPECT_EQ(saved(), before);
    EXPECT_FALSE(markedForReview(1, 1));
    form.SpeedButton6Click(); // redo: filled and marked again
    EXPECT_EQ(saved(), kevra::serializeWordList(filled));
    EXPECT_TRUE(markedForReview(1, 1));
    ASSERT_TRUE(form.SaveFile(path("saved.lng")));
    // The saved list holds the texts alone: its bytes equal a plain serialization, with no trace
    // of the marks.
    EXPECT_EQ(TempDir::read(dir.file("saved.lng")), kevra::serializeWordList(filled));
    EXPECT_TRUE(markedForReview(1, 1)) << "a save reviews nothing";

    // Reviewed: confirmed on the selection, or edited.
    selectRows({3});
    // The redo has left no language ticked, so this confirmation goes by the selected row alone.
    form.ConfirmPretranslation1->trigger();
    EXPECT_FALSE(markedForReview(3, 2));
    tick({1}); // FRENCH alone (undo and redo dropped the ticks)
    selectRows({2});
    prompter->dialogActions.push_back([](QDialog& d) {
        auto& dialog = dynamic_cast<TTextForm&>(d);
        dialog.Memo1->setText(QStringLiteral("Sichern"));
        dialog.SpeedButton1->click();
    });
    form.RzListView2DblClick(); // FRENCH only: GERMAN keeps its mark
    EXPECT_TRUE(markedForReview(2, 1));
    EXPECT_TRUE(markedForReview(1, 1));
}

TEST_F(Suggestions, MarkForReviewAndConfirmAreUndoStepsAndTheMarksOutliveAReopen)
{
    open(kToFill);
    prompter->answers = {A::Ok};
    form.MarkForReview1->trigger(); // nothing ticked
    ASSERT_EQ(prompter->messages.size(), 1u);
    EXPECT_EQ(prompter->messages[0].text, "Select languages first!");

    tick({1}); // FR
    selectRows({0, 2});
    // Marks the ticked column in the selected rows only. Row 0 has no FR text, and an empty cell
    // takes a mark just the same.
    form.MarkForReview1->trigger();
    EXPECT_TRUE(markedForReview(0, 2));
    EXPECT_TRUE(markedForReview(2, 2));
    EXPECT_FALSE(markedForReview(0, 1));
    // No text has changed; the marks alone make the list one that needs saving.
    EXPECT_TRUE(form.Modified);
    // A mark set by hand reads differently from the one that pre-translation leaves.
    EXPECT_TRUE(cellData(2, 2, Qt::ToolTipRole).toString().endsWith(QStringLiteral("\nneeds review")));

    selectRows({0});
    // FR is still ticked, so only row 0's mark goes and row 2 keeps its own.
    form.Confirm1->trigger();
    EXPECT_FALSE(markedForReview(0, 2));
    EXPECT_TRUE(markedForReview(2, 2));
    // Marking and confirming are separate steps. Rows 0 and 2 were marked and row 0 then
    // confirmed: the first undo marks row 0 again, the second clears both, and two redos end with
    // row 2 alone marked.
    form.SpeedButton7Click(); // undo the confirmation
    EXPECT_TRUE(markedForReview(0, 2));
    form.SpeedButton7Click(); // undo the mark
    EXPECT_FALSE(markedForReview(0, 2));
    EXPECT_FALSE(markedForReview(2, 2));
    form.SpeedButton6Click();
    form.SpeedButton6Click();
    EXPECT_FALSE(markedForReview(0, 2));
    EXPECT_TRUE(markedForReview(2, 2));

    ASSERT_TRUE(form.SaveFile(path("kept.lng")));
    // The marks are kept beside the list, in a file with the list's full name plus ".notes".
    EXPECT_TRUE(std::filesystem::exists(dir.file("kept.lng.notes")));
    // Another list is opened in between, so the marks seen after the reload must come from the
    // notes file and not from memory.
    open(kLike);
    EXPECT_FALSE(markedForReview(2, 2));
    ASSERT_TRUE(form.LoadFile(path("kept.lng")));
    EXPECT_TRUE(markedForReview(2, 2));
    EXPECT_FALSE(markedForReview(0, 2));

    // Editing the cell confirms it.
    tick({1});
    selectRows({2});
    prompter->dialogActions.push_back([](QDialog& d) {
        auto& dialog = dynamic_cast<TTextForm&>(d);
        dialog.Memo1->setText(QStringLiteral("Sauvegarder"));
        dialog.SpeedButton1->click();
    });
    form.RzListView2DblClick();
    EXPECT_FALSE(markedForReview(2, 2));
    ASSERT_TRUE(form.SaveFile(path("kept.lng"))); // no notes left: no notes file
    EXPECT_FALSE(std::filesystem::exists(dir.file("kept.lng.notes")));
}

TEST_F(Suggestions, ADamagedNotesFileIsToldAndTheListOpensAllTheSame)
{
    const QString list = writeList("damaged.lng", kToFill);
    // Must be in place before LoadFile, which reads the notes together with the list.
    dir.write("damaged.lng.notes", "<xml>not ours</xml>\n");
    prompter->answers = {A::Ok};
    ASSERT_TRUE(form.LoadFile(list));
    ASSERT_EQ(prompter->messages.size(), 1u);
    EXPECT_EQ(prompter->messages[0].kind, MessageKind::Warning);
    // The warning names the notes file and the line where reading failed, here the first.
    EXPECT_TRUE(prompter->messages[0].text.contains(QStringLiteral("damaged.lng.notes:1: not a notes file")))
        << prompter->messages[0].text.toStdString();
    EXPECT_TRUE(prompter->messages[0].text.contains(QStringLiteral("damaged.lng.notes.damaged")));
    EXPECT_EQ(form.Document.rowCount(), 5);
    // The unreadable notes are kept byte for byte under the new name, so nothing of them is lost.
    EXPECT_EQ(TempDir::read(dir.file("damaged.lng.notes.damaged")), "<xml>not ours</xml>\n");
}

TEST_F(Suggestions, PretranslationNeedsTicksAndASelection)
{
    open(kToFill);
    // Each case leaves out one of the two things the command needs, and the message must name the
    // missing one.
    const struct {
        bool ticked;
        bool selected;
        QString message;
    } cases[] = {
        {false, true, "Select languages first!"},
        {true, false, "Select strings first!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // The form and prompter are shared by both cases, so the messages are cleared for the
        // count of one to hold, and tick and selection are set afresh each time.
        prompter->messages.clear();
        form.languagesModel()->setTicked(0, c.ticked);
        if (c.selected)
            selectRows({1});
        else
            selectRows({});
        prompter->answers = {A::Ok};
        form.Pretranslate1->trigger();
        ASSERT_EQ(prompter->messages.size(), 1u);
        EXPECT_EQ(prompter->messages[0].text, c.message);
        EXPECT_EQ(prompter->messages[0].kind, MessageKind::Error);
        // A refused command must leave the document as it was.
        EXPECT_FALSE(form.Modified);
    }
}

} // namespace
} // namespace brixo::test
