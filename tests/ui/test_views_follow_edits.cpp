// Undo, redo and the editing commands tell the two lists exactly what
// changed instead of rebuilding them: the notices must describe the change
// (checked by Qt's model tester and by walking the views), the lists keep
// their place and column widths, and text that changed is not cut off.

#include "form_fixture.h"

#include "editor/ui/dialogs/name_form.h"
#include "editor/ui/dialogs/text_form.h"
#include "editor/ui/models/document_change.h"
#include "editor/ui/models/languages_model.h"
#include "editor/ui/models/strings_model.h"
#include "editor/ui/widgets/column_fitter.h"
#include "editor/ui/widgets/flat_button.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <optional>

namespace brixo::test {
namespace {

// ---------------------------------------------------------------- the comparison

kevra::WordListContents numberedList(int rows)
{
    // Row j reads "rj", "aj", "bj", "cj", so row 605 is "r605", "a605", "b605", "c605". No two
    // cells are alike, which makes a shifted or misplaced row show up in a comparison.
    kevra::WordListContents c{{"A", "B", "C"}, {}};
    for (int j = 0; j < rows; ++j) {
        const std::string n = std::to_string(j);
        c.rows.push_back({"r" + n, "a" + n, "b" + n, "c" + n});
    }
    return c;
}

using Runs = std::vector<std::pair<int, int>>;
using L = DocumentChange::Languages;

struct ComparisonCase {
    const char* name;
    std::function<void(WordList&)> edit;
    // Swaps the two sides, which is the view an undo has of the same edit: an appended row becomes
    // a removed one.
    bool backwards; // compare the edited list with the original
    L languages;
    // The index of the language inserted or removed, or -1 if there is none.
    int language;
    std::vector<int> renamed;
    // `rowsAt` is compared only when rows were inserted or removed; in the other cases its 0 is a
    // filler.
    int rowsAt, rowsInserted, rowsRemoved;
    // Pairs of first and last row, both included: {4, 4} is a single row and {3, 4} is two
    // neighbours.
    std::optional<Runs> changedRows; // unset: left to how the list stores rows
};

// The edits are made on a list of ten rows. Deleting rows 5 and 6 is one block, described as two
// rows removed at 5. Deleting rows 2 and 6 leaves a gap between them and is described as a
// rebuild, and so is a change of languages and rows together, or of two languages. The same edit
// run backwards swaps inserted and removed.
const ComparisonCase kComparisons[] = {
    {"nothing", [](WordList&) {}, false, L::Same, -1, {}, 0, 0, 0, Runs{}},
    {"one translation", [](WordList& w) { w.setTranslation(4, 1, "x"); }, false, L::Same, -1, {}, 0, 0, 0, Runs{{4, 4}}},
    {"neighbours", [](WordList& w) { w.setNative(3, "x"); w.setNative(4, "y"); }, false, L::Same, -1, {}, 0, 0, 0,
     Runs{{3, 4}}},
    {"rows apart", [](WordList& w) { w.setNative(2, "x"); w.setNative(7, "y"); }, false, L::Same, -1, {}, 0, 0, 0,
     Runs{{2, 2}, {7, 7}}},
    {"a sort", [](WordList& w) { w.sortByColumn(0); }, false, L::Same, -1, {}, 0, 0, 0, std::nullopt},
    {"row appended", [](WordList& w) { w.appendRow("new"); }, false, L::Same, -1, {}, 10, 1, 0, Runs{}},
    {"appended row undone", [](WordList& w) { w.appendRow("new"); }, true, L::Same, -1, {}, 10, 0, 1, Runs{}},
    {"middle rows deleted", [](WordList& w) { w.deleteRows({5, 6}); }, false, L::Same, -1, {}, 5, 0, 2, Runs{}},
    {"deleted rows put back", [](WordList& w) { w.deleteRows({5, 6}); }, true, L::Same, -1, {}, 5, 2, 0, Runs{}},
    {"first row deleted", [](WordList& w) { w.deleteRows({0}); }, false, L::Same, -1, {}, 0, 0, 1, Runs{}},
    {"rows deleted apart", [](WordList& w) { w.deleteRows({2, 6}); }, false, L::Rebuilt, -1, {}, 0, 0, 0, Runs{}},
    {"language renamed", [](WordList& w) { w.setLanguageName(1, "Z"); }, false, L::Same, -1, {1}, 0, 0, 0, Runs{}},
    {"language appended", [](WordList& w) { w.addLanguage("D"); }, false, L::Inserted, 3, {}, 0, 0, 0, std::nullopt},
    {"middle language deleted", [](WordList& w) { w.deleteLanguage(1); }, false, L::Removed, 1, {}, 0, 0, 0,
     std::nullopt},
    {"deleted language put back", [](WordList& w) { w.deleteLanguage(0); }, true, L::Inserted, 0, {}, 0, 0, 0,
     std::nullopt},
    {"language and row added", [](WordList& w) { w.addLanguage("D"); w.appendRow("x"); }, false, L::Rebuilt, -1, {},
     0, 0, 0, Runs{}},
    {"two languages deleted", [](WordList& w) { w.deleteLanguage(0); w.deleteLanguage(0); }, false, L::Rebuilt, -1,
     {}, 0, 0, 0, Runs{}},
};

// Needs no window: it compares two documents directly, so a wrong description is caught apart from
// the views that use it.
class Comparison : public ::testing::TestWithParam<ComparisonCase> {};

TEST_P(Comparison, DescribesTheChangeAsNotices)
{
    const ComparisonCase& c = GetParam();
    const WordList original(numberedList(10));
    // The edit is made on a copy, leaving the original as the other side of the comparison.
    WordList edited = original;
    c.edit(edited);
    const DocumentChange change = c.backwards ? compareDocuments(edited, original) : compareDocuments(original, edited);
    EXPECT_EQ(change.languages, c.languages);
    // For a rebuild no further details are compared, so the remaining values in those table rows
    // are fillers.
    if (c.languages == L::Rebuilt)
        return;
    EXPECT_EQ(change.language, c.language);
    EXPECT_EQ(change.renamed, c.renamed);
    EXPECT_EQ(change.rowsInserted, c.rowsInserted);
    EXPECT_EQ(change.rowsRemoved, c.rowsRemoved);
    if (c.rowsInserted + c.rowsRemoved > 0) {
        EXPECT_EQ(change.rowsAt, c.rowsAt);
    }
    if (c.changedRows) {
        EXPECT_EQ(change.changedRows, *c.changedRows);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Comparison, ::testing::ValuesIn(kComparisons),
                         [](const auto& info) {
                             // GoogleTest allows no spaces in a test name, so "one translation"
                             // becomes "one_translation".
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(ComparisonRuns, ScatteredChangesComeAsOneRun)
{
    const WordList original(numberedList(400));
    WordList edited = original;
    // Changes the even rows from 10 to 298, which makes 145 separate places. They are expected
    // back as the single run 10 to 298, unchanged odd rows included, whereas the two distant rows
    // in the table above stay two runs.
    for (int j = 10; j < 300; j += 2)
        edited.setNative(j, "x");
    EXPECT_EQ(compareDocuments(original, edited).changedRows, (Runs{{10, 298}}));
}

// ---------------------------------------------------------------- the window

// Qt's model tester checks every notice the models send against what they
// show before and after; it reports through warnings of its own category,
// which are collected.
class CollectedWarnings {
public:
    // Qt has one message handler for the whole process, so the previous one is kept and put back
    // when this object is destroyed.
    CollectedWarnings() { previous_ = qInstallMessageHandler(&CollectedWarnings::handle); }
    ~CollectedWarnings() { qInstallMessageHandler(previous_); }
    // The handler is a plain function without an object, so the messages are held statically. They
    // therefore outlive a single test and have to be cleared by whoever starts collecting.
    static std::vector<std::string>& all()
    {
        static std::vector<std::string> messages;
        return messages;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& text)
    {
        // Messages of other categories are neither kept nor passed on to the previous handler
        // while an object of this class lives.
        if (context.category && QByteArray(context.category).startsWith("qt.modeltest"))
            all().push_back(text.toStdString());
    }
    QtMessageHandler previous_;
};

// Combines the window with the collected tester warnings and with helpers that queue a dialog's
// answer or set a selection. The answers must be queued before the command that opens the dialog.
class ViewsFollowEdits : public FormTest {
protected:
    ViewsFollowEdits()
    {
        // The `warnings` member is constructed before this body runs, so collecting has begun
        // already; this drops what an earlier test left behind. The fixed window size gives the
        // width checks a known starting point.
        CollectedWarnings::all().clear();
        form.resize(900, 500);
    }

    void open(const kevra::WordListContents& contents) { form.LoadFile(writeList("open.lng", contents)); }

    // Call this after opening a list, so that the testers follow the edits and not the loading.
    // They report by warning instead of stopping the program, which lets a failure be tied to the
    // step that caused it.
    void watchModels()
    {
        using Mode = QAbstractItemModelTester::FailureReportingMode;
        testers.push_back(std::make_unique<QAbstractItemModelTester>(form.stringsModel(), Mode::Warning));
        testers.push_back(std::make_unique<QAbstractItemModelTester>(form.languagesModel(), Mode::Warning));
    }

    void name(const QString& text)
    {
        prompter->dialogActions.push_back([text](QDialog& d) {
            auto& dialog = dynamic_cast<TLNameForm&>(d);
            dialog.Edit1->setText(text);
            dialog.SpeedButton1->click();
        });
    }
    void text(const QString& text)
    {
        prompter->dialogActions.push_back([text](QDialog& d) {
            auto& dialog = dynamic_cast<TTextForm&>(d);
            dialog.Memo1->setPlainText(text);
            dialog.SpeedButton1->click();
        });
    }
    // Clears once and then adds row by row. Using `ClearAndSelect` for each row would leave just
    // the last one selected.
    void selectRows(std::initializer_list<int> rows)
    {
        auto* selection = form.RzListView2->selectionModel();
        selection->clearSelection();
        for (int j : rows)
            selection->select(form.stringsModel()->index(j, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    void selectLanguage(int i)
    {
        form.RzListView1->selectionModel()->select(form.languagesModel()->index(i), QItemSelectionModel::ClearAndSelect);
    }

    // What the views hold agrees with the document: as many header sections
    // as columns, as many language items as languages, and the grid's rows
    // reachable one below the other down to the last and no further.
    void expectViewsMatchTheDocument(const std::string& when)
    {
        SCOPED_TRACE(when);
        StringsModel* strings = form.stringsModel();
        // The extra section is the column of native strings in front of the languages.
        EXPECT_EQ(form.RzListView2->header()->count(), form.Document.languageCount() + 1);
        EXPECT_EQ(strings->rowCount(), form.Document.rowCount());
        int rows = 0;
        // Starts from the model but moves with the view's own `indexBelow`, so a layout that
        // missed an inserted or removed row gives another count than the document, even when the
        // model is right.
        for (QModelIndex i = strings->index(0, 0); i.isValid(); i = form.RzListView2->indexBelow(i))
            ++rows;
        EXPECT_EQ(rows, form.Document.rowCount());
        int languages = 0;
        for (QModelIndex i = form.languagesModel()->index(0, 0); i.isValid(); i = form.RzListView1->indexBelow(i))
            ++languages;
        EXPECT_EQ(languages, form.Document.languageCount());
        EXPECT_EQ(CollectedWarnings::all(), std::vector<std::string>{});
        // Emptied after the check so that a warning is reported once, under the step that raised
        // it.
        CollectedWarnings::all().clear();
    }

    int width(int column) const { return form.RzListView2->header()->sectionSize(column); }
    // The width this one cell asks for, whatever its column has at present. A column at least this
    // wide shows the text whole.
    int wanted(int row, int column) const
    {
        return form.RzListView2->sizeHintForIndex(form.stringsModel()->index(row, column)).width();
    }
    int sumOfWidths() const
    {
        int sum = 0;
        for (int c = 0; c < form.stringsModel()->columnCount(); ++c)
            sum += width(c);
        return sum;
    }

    // Declared before the testers and so destroyed after them: the handler stays installed for as
    // long as a tester can still report something. Both go before the window, which belongs to the
    // base class.
    CollectedWarnings warnings;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
};

TEST_F(ViewsFollowEdits, EveryCommandAndItsUndoAndRedoKeepTheViewsInStep)
{
    form.show();
    open(numberedList(300));
    watchModels();
    form.languagesModel()->setTicked(0, true);
    form.languagesModel()->setTicked(2, true);

    // The last command sorts and then translates, and its undo takes back just the translation.
    // The state between the two is therefore captured separately.
    kevra::WordListContents sortedBeforeTranslate;
    // The commands run one after another on the same document, so the row numbers refer to what
    // the earlier ones left. The 300 rows become 301 with the new string, then 299 and 297 after
    // the two deletions; the languages go from three to four and back to three.
    const std::vector<std::pair<const char*, std::function<void()>>> commands = {
        {"translate", [&] { selectRows({10}); text("t"); form.RzListView2DblClick(); }},
        {"new string", [&] { text("new"); form.SpeedButton3Click(); }},
        {"delete two neighbours", [&] { selectRows({5, 6}); prompter->answers.push_back(MessageAnswer::Yes); form.Delete1Click(); }},
        {"delete two apart", [&] { selectRows({1, 250}); prompter->answers.push_back(MessageAnswer::Yes); form.Delete1Click(); }},
        {"rename string", [&] { selectRows({20}); name("renamed"); form.Rename2Click(); }},
        {"new language", [&] { name("D"); form.SpeedButton4Click(); }},
        {"delete middle language", [&] { selectLanguage(1); prompter->answers.push_back(MessageAnswer::Yes); form.Delete2Click(); }},
        {"rename language", [&] { selectLanguage(0); name("E"); form.RzListView1DblClick(); }},
        {"sort, then translate", [&] {
             form.sortGridByColumn(1);
             sortedBeforeTranslate = form.Document.toContents();
             // Ticks the language again, so that the translation does not depend on the ticks left
             // by the commands before it.
             form.languagesModel()->setTicked(0, true);
             selectRows({0});
             text("u");
             form.RzListView2DblClick();
         }},
    };
    // Undo of a command returns to the state just before its own change
    // (after the sort, for the last one); redo returns to the state the
    // next command started from.
    std::vector<kevra::WordListContents> before, after;
    for (const auto& [name, run] : commands) {
        before.push_back(form.Document.toContents());
        run();
        after.push_back(form.Document.toContents());
        expectViewsMatchTheDocument(name);
    }
    // This entry is used twice: as the state after undoing the last command, and as the state
    // after redoing the one before it. The undo of the language rename goes back to the unsorted
    // list, and its redo returns to the sorted one.
    before.back() = sortedBeforeTranslate;
    const size_t n = commands.size();
    // The index is unsigned, so it is tested before it is decremented: the loop runs from n - 1
    // down to 0 and ends without wrapping round into the body.
    for (size_t k = n; k-- > 0;) {
        form.SpeedButton7->click();
        // Stops at the first wrong state, because each later undo starts from this one.
        ASSERT_EQ(form.Document.toContents(), before[k]) << "undo of " << commands[k].first;
        expectViewsMatchTheDocument(std::string("undo of ") + commands[k].first);
    }
    for (size_t k = 0; k < n; ++k) {
        form.SpeedButton6->click();
        // Redo of command k must give the state command k + 1 started from. The last command has
        // no successor, so its own result is used.
        ASSERT_EQ(form.Document.toContents(), k + 1 < n ? before[k + 1] : after[k]) << "redo of " << commands[k].first;
        expectViewsMatchTheDocument(std::string("redo of ") + commands[k].first);
    }
}

TEST_F(ViewsFollowEdits, UndoOfARowEditDropsTicksAndSelectionButKeepsThePlaceInTheList)
{
    form.show();
    // Scroll ranges and column widths depend on a laid-out window, so the test waits until it is
    // really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    open(numberedList(1000));
    // With row 600 at the top, the row edited below, 605, is close by, and the edit itself gives
    // little reason to scroll.
    form.RzListView2->scrollTo(form.stringsModel()->index(600, 0), QAbstractItemView::PositionAtTop);
    const int scrolled = form.RzListView2->verticalScrollBar()->value();
    // At position 0 the comparison at the end would hold even if the undo had jumped to the top.
    ASSERT_GT(scrolled, 0);
    form.languagesModel()->setTicked(1, true);
    selectRows({605});
    text("changed");
    form.RzListView2DblClick();

    form.SpeedButton7->click();
    // Language 1 is "B", so the original text of row 605 is "b605".
    EXPECT_EQ(form.Document.translation(605, 1), "b605");
    EXPECT_FALSE(form.languagesModel()->isTicked(1));
    EXPECT_TRUE(form.selectedRows().empty());
    EXPECT_EQ(form.RzListView2->verticalScrollBar()->value(), scrolled);
}

TEST_F(ViewsFollowEdits, UndoLeavesTheWidthsOfColumnsItDoesNotNeedToWiden)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    open(numberedList(20));
    // Column 0 is the native string, which makes column 1 language 0. The edit below goes to
    // language 1 in column 2, so neither its undo nor its redo has a reason to touch this width.
    form.RzListView2->header()->resizeSection(1, 300); // as the user drags it
    form.languagesModel()->setTicked(1, true);
    selectRows({3});
    text("x");
    form.RzListView2DblClick();
    form.SpeedButton7->click();
    EXPECT_EQ(width(1), 300);
    form.SpeedButton6->click();
    EXPECT_EQ(width(1), 300);
}

TEST_F(ViewsFollowEdits, TextThatComesBackOrChangesIsNotCutOff)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    kevra::WordListContents list = numberedList(20);
    // The longest native string sits in row 4, so this row alone decides how wide column 0 has to
    // be.
    list.rows[4][0] = "a native string a good deal longer than any other in the list";
    open(list);
    // Confirms that opening the list fitted the column, before the test narrows it.
    ASSERT_GE(width(0), wanted(4, 0));

    // The user narrows the column, deletes the long row and takes it back.
    form.RzListView2->header()->resizeSection(0, 40);
    selectRows({4});
    prompter->answers.push_back(MessageAnswer::Yes);
    form.Delete1Click();
    // The row comes back into a column only 40 wide, which has to be widened for it.
    form.SpeedButton7->click();
    EXPECT_GE(width(0), wanted(4, 0)) << "the row put back is shown whole";

    // A translation that outgrows its (not last) column widens it, and so
    // does the same text when an undo brings it back.
    form.languagesModel()->setTicked(0, true);
    selectRows({7});
    text("a translation that is longer than the column it goes in");
    form.RzListView2DblClick();
    // Language 0 is column 1. Since it is not the last column it gets no free space from
    // stretching, so its width must come from the text.
    EXPECT_GE(width(1), wanted(7, 1));
    form.RzListView2->header()->resizeSection(1, 40);
    // Neither the row nor the language is chosen again: this relies on the selection and the tick
    // outliving the previous translation.
    text("short");
    form.RzListView2DblClick();
    // Brings the long text back into the narrowed column. The short text fitted there and would
    // have hidden a missing adjustment.
    form.SpeedButton7->click();
    EXPECT_GE(width(1), wanted(7, 1));

    // A renamed language's caption is shown whole too.
    selectLanguage(1);
    name("A LANGUAGE WITH A LONG NAME");
    form.RzListView1DblClick();
    // Language 1 is column 2. `sectionSizeHint` measures the header caption and not the cells,
    // which are still short here.
    EXPECT_GE(width(2), form.RzListView2->header()->sectionSizeHint(2));
}

TEST_F(ViewsFollowEdits, ANewLastColumnTakesTheStretchAndTheOldLastGetsItsOwnWidthBack)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    open(numberedList(20));
    // The fitter is looked up as a child object of the grid, and a null result stops the test
    // before it is used.
    auto* fitter = form.RzListView2->findChild<ColumnFitter*>();
    ASSERT_NE(fitter, nullptr);
    const int viewport = form.RzListView2->viewport()->width();
    // Column 3 is language "C", the last of four columns. Its content width is taken before the
    // new language arrives, as the measure for the later checks.
    const int own = fitter->contentsWidth(3);
    ASSERT_GT(width(3), own) << "the last column is stretched over the free width";

    name("D");
    form.SpeedButton4Click();
    // No longer last, the column shrinks to its contents, and the new column 4 takes the free
    // space.
    EXPECT_EQ(width(3), own);
    // The columns together fill the viewport exactly, leaving neither a gap nor something to
    // scroll to.
    EXPECT_EQ(sumOfWidths(), viewport);
    EXPECT_GE(width(4), form.RzListView2->header()->sectionSizeHint(4));

    // Language 3 is the new "D" in column 4; once it is deleted, column 3 is last again and has to
    // stretch.
    selectLanguage(3);
    prompter->answers.push_back(MessageAnswer::Yes);
    form.Delete2Click();
    EXPECT_EQ(sumOfWidths(), viewport) << "the column before takes the stretch again";
    // Undo puts "D" back, so the same widths are expected as after it was first added.
    form.SpeedButton7->click();
    EXPECT_EQ(width(3), own);
    EXPECT_EQ(sumOfWidths(), viewport);
}

TEST_F(ViewsFollowEdits, RowsKeepTheirHeightWhenLaidOutAgainWhileScrolledToTheRight)
{
    // Smaller than the fixture's window, so that the long translations do not fit side by side and
    // the grid can scroll sideways.
    form.resize(500, 400);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    kevra::WordListContents list = numberedList(50);
    for (auto& row : list.rows)
        row[1] = row[2] = "a translation long enough to need the horizontal scroll bar";
    open(list);
    QCoreApplication::processEvents(); // the scroll range follows the fitted columns
    QTreeView* grid = form.RzListView2;
    // Measured while the grid is still scrolled to the left, with the first column and its icon in
    // sight.
    const int height = grid->visualRect(form.stringsModel()->index(3, 1)).height();
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    // The right edge of column 0 must lie at or left of the viewport's edge. Otherwise the icon
    // would still count towards the row height and the test would prove nothing.
    ASSERT_LE(grid->header()->sectionViewportPosition(0) + width(0), 0) << "the icon column is out of sight";

    // Row 10 lies below row 3, so index 3 means the same row before and after the deletion. A
    // height taken just from the columns in sight would miss the icon and come out different.
    selectRows({10});
    prompter->answers.push_back(MessageAnswer::Yes);
    form.Delete1Click(); // the rows are laid out again
    EXPECT_EQ(grid->visualRect(form.stringsModel()->index(3, 1)).height(), height);
}

TEST_F(ViewsFollowEdits, DeletingRowsFromAllOverTheListAndTakingThemBackKeepsTheWidths)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    open(numberedList(30));
    watchModels();
    // A width of the user's own, wider than the short texts need, so that fitting the column again
    // would be noticed.
    form.RzListView2->header()->resizeSection(1, 250);
    const int native = width(0);
    // Seven rows, each four apart, leave 23 of the 30. Rows deleted with gaps between them are
    // what `compareDocuments` describes as a rebuild, so the widths have to survive that as well
    // as single notices.
    selectRows({1, 5, 9, 13, 17, 21, 25});
    prompter->answers.push_back(MessageAnswer::Yes);
    form.Delete1Click();
    ASSERT_EQ(form.Document.rowCount(), 23);
    EXPECT_EQ(width(1), 250);
    EXPECT_EQ(width(0), native);
    expectViewsMatchTheDocument("delete");
    form.SpeedButton7->click();
    // Stops here if the rows did not return to their old places, as the widths would then belong
    // to another list.
    ASSERT_EQ(form.Document.toContents(), numberedList(30));
    EXPECT_EQ(width(1), 250);
    EXPECT_EQ(width(0), native);
    expectViewsMatchTheDocument("undo");
}

} // namespace
} // namespace brixo::test
