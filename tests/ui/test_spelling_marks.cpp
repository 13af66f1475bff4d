// Spelling in the window: marks on misspelt cells, the "With problems"
// filter, the hint of a language without a dictionary, the translate
// dialog's underlines and suggestions, and the dictionary chosen per language.

#include "editor/shell/settings_store.h"
#include "editor/ui/dialogs/dictionary_form.h"
#include "editor/ui/dialogs/spelling_menu.h"
#include "editor/ui/dialogs/text_form.h"
#include "editor/ui/models/cell_spelling.h"
#include "editor/ui/models/languages_model.h"
#include "editor/ui/widgets/find_bar.h"
#include "editor/ui/widgets/flat_button.h"
#include "editor/ui/widgets/long_text_edit.h"
#include "form_fixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextLayout>
#include <QTreeView>

namespace brixo::test {
namespace {

// Checks spelling through the form, on a list whose GERMAN column has a dictionary and whose
// ELVISH column has none. Marks and hints are read from the strings model by role, while the
// translate and dictionary dialogs are worked by prompter actions that run while they are open.
// The fixture gives each test its own settings directory, so a dictionary chosen in one test
// cannot reach another or the user's own settings.
const kevra::WordListContents kSpelt{
    {"GERMAN", "ELVISH"},
    {{"Save the file", "Datei speichenr", "Lasto"},   // GERMAN misspelt
     {"&Open %s", "%s &\xC3\xB6" "ffnen", "&Xyzzy %s"}, // placeholder and accelerator: fine
     {"Kevra component", "Kevra-Komponente", ""}}};   // a word of the native string: fine

class Spelling : public FormTest {
protected:
    void SetUp() override
    {
        // the dictionary chosen is kept in settings of the test's own
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(config.path().string()));
        // Must follow the redirection above: a QSettings object keeps the path that was in force
        // when it was created.
        form.readDictionaryChoices();
        form.LoadFile(writeList("s.lng", kSpelt));
    }
    // QSettings::setPath holds for the whole process and outlives the test, so the user scope is
    // pointed back at the usual configuration directory for the tests that follow.
    void TearDown() override
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        FormTest::TearDown();
    }

    // Column 0 is the native string, 1 is GERMAN and 2 is ELVISH.
    QVariant data(int row, int column, int role) const
    {
        return form.stringsModel()->index(row, column).data(role);
    }
    // Goes by the model's own row count, so rows taken out by the find bar's filter are absent
    // from the result.
    QStringList shownNatives() const
    {
        QStringList rows;
        for (int r = 0; r < form.stringsModel()->rowCount(); ++r)
            rows << data(r, 0, Qt::DisplayRole).toString();
        return rows;
    }

    // A member, so it is still there when TearDown moves the settings path away from it.
    TempDir config;
};

TEST_F(Spelling, MarksOnlyCellsWithMisspeltWordsAndSaysWhichInTheTooltip)
{
    EXPECT_FALSE(data(0, 1, Qt::DecorationRole).isNull());
    // The tooltip ends with the misspelt word alone; "Datei", which is spelt right, is not listed.
    EXPECT_TRUE(data(0, 1, Qt::ToolTipRole).toString().endsWith("misspelt: speichenr"))
        << data(0, 1, Qt::ToolTipRole).toString().toStdString();
    EXPECT_TRUE(data(1, 1, Qt::DecorationRole).isNull());
    EXPECT_TRUE(data(2, 1, Qt::DecorationRole).isNull());
    EXPECT_TRUE(data(0, 2, Qt::DecorationRole).isNull()); // ELVISH has no dictionary
}

TEST_F(Spelling, ALanguageWithoutADictionarySaysSoInItsHeader)
{
    auto* model = form.stringsModel();
    // A language with a dictionary gets no tooltip from the model; only the missing dictionary
    // puts a text here.
    EXPECT_TRUE(model->headerData(1, Qt::Horizontal, Qt::ToolTipRole).isNull());
    EXPECT_EQ(model->headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(),
              "No spelling dictionary for this language");
}

TEST_F(Spelling, AnEditThatMendsTheWordTakesTheMarkAway)
{
    // Without this the final check would also pass on a cell that never had a mark.
    ASSERT_FALSE(data(0, 1, Qt::DecorationRole).isNull());
    form.languagesModel()->setTicked(0, true);
    form.RzListView2->selectionModel()->select(form.stringsModel()->index(0, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    prompter->dialogActions.push_back([](QDialog& d) {
        auto& dialog = static_cast<TTextForm&>(d);
        dialog.Memo1->setText(QStringLiteral("Datei speichern"));
        dialog.SpeedButton1->click();
    });
    form.RzListView2DblClick();
    // The list is not loaded again: accepting the dialog alone must have the cell checked anew.
    EXPECT_TRUE(data(0, 1, Qt::DecorationRole).isNull());
}

TEST_F(Spelling, TheProblemsFilterShowsRowsWithMisspeltWords)
{
    form.showFindBar();
    form.FindBar1->ProblemsBox->setChecked(true);
    // row 3 lacks its ELVISH translation, which the markers leave to the progress
    EXPECT_EQ(shownNatives(), QStringList{"Save the file"});
}

// Where each format of the dialog's first line lies, underlined words only.
QStringList underlined(const QPlainTextEdit& box)
{
    QStringList words;
    const QTextBlock block = box.document()->firstBlock();
    // A syntax highlighter puts its formats into the block's layout and leaves the document's own
    // character formats alone, so the underlines can be found only here.
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
            words << block.text().mid(range.start, range.length);
    return words;
}

TEST_F(Spelling, TheTranslateDialogUnderlinesMisspeltWordsAndReplacesOneWithASuggestion)
{
    form.languagesModel()->setTicked(0, true);
    // row 3, "Kevra component": Kevra is a word of its native string
    form.RzListView2->selectionModel()->select(form.stringsModel()->index(2, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QStringList seen, seenAfter, menu;
    prompter->dialogActions.push_back([&](QDialog& d) {
        auto& dialog = static_cast<TTextForm&>(d);
        // Two words are wrong, "Dattei" and "speichenr". The placeholder %s and the native
        // string's "Kevra" must stay without underline, and the & must not hide the word behind
        // it.
        dialog.Memo1->setText(QStringLiteral("Die Dattei %s &speichenr Kevra"));
        QCoreApplication::processEvents(); // the highlighter starts once the dialog's events run
        seen = underlined(*dialog.Memo1);
        // right-click on "speichenr"
        QTextCursor at(dialog.Memo1->document());
        // The word starts at 15, after the &, so the cursor goes to 17: well inside the word, not
        // on its edge.
        at.setPosition(int(dialog.Memo1->text().indexOf("speichenr")) + 2);
        const QPoint pos = dialog.Memo1->cursorRect(at).center();
        // The menu is never shown; the test owns it, reads its actions and triggers one directly.
        std::unique_ptr<QMenu> popup(spellingContextMenu(*dialog.Memo1, pos, QStringLiteral("No suggestions")));
        for (QAction* item : popup->actions())
            menu << item->text();
        QAction* speichern = nullptr;
        for (QAction* item : popup->actions())
            if (item->text() == "speichern")
                speichern = item;
        // Guards the call below. A failure leaves only this action, not the whole test.
        ASSERT_NE(speichern, nullptr);
        speichern->trigger();
        // No events are processed this time: the highlighter reacts to the text change itself.
        seenAfter = underlined(*dialog.Memo1);
        dialog.SpeedButton1->click();
    });
    form.RzListView2DblClick();
    // The underline takes in the accelerator sign, hence "&speichenr", yet the replacement keeps
    // it, as the stored translation shows below.
    EXPECT_EQ(seen, (QStringList{"Dattei", "&speichenr"}));
    EXPECT_EQ(seenAfter, QStringList{"Dattei"});
    // the suggestions, then the box's own menu (Undo, Copy, Paste, ...)
    ASSERT_GE(menu.size(), 3);
    EXPECT_EQ(menu.first(), "speichern");
    // A separator has an empty text, so indexOf("") finds the first one, and at least one more
    // item must come after it.
    EXPECT_GT(menu.size(), menu.indexOf("") + 1);
    EXPECT_EQ(form.Document.translation(2, 0), "Die Dattei %s &speichern Kevra");
}

TEST_F(Spelling, ADictionaryChosenForALanguageIsUsedAndKept)
{
    // The dictionary is chosen for the highlighted language, so no tick is needed.
    form.RzListView1->selectionModel()->select(form.languagesModel()->index(0), QItemSelectionModel::ClearAndSelect);
    QStringList offered;
    prompter->dialogActions.push_back([&](QDialog& d) {
        auto& dialog = static_cast<TDictionaryForm&>(d);
        for (int i = 0; i < dialog.ListBox1->count(); ++i)
            offered << dialog.ListBox1->item(i)->text();
        // Before any choice is made, the dialog stands on the dictionary that GERMAN is already
        // using.
        EXPECT_EQ(dialog.ListBox1->currentItem()->text(), "de_DE");
        dialog.ListBox1->setCurrentRow(0); // None
        dialog.SpeedButton1->click();
    });
    form.SpellingDictionary1Click();
    EXPECT_EQ(offered.value(0), "None");
    EXPECT_TRUE(offered.contains("de_DE") && offered.contains("fr_FR"));
    // Without a dictionary "speichenr" is no longer marked, and the open list shows this without a
    // reload.
    EXPECT_TRUE(data(0, 1, Qt::DecorationRole).isNull());
    // The choice is kept under the language's name, and as "none", not as the caption "None" shown
    // in the list.
    EXPECT_EQ(OpenSettingsStore()->value("Spelling/GERMAN").toString(), "none");

    // a window opened later reads the choice
    TForm1 later;
    later.readDictionaryChoices();
    EXPECT_EQ(later.spelling().choices().value("GERMAN"), "none");
}

} // namespace
} // namespace brixo::test
