// The main window: its components, routing, the two lists, help and about.

#include "form_fixture.h"

#include "editor/ui/dialogs/about_form.h"
#include "editor/ui/dialogs/file_dialogs.h"
#include "editor/ui/models/languages_model.h"
#include "editor/ui/models/strings_model.h"
#include "editor/ui/widgets/flat_button.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

namespace brixo::test {
namespace {

// Adds nothing to FormTest. It only gives these tests their suite name, and googletest builds a
// new fixture object for each one, so no document, selection or queued answer carries over between
// them.
class Window : public FormTest {};

TEST_F(Window, EveryNamedComponentIsAChildOfTheForm)
{
    const char* names[] = {
        "CoolBar1", "ToolBar1", "SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4",
        "SpeedButton5", "SpeedButton6", "SpeedButton7", "RzListView1", "RzListView2", "Splitter1",
        "StatusBar1", "ImageList1", "Kevra1", "LMDFMDrop1", "LMDFMDrop2",
        "PopupMenu1", "New1", "Rename2", "Delete1",
        "PopupMenu2", "New2", "Load1", "Save2", "Save1", "Merge1", "Recentfiles1", "Settings1",
        "Language1", "English1", "Exit1",
        "PopupMenu3", "About1", "Help1",
        "PopupMenu4", "MenuItem1", "Rename1", "Delete2",
        "PopupMenu5", "Importstrings1", "ScanDelphi45projectforstringsDPRfiles1",
        "OpenDialog1", "OpenDialog2", "OpenDialog3", "SaveDialog1"};
    for (const char* name : names) {
        // The assertion below leaves the whole test at the first missing name, so the trace is
        // what tells which of the names it was.
        SCOPED_TRACE(name);
        QObject* c = form.findChild<QObject*>(QString::fromLatin1(name));
        ASSERT_NE(c, nullptr);
        // Owned by the form, as a form owns what is designed on it.
        QObject* p = c;
        // Climbs until it meets the form or runs out of parents. A component nested several levels
        // deep still passes, while one that is not under the form ends with a null p and fails the
        // comparison.
        while (p && p != &form)
            p = p->parent();
        EXPECT_EQ(p, &form);
    }
    // Menus and their items belong to the form itself, not to the menus.
    EXPECT_EQ(form.New2->parent(), &form);
    EXPECT_EQ(form.PopupMenu2->parent(), &form);
}

TEST_F(Window, ToolBarButtonsAndMenusCarryTheirCaptions)
{
    // The rows stand in the order the buttons have on screen, because the loop also checks that
    // each x is greater than the one before. A button that moves on the tool bar has to move here
    // too.
    struct { QToolButton* button; const char* caption; int width; bool enabled; } buttons[] = {
        {form.SpeedButton1, "&File...", 64, true},   {form.SpeedButton4, "New\n&Language", 64, true},
        {form.SpeedButton3, "New\n&String", 64, true}, {form.SpeedButton7, "&Undo", 49, false},
        {form.SpeedButton6, "&Redo", 49, false},     {form.SpeedButton2, "&Tools...", 64, true},
        {form.SpeedButton5, "&Help...", 64, true}};
    // Starts below zero so that a first button placed at x 0 still passes.
    int lastX = -1;
    // Layouts may not place their widgets before the window is shown, so sizes and positions are
    // read only after this.
    form.show();
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.caption);
        EXPECT_EQ(b.button->text(), b.caption);
        EXPECT_EQ(b.button->size(), QSize(b.width, 55));
        EXPECT_EQ(b.button->isEnabled(), b.enabled);
        EXPECT_EQ(b.button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_GT(b.button->x(), lastX) << "left to right in the table's order";
        lastX = b.button->x();
    }
    EXPECT_EQ(form.windowTitle(), "Brixo Editor");
    EXPECT_EQ(form.Load1->text(), "Open...");
    EXPECT_EQ(form.Recentfiles1->title(), "Recent files");
    EXPECT_TRUE(form.English1->isChecked());
    EXPECT_EQ(form.OpenDialog1->Filter, "Language files (*.lng)|*.lng|All files (*.*)|*.*");
    EXPECT_EQ(form.OpenDialog1->DefaultExt, "lng");
    EXPECT_EQ(form.SaveDialog1->DefaultExt, "lng");
    EXPECT_EQ(form.OpenDialog2->Title, "Import word strings");
    EXPECT_EQ(form.OpenDialog3->DefaultExt, "DPR");
    EXPECT_TRUE(form.OpenDialog3->AllowMultiSelect);
}

TEST_F(Window, EachDropDownMenuOpensAtItsButtonsBottomLeft)
{
    // The window is moved off the screen's corner and must be exposed before global positions are
    // compared, since mapToGlobal depends on where the window really is.
    form.move(50, 40);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    struct { QToolButton* button; QMenu* menu; } drops[] = {
        {form.SpeedButton1, form.PopupMenu2}, {form.SpeedButton2, form.PopupMenu5},
        {form.SpeedButton5, form.PopupMenu3}};
    for (const auto& d : drops) {
        SCOPED_TRACE(d.button->objectName().toStdString());
        // click() runs the button's handler before it returns. The menu therefore has to open
        // without blocking: a menu run with exec() would hold the test here, and the visibility
        // check would never be reached.
        d.button->click();
        ASSERT_TRUE(d.menu->isVisible());
        EXPECT_EQ(d.menu->pos(), d.button->mapToGlobal(QPoint(0, d.button->height())));
        // An open popup takes the mouse and keyboard input, so each menu is closed before the next
        // button is pressed.
        d.menu->close();
    }
}

TEST_F(Window, NewInTheGridsMenuDropsTheToolsMenuUnderTheToolsButton)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.New1->trigger();
    ASSERT_TRUE(form.PopupMenu5->isVisible());
    EXPECT_EQ(form.PopupMenu5->pos(), form.SpeedButton2->mapToGlobal(QPoint(0, form.SpeedButton2->height())));
    form.PopupMenu5->close();
}

TEST_F(Window, NewInTheLanguagesMenuPressesTheNewLanguageButton)
{
    QSignalSpy pressed(form.SpeedButton4, &QToolButton::clicked);
    // Queued ahead of the trigger because the name dialog runs and ends inside it. Rejecting the
    // dialog is enough here, as only the route from menu item to button to dialog is checked.
    prompter->dialogActions.push_back([](QDialog& d) { d.reject(); });
    form.MenuItem1->trigger();
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(prompter->dialogsRun, std::vector<QString>{"LNameForm"});
}

TEST_F(Window, StatusLineCountsLanguagesAndStrings)
{
    EXPECT_TRUE(status().isEmpty()) << "empty until the first change";
    form.LoadFile(writeList("a.lng", smallList()));
    EXPECT_EQ(status(), "Languages: 2   Strings: 3");
    // This goes straight to the document, past the form's own commands, so the model has to be
    // told separately. The list held three strings, which gives the new row index 3.
    form.Document.appendRow("one more");
    form.stringsModel()->rowsAppended(3, 3);
    EXPECT_EQ(status(), "Languages: 2   Strings: 4");
}

TEST_F(Window, LanguagesAreCheckableAndTicksAreViewStateOnly)
{
    form.LoadFile(writeList("a.lng", smallList()));
    LanguagesModel* model = form.languagesModel();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_TRUE(model->flags(model->index(1)) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(model->data(model->index(1), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // Ticks go in through setData with the check state role, the way a view sets them when the
    // user clicks a check box. The checks that follow show that the neighbouring row stays
    // unticked and the document stays unmodified.
    EXPECT_TRUE(model->setData(model->index(1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(model->isTicked(1));
    EXPECT_FALSE(model->isTicked(0));
    EXPECT_FALSE(form.Modified);
    // A document rebuilt from a snapshot comes back unticked.
    form.Document.restoreState(form.Document.saveState());
    // restoreState changes only the document, so the form is told by hand that its content was
    // replaced.
    form.documentReplaced();
    EXPECT_FALSE(model->isTicked(1));
    EXPECT_EQ(model->data(model->index(0), Qt::DisplayRole).toString(), "Deutsch");
}

TEST_F(Window, SelectionIsSingleForLanguagesAndMultipleForStrings)
{
    EXPECT_EQ(form.RzListView1->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(form.RzListView2->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(form.RzListView2->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(form.RzListView2->editTriggers(), QAbstractItemView::NoEditTriggers);
}

// Copies one grid column out of the document, top to bottom. Column 0 is the native string and
// column c is translation c - 1, so column 1 reads translation 0.
std::vector<std::string> column(const WordList& words, int c)
{
    std::vector<std::string> out;
    for (int j = 0; j < words.rowCount(); ++j)
        out.emplace_back(c == 0 ? words.native(j) : words.translation(j, c - 1));
    return out;
}

TEST_F(Window, ClickingAHeaderSortsTheDocumentWithoutMarkingIt)
{
    // The rows mix letter case and leave a cell empty in both columns, so one list shows that case
    // is ignored and that empty cells sort last.
    form.LoadFile(writeList("a.lng", kevra::WordListContents{
        {"Deutsch"}, {{"beta", "B"}, {"Alpha", ""}, {"alpha", "a"}, {"", "c"}, {"Gamma", ""}}}));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QHeaderView* header = form.RzListView2->header();

    auto clickHeader = [&](int c) {
        // Aims at the middle of the section, since a press near its edge would grab the resize
        // handle instead of sorting. The viewport position also allows for horizontal scrolling.
        const int x = header->sectionViewportPosition(c) + header->sectionSize(c) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    clickHeader(0);
    EXPECT_EQ(column(form.Document, 0), (std::vector<std::string>{"Alpha", "alpha", "beta", "Gamma", ""}));
    clickHeader(1);
    // The values travel with their rows: "a" belongs to "alpha", "B" to "beta" and "c" to the row
    // with no native string. That is why row 0 must read "alpha" in the last check of this test.
    EXPECT_EQ(column(form.Document, 1), (std::vector<std::string>{"a", "B", "c", "", ""}));
    EXPECT_FALSE(form.Modified);
    EXPECT_FALSE(form.UndoStates.canUndo());
    // The menu's popup handler is run by hand so that the state of Save2 is current when it is
    // read.
    form.PopupMenu2Popup();
    EXPECT_FALSE(form.Save2->isEnabled());
    // The grid shows the new order.
    auto* model = form.stringsModel();
    EXPECT_EQ(model->data(model->index(0, 0), Qt::DisplayRole).toString(), "alpha");
}

TEST_F(Window, SortingKeepsTheSelectedRowsSelected)
{
    form.LoadFile(writeList("a.lng", kevra::WordListContents{{}, {{"c"}, {"a"}, {"b"}}}));
    auto* model = form.stringsModel();
    auto* selection = form.RzListView2->selectionModel();
    // Selects the whole of row 0. After the sort the rows read a, b, c, so the selection must have
    // followed "c" to row 2. Had it stayed with the position, it would now mark "a".
    selection->select(model->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows); // "c"
    form.sortGridByColumn(0);
    const QModelIndexList rows = selection->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].row(), 2);
    EXPECT_EQ(form.Document.native(2), "c");
}

TEST_F(Window, TheLastColumnFillsTheFreeWidthOnceThereAreTwo)
{
    form.resize(900, 500);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTreeView* grid = form.RzListView2;
    QHeaderView* header = grid->header();

    form.LoadFile(writeList("a.lng", kevra::WordListContents{{}, {{"short"}}}));
    // With no languages there is just the native column, which keeps the width of its contents and
    // leaves the rest of the viewport free.
    const int alone = header->sectionSize(0);
    EXPECT_LT(alone, grid->viewport()->width()) << "one column is sized to its contents";

    form.LoadFile(writeList("b.lng", smallList()));
    const int width = grid->viewport()->width();
    // Two languages make three columns, and their widths must add up to the viewport exactly, with
    // neither a gap nor a scrolled remainder.
    EXPECT_EQ(header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2), width);
    form.resize(1000, 500);
    // Lets pending layout and resize events reach the grid before its sections are measured again.
    QCoreApplication::processEvents();
    EXPECT_EQ(header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2),
              grid->viewport()->width());
}

TEST_F(Window, ColumnsFollowTheirContents)
{
    form.show();
    form.LoadFile(writeList("a.lng", kevra::WordListContents{{"L"}, {{"x", "y"}}}));
    // Both lists have the same header and translation, so only the longer native string can
    // account for a wider first column.
    const int narrow = form.RzListView2->header()->sectionSize(0);
    form.LoadFile(writeList("b.lng", kevra::WordListContents{
        {"L"}, {{"a native string that is a good deal longer than the header", "y"}}}));
    EXPECT_GT(form.RzListView2->header()->sectionSize(0), narrow);
}

TEST_F(Window, ALineBreakShowsAsAMarkInTheGrid)
{
    form.LoadFile(writeList("a.lng", kevra::WordListContents{{}, {{"two\r\nlines"}}}));
    auto* model = form.stringsModel();
    // The CR LF pair becomes a single mark for display, while the edit role still returns both
    // characters, so an editor fed from it does not lose the line break.
    EXPECT_EQ(model->data(model->index(0, 0), Qt::DisplayRole).toString(), QString::fromUtf8("two↵lines"));
    EXPECT_EQ(model->data(model->index(0, 0), Qt::EditRole).toString(), "two\r\nlines");
}

TEST_F(Window, AWindows1252ListIsShownAndSavedByteForByte)
{
    // The first literal is split because a hex escape takes in every hex digit after it: written
    // in one piece, the "a" of "ais" would join \xE7. A lone \xE9 is not valid UTF-8, which makes
    // this list Windows-1252.
    const kevra::WordListContents legacy{{"Fran\xE7" "ais"}, {{"caf\xE9", "\x80\x81"}}};
    const QString a = writeList("a.lng", legacy);
    form.LoadFile(a);
    EXPECT_EQ(form.Encoding, CellEncoding::Windows1252);
    auto* model = form.stringsModel();
    EXPECT_EQ(model->data(model->index(0, 0), Qt::DisplayRole).toString(), QString::fromUtf8("café"));
    // Byte 0x80 is the euro sign in Windows-1252. Byte 0x81 has no character there and is shown as
    // U+0081, so it can still be told apart and saved back.
    EXPECT_EQ(model->data(model->index(0, 1), Qt::DisplayRole).toString(), QString::fromUtf8("€\u0081"));
    const QString b = path("b.lng");
    ASSERT_TRUE(form.SaveFile(b));
    EXPECT_EQ(kevra::readWordListStrict(b.toStdString()), legacy);
}

TEST_F(Window, TheUserCanShowTheBytesInTheOtherEncodingWithoutChangingThem)
{
    // Valid UTF-8 that was meant as Windows-1252: "Ã©" is two bytes of 1252.
    const kevra::WordListContents list{{"L"}, {{"caf\xC3\xA9", "x"}}};
    const QString a = writeList("a.lng", list);
    form.LoadFile(a);
    // Ticked before the encoding changes, because a switch that rebuilt the languages as a new
    // document does would lose the tick.
    form.languagesModel()->setTicked(0, true);
    auto* model = form.stringsModel();
    EXPECT_TRUE(form.EncodingUtf8->isChecked());
    EXPECT_EQ(model->data(model->index(0, 0), Qt::DisplayRole).toString(), QString::fromUtf8("café"));

    form.EncodingWindows1252->trigger();
    EXPECT_EQ(form.Encoding, CellEncoding::Windows1252);
    EXPECT_EQ(model->data(model->index(0, 0), Qt::DisplayRole).toString(), QString::fromUtf8("cafÃ©"));
    EXPECT_TRUE(form.languagesModel()->isTicked(0)) << "only the look changed";
    EXPECT_FALSE(form.Modified);
    ASSERT_TRUE(form.SaveFile(a));
    // The list is saved while shown as Windows-1252. Reading the same bytes back proves that the
    // text was not converted from one encoding to the other on the way.
    EXPECT_EQ(kevra::readWordListStrict(a.toStdString()), list);

    form.LoadFile(writeList("b.lng", {{}, {{"caf\xE9"}}}));
    EXPECT_TRUE(form.EncodingWindows1252->isChecked()) << "each loaded list is looked at afresh";
    // The same file was last shown as Windows-1252 by the user's choice. It opens as UTF-8 again,
    // so that choice is not kept for a file.
    form.LoadFile(a);
    EXPECT_TRUE(form.EncodingUtf8->isChecked());
}

// ---------------------------------------------------------------- help and about

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this slot by the name "open" given to setUrlHandler, so renaming it
    // means changing those strings too. The lookup needs Q_OBJECT, and hence the moc include at
    // the end.
    void open(const QUrl& url) { urls << url; }
};

TEST_F(Window, HelpOpensTheUserGuide)
{
    UrlCatcher catcher;
    // Takes over file URLs for the whole process, so the test opens no real browser and can see
    // the address.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    form.HelpFile = QString::fromStdString(dir.write("Brixoeditor.html", "<html></html>"));
    form.Help1->trigger();
    // Removed before the assertions, as a failing ASSERT leaves the test at once.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(form.HelpFile));
    EXPECT_TRUE(prompter->messages.empty());
}

TEST_F(Window, AMissingHelpFileIsReported)
{
    // The path lies in the test's directory but nothing is written there, so the file does not
    // exist.
    form.HelpFile = path("Brixoeditor.html");
    prompter->answers = {MessageAnswer::Ok};
    form.Help1Click();
    ASSERT_EQ(prompter->messages.size(), 1u);
    EXPECT_EQ(prompter->messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(prompter->messages[0].text.endsWith(form.HelpFile));
}

TEST_F(Window, TheShippedUserGuideSitsBesideTheProgramsBuild)
{
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(BRIXO_BINARY_DIR "/Brixoeditor.html")));
}

TEST_F(Window, AboutShowsTheSameBoxEachTimeAndOkClosesIt)
{
    TAboutForm about;
    form.AboutForm = &about;
    // The second round shows that a box closed once can be opened again, and that the form reuses
    // the instance it was given.
    for (int i = 0; i < 2; ++i) {
        // Runs while the dialog is open inside the trigger below, so the click on OK is what lets
        // the trigger return.
        prompter->dialogActions.push_back([&](QDialog& d) {
            EXPECT_EQ(&d, &about);
            about.SpeedButton1->click();
        });
        form.About1->trigger();
        EXPECT_EQ(about.result(), QDialog::Accepted);
        EXPECT_FALSE(about.isVisible());
    }
    EXPECT_EQ(prompter->dialogsRun, (std::vector<QString>{"AboutForm", "AboutForm"}));
}

TEST_F(Window, TheAboutBoxLinkOpensTheWebAddress)
{
    TAboutForm about;
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    QTest::mouseClick(about.Label2, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0], QUrl(about.WebAddress));
    EXPECT_EQ(about.Label2->text(), about.WebAddress);
    EXPECT_EQ(about.Label2->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(Window, TheAboutBoxHasItsFixedLayout)
{
    TAboutForm about;
    EXPECT_EQ(about.windowTitle(), "About Brixo Editor");
    EXPECT_EQ(about.size(), QSize(401, 226));
    // Equal minimum and maximum sizes keep the user from resizing the box.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    EXPECT_EQ(about.LMDPanelFill1->geometry(), QRect(0, 0, 401, 33));
    EXPECT_EQ(about.LMDPanelFill1->Caption, "Brixo EDITOR Version 1.0");
    EXPECT_EQ(about.SpeedButton1->geometry(), QRect(288, 192, 105, 25));
    EXPECT_EQ(about.Image1->geometry(), QRect(8, 184, 32, 32));
    EXPECT_FALSE(about.Image1->pixmap().isNull());
    // The gradient runs from the highlight colour at the top to the face colour at the bottom.
    const QImage shot = about.grab().toImage();
    const QColor top = about.palette().color(QPalette::Light);
    const QColor bottom = about.palette().color(QPalette::Button);
    ASSERT_NE(top.rgb(), bottom.rgb());
    // Row 225 is the last of the 226 and lies below the button, whose rows end at 216, so the
    // plain background shows there.
    EXPECT_EQ(shot.pixelColor(390, 225).rgb(), bottom.rgb());
    // Sums the differences of the three channels. A pixel 15 darker than the top colour in each of
    // them is at distance 45.
    auto distanceToTop = [&](int y) {
        const QColor c = shot.pixelColor(390, y);
        return std::abs(c.red() - top.red()) + std::abs(c.green() - top.green()) + std::abs(c.blue() - top.blue());
    };
    // The panel covers rows 0 to 32, so the comparison starts with rows 34 and 35, clear of it.
    // Neighbouring rows may share a colour, hence "at least". A flat fill would pass this loop
    // too, and the last check rules that out.
    for (int y = 35; y < 226; ++y)
        ASSERT_GE(distanceToTop(y), distanceToTop(y - 1)) << "at y " << y;
    EXPECT_LT(distanceToTop(34), distanceToTop(225));
}

} // namespace
} // namespace brixo::test

#include "test_window.moc"
