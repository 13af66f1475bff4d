// Progress per language and the problem markers of the grid, on the real window.

#include "form_fixture.h"

#include "editor/ui/dialogs/text_form.h"
#include "editor/ui/models/languages_model.h"
#include "editor/ui/models/strings_model.h"
#include "editor/ui/widgets/flat_button.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QIcon>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolTip>
#include <QTreeView>

namespace brixo::test {
namespace {

using A = MessageAnswer;

// Loads small lists into the real form and checks the translated/total counts and the cell
// markers. The Progress tests read the counts through languageProgress after changes made by
// dialog, by edit() and by undo, and compare the header's tooltip with progressSummary. The
// Markers test runs once per MarkerCase, turns it into a list of one row and one language, and
// reads the translation cell through the model's tooltip and decoration roles.
class Progress : public FormTest {};

TEST_F(Progress, CountsTranslatedRowsPerLanguageAndFollowsEveryChange)
{
    form.LoadFile(writeList("a.lng", smallList())); // Deutsch: 2 of 3, Français: 2 of 3
    EXPECT_EQ(form.languageProgress(0).translated, 2);
    EXPECT_EQ(form.languageProgress(1).translated, 2);
    EXPECT_EQ(form.languageProgress(1).total, 3);

    // Translate "Exit" into Deutsch.
    form.languagesModel()->setTicked(0, true);
    // Row 2 is "Exit", the one string still without a Deutsch text; the dialog writes to the
    // ticked language of the selected row.
    form.RzListView2->selectionModel()->select(form.stringsModel()->index(2, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    prompter->dialogActions.push_back([](QDialog& d) {
        auto& dialog = dynamic_cast<TTextForm&>(d);
        QTest::keyClicks(dialog.Memo1, QStringLiteral("Beenden"));
        dialog.SpeedButton1->click();
    });
    form.RzListView2DblClick();
    EXPECT_EQ(form.languageProgress(0).translated, 3);

    edit(); // a new, untranslated row
    EXPECT_EQ(form.languageProgress(0).translated, 3);
    // The new row raises the total alone: 3 of 3 becomes 3 of 4.
    EXPECT_EQ(form.languageProgress(0).total, 4);

    // The first undo takes the added row away (3 of 3), the second takes back "Beenden" (2 of 3).
    form.SpeedButton7Click();
    form.SpeedButton7Click();
    EXPECT_EQ(form.languageProgress(0).translated, 2);
    EXPECT_EQ(form.languageProgress(0).total, 3);
}

TEST_F(Progress, SummaryReadsLikeTheLanguagesList)
{
    // 4812 of 5000 is 96.24%, shown as 96. The expected digits go through QLocale too, so the test
    // holds under any group separator.
    EXPECT_EQ(progressSummary(QStringLiteral("DE"), {4812, 5000}),
              QStringLiteral("DE ") + QLocale().toString(4812) + " / " + QLocale().toString(5000) + " (96%)");
    // A list without rows has a total of 0 and must read 0% instead of dividing by it.
    EXPECT_EQ(progressSummary(QStringLiteral("FR"), {0, 0}), "FR 0 / 0 (0%)");
}

TEST_F(Progress, LanguageColumnHeadersShowItAsTheirTooltip)
{
    form.LoadFile(writeList("a.lng", smallList()));
    form.resize(900, 500);
    form.show();
    QHeaderView* header = form.RzListView2->header();
    // Section 0 is the native string, so section 2 is the second language; 3 pixels in lies within
    // the section, clear of its left edge.
    const QPoint at(header->sectionViewportPosition(2) + 3, header->height() / 2);
    // The help event is sent straight to the viewport, so the test need not hover and wait for
    // Qt's tooltip delay.
    QHelpEvent event(QEvent::ToolTip, at, header->viewport()->mapToGlobal(at));
    QApplication::sendEvent(header->viewport(), &event);
    EXPECT_EQ(QToolTip::text(), progressSummary(QString::fromUtf8("Fran\xC3\xA7" "ais"), {2, 3}));
    // The tooltip belongs to the whole application and would otherwise stay up after this test.
    QToolTip::hideText();
}

// ---------------------------------------------------------------- markers

struct MarkerCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters and digits,
    // without blanks.
    const char* name;
    const char* native;
    const char* translation;
    const char* says; // part of the tooltip; nullptr: no marker, the tooltip is the text
};

// FormTest supplies the form and WithParamInterface the case that GetParam() returns.
class Markers : public FormTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(Markers, ShowWhatIsWrongAndNothingWhereAllIsWell)
{
    const MarkerCase& c = GetParam();
    form.LoadFile(writeList("m.lng", {{"DE"}, {{c.native, c.translation}}}));
    const QModelIndex cell = form.stringsModel()->index(0, 1);
    const QString tip = cell.data(Qt::ToolTipRole).toString();
    const QVariant marker = cell.data(Qt::DecorationRole);
    // Without a marker the tooltip is exactly the translation, which for the "Untranslated" case
    // means an empty one.
    if (!c.says) {
        EXPECT_FALSE(marker.isValid());
        EXPECT_EQ(tip, QString::fromUtf8(c.translation));
        return;
    }
    EXPECT_FALSE(marker.value<QIcon>().isNull());
    // A marked cell's tooltip is the translation, a blank line, then the reason: "Dateien", blank
    // line, a text that contains "%s".
    EXPECT_TRUE(tip.startsWith(QString::fromUtf8(c.translation) + "\n\n")) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QString::fromUtf8(c.says))) << tip.toStdString();
    // The native string's own cell never carries a marker.
    EXPECT_EQ(form.stringsModel()->index(0, 0).data(Qt::ToolTipRole).toString(), QString::fromUtf8(c.native));
}

// The literals are split after the escaped bytes because a hex escape swallows every hex digit
// that follows: the "f" of "ffnen" would join \xB6.
INSTANTIATE_TEST_SUITE_P(
    Grid, Markers,
    ::testing::Values(MarkerCase{"Fine", "Open file", "Datei \xC3\xB6" "ffnen", nullptr},
                      MarkerCase{"Untranslated", "Open", "", nullptr},
                      MarkerCase{"AcceleratorLost", "&Open", "\xC3\x96" "ffnen", "accelerator"},
                      MarkerCase{"AcceleratorAdded", "Open", "\xC3\x96" "&ffnen", "accelerator"},
                      MarkerCase{"PlaceholderMissing", "%s files", "Dateien", "%s"},
                      MarkerCase{"PlaceholderExtra", "Files", "{0} Dateien", "{0}"},
                      MarkerCase{"EndingPunctuation", "Save as...", "Speichern unter", "\"...\""},
                      MarkerCase{"SurroundingBlanks", "Name ", "Name:", "trailing blanks"},
                      MarkerCase{"LineCount", "One\r\nTwo", "Eins Zwei", "line"},
                      MarkerCase{"Identical", "Hello world", "Hello world", "the same as the native string"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace brixo::test
