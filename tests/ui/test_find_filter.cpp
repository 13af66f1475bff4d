// The find and filter bar on the real window: what it shows, and that every
// command run on the filtered grid leaves the same list as without a filter.

#include "form_fixture.h"

#include "editor/ui/dialogs/name_form.h"
#include "editor/ui/dialogs/text_form.h"
#include "editor/ui/models/languages_model.h"
#include "editor/ui/models/strings_model.h"
#include "editor/ui/widgets/find_bar.h"
#include "editor/ui/widgets/flat_button.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

namespace brixo::test {
namespace {

using A = MessageAnswer;

const kevra::WordListContents kList{
    {"DE", "FR"},
    {{"Open", "\xC3\x96" "ffnen", "Ouvrir"},
     {"Save", "Speichern", ""},
     {"Exit", "", "Quitter"},
     {"Save as", "Speichern unter", ""},
     {"&Close", "Schlie\xC3\x9F" "en", "Fermer"}}};

class FindFilter : public FormTest {
protected:
    void SetUp() override { form.LoadFile(writeList("list.lng", kList)); }

    FindBar& bar() { return *form.FindBar1; }
    void type(const QString& text)
    {
        if (bar().isHidden())
            form.showFindBar();
        bar().FindEdit->clear();
        // Typed key by key where the test keyboard knows the keys.
        if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; }))
            QTest::keyClicks(bar().FindEdit, text);
        else
            bar().FindEdit->insert(text);
    }
    // The native strings of the rows on screen, top to bottom.
    QStringList shown() const
    {
        QStringList out;
        for (int r = 0; r < form.stringsModel()->rowCount(); ++r)
            out << form.stringsModel()->index(r, 0).data().toString();
        return out;
    }
    // Selects, on screen, the rows that hold these native strings.
    void select(const QStringList& natives)
    {
        auto* selection = form.RzListView2->selectionModel();
        selection->clearSelection();
        const QStringList rows = shown();
        for (const QString& n : natives) {
            ASSERT_TRUE(rows.contains(n)) << n.toStdString();
            selection->select(form.stringsModel()->index(static_cast<int>(rows.indexOf(n)), 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    void answerText(const QString& text)
    {
        prompter->dialogActions.push_back([text](QDialog& d) {
            auto& dialog = dynamic_cast<TTextForm&>(d);
            dialog.Memo1->selectAll();
            QTest::keyClicks(dialog.Memo1, text);
            dialog.SpeedButton1->click();
        });
    }
    QByteArray bytesOf(const QString& file)
    {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

TEST_F(FindFilter, TypingNarrowsTheGridAndCountsTheRows)
{
    type(QStringLiteral("SAV"));
    EXPECT_EQ(shown(), (QStringList{"Save", "Save as"}));
    EXPECT_EQ(bar().CountLabel->text(), "2 of 5 strings");
    type(QStringLiteral("speichern u"));
    EXPECT_EQ(shown(), QStringList{"Save as"});
    // Case-blind beyond ASCII too, in every translation.
    type(QString::fromUtf8("\xC3\xB6" "ff"));
    EXPECT_EQ(shown(), QStringList{"Open"});
    // The status line keeps counting the whole list.
    EXPECT_EQ(status(), "Languages: 2   Strings: 5");
}

struct OptionCase {
    const char* name;
    const char* text;
    bool matchCase;
    bool nativeOnly;
    QStringList expected;
};

class FilterOptions : public FindFilter, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(FilterOptions, ChooseWhereAndHowTheTextIsFound)
{
    const OptionCase& c = GetParam();
    form.showFindBar();
    bar().MatchCaseBox->setChecked(c.matchCase);
    bar().NativeOnlyBox->setChecked(c.nativeOnly);
    type(QString::fromUtf8(c.text));
    EXPECT_EQ(shown(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    FindFilter, FilterOptions,
    ::testing::Values(OptionCase{"CaseBlind", "save", false, false, {"Save", "Save as"}},
                      OptionCase{"MatchCase", "save", true, false, {}},
                      OptionCase{"MatchCaseFound", "Save", true, false, {"Save", "Save as"}},
                      OptionCase{"TranslationsToo", "ich", false, false, {"Save", "Save as"}},
                      OptionCase{"NativeOnly", "ich", false, true, {}},
                      OptionCase{"NativeOnlyFound", "as", false, true, {"Save as"}},
                      OptionCase{"NonAsciiMatchCase", "\xC3\x96", true, false, {"Open"}},
                      OptionCase{"NonAsciiOtherCase", "\xC3\x96", false, false, {"Open"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FindFilter, UntranslatedInTheTickedLanguages)
{
    form.showFindBar();
    bar().UntranslatedBox->setChecked(true);
    EXPECT_EQ(shown(), QStringList{}) << "no language ticked";
    form.languagesModel()->setTicked(1, true);
    EXPECT_EQ(shown(), (QStringList{"Save", "Save as"}));
    form.languagesModel()->setTicked(0, true);
    EXPECT_EQ(shown(), (QStringList{"Save", "Exit", "Save as"}));

    // A translated row stays in sight until the filter changes.
    select({"Exit"});
    answerText(QStringLiteral("Beenden"));
    form.RzListView2DblClick();
    EXPECT_EQ(shown(), (QStringList{"Save", "Exit", "Save as"}));
    bar().MatchCaseBox->setChecked(true);
    EXPECT_EQ(shown(), (QStringList{"Save", "Save as"}));
}

TEST_F(FindFilter, WithProblems)
{
    form.showFindBar();
    bar().ProblemsBox->setChecked(true);
    // "&Close" has its accelerator in neither translation.
    EXPECT_EQ(shown(), QStringList{"&Close"});
}

TEST_F(FindFilter, ANewStringThatDoesNotMatchStaysInSight)
{
    type(QStringLiteral("save"));
    answerText(QStringLiteral("Zebra"));
    form.SpeedButton3Click();
    EXPECT_EQ(shown(), (QStringList{"Save", "Save as", "Zebra"}));
    EXPECT_EQ(bar().CountLabel->text(), "3 of 6 strings");
    type(QStringLiteral("sav"));
    EXPECT_EQ(shown(), (QStringList{"Save", "Save as"}));
}

TEST_F(FindFilter, EscapeAndCloseShowEveryRowAgain)
{
    type(QStringLiteral("save"));
    QTest::keyClick(bar().FindEdit, Qt::Key_Escape);
    EXPECT_TRUE(bar().isHidden());
    EXPECT_EQ(shown().size(), 5);
    form.showFindBar();
    EXPECT_EQ(shown().size(), 2) << "the text is kept for the next time";
    bar().CloseButton->click();
    EXPECT_EQ(shown().size(), 5);
}

TEST_F(FindFilter, CtrlFOpensTheBarWithTheFocusInItsField)
{
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.RzListView2->setFocus();
    QTest::keySequence(form.RzListView2, QKeySequence::Find);
    EXPECT_FALSE(bar().isHidden());
    EXPECT_TRUE(bar().FindEdit->hasFocus());
}

// Undo and Redo across a header sort bring back the rows in another order:
// the filter shows the rows that match, wherever they are, and the keys act
// on those rows only.
TEST_F(FindFilter, UndoAndRedoAcrossASortShowTheMatchingRows)
{
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // One undo step before the filter: a translation of a row it hides.
    form.languagesModel()->setTicked(0, true);
    select({"Open"});
    answerText(QStringLiteral("Aufmachen"));
    form.RzListView2DblClick();

    type(QStringLiteral("sav"));
    const QStringList matching{"Save", "Save as"};
    EXPECT_EQ(shown(), matching);
    // By the German column: Aufmachen, Schlie\xC3\x9F" "en, Speichern, Speichern unter, then the empty one.
    form.sortGridByColumn(1);
    EXPECT_EQ(shown(), matching);
    form.SpeedButton7Click();
    ASSERT_EQ(form.Document.native(0), "Open") << "the undo brings back the order before the sort";
    EXPECT_EQ(form.Document.translation(0, 0), "\xC3\x96" "ffnen");
    EXPECT_EQ(shown(), matching) << "after undo";
    EXPECT_EQ(bar().CountLabel->text(), "2 of 5 strings");
    form.SpeedButton6Click();
    ASSERT_EQ(form.Document.native(0), "Open");
    ASSERT_EQ(form.Document.native(4), "Exit") << "the redo brings back the sorted order";
    EXPECT_EQ(shown(), matching) << "after redo";
    form.SpeedButton7Click();
    EXPECT_EQ(shown(), matching) << "after a second undo";

    form.RzListView2->setFocus();
    QTest::keySequence(form.RzListView2, QKeySequence::SelectAll);
    prompter->answers = {A::Yes};
    QTest::keyClick(form.RzListView2, Qt::Key_Delete);
    ASSERT_EQ(prompter->messages.size(), 1u);
    EXPECT_EQ(prompter->messages[0].text, "Delete selected strings?");
    std::vector<std::string> natives;
    for (int j = 0; j < form.Document.rowCount(); ++j)
        natives.emplace_back(form.Document.native(j));
    EXPECT_EQ(natives, (std::vector<std::string>{"Open", "Exit", "&Close"}));
    EXPECT_EQ(shown(), QStringList{});
}

// A list opened while a filter is on is filtered whole: the rows shown of
// the list before say nothing about it.
TEST_F(FindFilter, AListOpenedUnderAFilterIsFilteredWhole)
{
    type(QStringLiteral("s"));
    type(QStringLiteral("sa"));
    ASSERT_EQ(shown(), (QStringList{"Save", "Save as"}));
    form.LoadFile(writeList("other.lng", {{"DE"}, {{"A", ""}, {"B", ""}, {"C", ""}, {"Salt", ""}, {"Sand", ""}}}));
    EXPECT_EQ(shown(), (QStringList{"Salt", "Sand"}));
}

// The same commands on the same rows, once on the whole grid and once with a
// filter on: the saved files are the same, byte for byte.
class FilteredCommands : public FindFilter, public ::testing::WithParamInterface<bool> {};

TEST_P(FilteredCommands, SaveTheSameBytesAsWithoutAFilter)
{
    const bool filtered = GetParam();
    if (filtered) {
        type(QStringLiteral("s"));
        ASSERT_EQ(shown(), (QStringList{"Save", "Save as", "&Close"}));
    }
    form.languagesModel()->setTicked(1, true);

    select({"Save as"});
    answerText(QStringLiteral("Enregistrer sous"));
    form.RzListView2DblClick();

    select({"Save", "&Close"});
    prompter->answers = {A::Yes};
    form.Delete1Click();
    form.SpeedButton7Click(); // undo the delete
    form.SpeedButton6Click(); // and redo it
    form.SpeedButton7Click(); // and undo it again

    select({"Save"});
    prompter->dialogActions.push_back([](QDialog& d) {
        auto& dialog = dynamic_cast<TLNameForm&>(d);
        dialog.Edit1->setText(QStringLiteral("Store"));
        dialog.SpeedButton1->click();
    });
    form.Rename2Click();

    answerText(QStringLiteral("Print"));
    form.SpeedButton3Click();
    form.sortGridByColumn(2);

    select({"Store", "&Close"});
    prompter->answers = {A::Yes};
    form.Delete1Click();

    if (filtered) {
        EXPECT_EQ(shown(), (QStringList{"Save as", "Print"}));
    }
    ASSERT_TRUE(form.SaveFile(path("out.lng")));

    // What the commands should have left, written without the editor.
    const kevra::WordListContents expected{
        {"DE", "FR"},
        {{"Save as", "Speichern unter", "Enregistrer sous"},
         {"Open", "\xC3\x96" "ffnen", "Ouvrir"},
         {"Exit", "", "Quitter"},
         {"Print", "", ""}}};
    EXPECT_EQ(bytesOf(path("out.lng")), bytesOf(writeList("expected.lng", expected)));
}

INSTANTIATE_TEST_SUITE_P(FindFilter, FilteredCommands, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Filtered" : "Whole"; });

} // namespace
} // namespace brixo::test

namespace brixo::test {
namespace {

TEST_F(FormTest, DeletingScatteredFilteredRowsKeepsTheOthersInPlace)
{
    kevra::WordListContents list{{"DE"}, {}};
    for (int j = 0; j < 12; ++j)
        list.rows.push_back({(j % 2 ? "y" : "x") + std::to_string(j), "t" + std::to_string(j)});
    form.LoadFile(writeList("many.lng", list));
    form.showFindBar();
    form.FindBar1->FindEdit->setText(QStringLiteral("x"));
    ASSERT_EQ(form.stringsModel()->rowCount(), 6);

    // Five runs of the document, one after the other on screen.
    auto* selection = form.RzListView2->selectionModel();
    for (int r = 0; r < 5; ++r)
        selection->select(form.stringsModel()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    prompter->answers = {MessageAnswer::Yes};
    form.Delete1Click();

    std::vector<std::string> natives;
    for (int j = 0; j < form.Document.rowCount(); ++j)
        natives.emplace_back(form.Document.native(j));
    EXPECT_EQ(natives, (std::vector<std::string>{"y1", "y3", "y5", "y7", "y9", "x10", "y11"}));
    ASSERT_EQ(form.stringsModel()->rowCount(), 1);
    EXPECT_EQ(form.stringsModel()->index(0, 1).data().toString(), "t10");

    form.SpeedButton7Click();
    EXPECT_EQ(form.Document.rowCount(), 12);
    EXPECT_EQ(form.stringsModel()->rowCount(), 6);
}

} // namespace
} // namespace brixo::test
