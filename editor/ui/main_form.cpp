/*
 * Builds the editor's main window and keeps its two lists, menus and status line in step with one
 * word list, the Document member. The languages list and the strings grid each read Document
 * through a model of their own, so new contents are moved into Document and the models are told
 * about it, either by a full reload or by the one change that was made. Every change a model
 * reports, and every change of selection, ends in the status line. Tool buttons open the popup
 * menus or start commands, and some menu items pass through a button or the window's own close.
 * Construction has a fixed order: models first, then the tool bar and lists, then the menus and
 * the layout that refer to them.
 */
#include "editor/ui/main_form.h"

#include "editor/shell/program_start.h"
#include "editor/ui/dialogs/about_form.h"
#include "editor/ui/dialogs/file_dialogs.h"
#include "editor/ui/dialogs/qt_prompter.h"
#include "editor/ui/models/document_change.h"
#include "editor/ui/models/cell_spelling.h"
#include "editor/ui/models/languages_model.h"
#include "editor/ui/models/strings_model.h"
#include "editor/ui/widgets/column_fitter.h"
#include "editor/ui/widgets/file_drop.h"
#include "editor/ui/widgets/find_bar.h"
#include "editor/ui/widgets/image_list.h"
#include "editor/ui/widgets/row_height_delegate.h"
#include "kevra/kevra.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace brixo {

namespace {

// Less the band's margins of 3 above and 3 below, 64 leaves 58 pixels for the tool bar, so a
// button of 55 fits with 3 to spare. Change the two heights together.
constexpr int ToolBarHeight = 64;
constexpr int ButtonHeight = 55;
constexpr int StatusHeight = 19;
// The starting width of the languages list; the strings grid gets the rest of the form's 662
// pixels, which is 453.
constexpr int LanguagesWidth = 209;

} // namespace

// The prompter is made before the body runs, but its callback goes through Kevra1, which the body
// creates. Nothing may ask it for a translated text before that.
TForm1::TForm1(QWidget* parent)
    : QWidget(parent), prompter_(std::make_unique<QtPrompter>([this](const QString& text) { return Translate(text); }))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Brixo Editor"));
    setWindowIcon(glyph(QStringLiteral("books")));
    resize(662, 480);
    HelpFile = DataFilePath(QCoreApplication::applicationDirPath(), QStringLiteral("Brixoeditor.html"));

    Kevra1 = new TKevra(this);
    Kevra1->setObjectName(QStringLiteral("Kevra1"));
    Kevra1->SetFilterSymbols(true);
    Kevra1->SetCaseSensitive(false);
    Kevra1->SetSearchSubStrings(true);

    ImageList1 = new TImageList(this, QStringLiteral("ImageList1"));
    // Both models work on this form's Document, which stays the same object for the form's whole
    // life. They must exist before buildLists, which hands them to the views and connects their
    // signals.
    languages_ = new LanguagesModel(Document, this);
    strings_ = new StringsModel(Document, this);
    languages_->setIcon(ImageList1->icon(0));
    strings_->setIcons(ImageList1->icon(0), ImageList1->icon(1));
    languages_->setHeaderText(QStringLiteral("Languages"));
    strings_->setNativeHeader(QStringLiteral("Native strings"));
    spelling_ = std::make_unique<CellSpelling>(Document);
    // The model gets a bare pointer while the form keeps ownership. The checker is a member and
    // goes before the model, a child of the form, which is one more reason for the destructor to
    // take the models off the views.
    strings_->setSpelling(spelling_.get());
    strings_->setReviewNotes(QStringLiteral("pre-translated — review"), QStringLiteral("needs review"));

    // buildLists has to run before buildMenus, which connects the context menus of both lists, and
    // all four widgets put into the layout below must exist by then.
    buildToolBar();
    buildLists();
    buildMenus();
    buildDialogs();
    buildFindBar();
    buildProgress();
    padHeaders();
    buildShortcuts();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CoolBar1);
    layout->addWidget(FindBar1);
    // The stretch factor of 1 gives the lists all the spare height when the window grows; the bars
    // above and below take none of it.
    layout->addWidget(Splitter1, 1);
    layout->addWidget(StatusBar1);
}

TForm1::~TForm1()
{
    // The views outlive the document they show (members die before the
    // children), so they let go of the models first.
    RzListView1->setModel(nullptr);
    RzListView2->setModel(nullptr);
}

// Takes ownership; the prompter used until now is destroyed here, so no caller may keep a pointer
// to it.
void TForm1::setPrompter(std::unique_ptr<Prompter> prompter)
{
    prompter_ = std::move(prompter);
}

QString TForm1::Translate(const QString& text) const
{
    return Kevra1->Translate(text, 0);
}

// Makes one button of the tool bar and puts it at the right end, so the order of the calls is the
// order on screen. The caption may hold a line break for a second line and an "&" for its
// accelerator.
QToolButton* TForm1::addToolButton(const QString& name, const QString& caption,
                                   const QString& icon, int width)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(caption);
    button->setIcon(glyph(icon));
    button->setIconSize(QSize(24, 24));
    // The small dialog font, so that two lines of caption fit under the glyph.
    QFont font = button->font();
    font.setPixelSize(11);
    button->setFont(font);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFixedSize(width, ButtonHeight);
    // A tool bar has an action for every widget added to it, so an empty list means this is the
    // first button and needs no gap. The style sheet sets the bar's own spacing to 0, which leaves
    // these 8 pixels as the spacing. Five buttons of 64, two of 49 and six gaps make 320 + 98 + 48
    // = 466 pixels, well inside the form's starting width of 662.
    if (!ToolBar1->actions().isEmpty()) {
        auto* gap = new QWidget(ToolBar1);
        gap->setFixedWidth(8);
        ToolBar1->addWidget(gap);
    }
    ToolBar1->addWidget(button);
    return button;
}

void TForm1::buildToolBar()
{
    CoolBar1 = new QWidget(this);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    CoolBar1->setFixedHeight(ToolBarHeight);
    ToolBar1 = new QToolBar(CoolBar1);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { border: 0px; background: transparent; spacing: 0px; }"));
    auto* band = new QVBoxLayout(CoolBar1);
    band->setContentsMargins(4, 3, 4, 3);
    band->addWidget(ToolBar1);

    SpeedButton1 = addToolButton(QStringLiteral("SpeedButton1"), QStringLiteral("&File..."), QStringLiteral("file_menu"), 64);
    SpeedButton4 = addToolButton(QStringLiteral("SpeedButton4"), QStringLiteral("New\n&Language"), QStringLiteral("globe"), 64);
    SpeedButton3 = addToolButton(QStringLiteral("SpeedButton3"), QStringLiteral("New\n&String"), QStringLiteral("note"), 64);
    SpeedButton7 = addToolButton(QStringLiteral("SpeedButton7"), QStringLiteral("&Undo"), QStringLiteral("undo"), 49);
    SpeedButton6 = addToolButton(QStringLiteral("SpeedButton6"), QStringLiteral("&Redo"), QStringLiteral("redo"), 49);
    SpeedButton2 = addToolButton(QStringLiteral("SpeedButton2"), QStringLiteral("&Tools..."), QStringLiteral("tools_menu"), 64);
    SpeedButton5 = addToolButton(QStringLiteral("SpeedButton5"), QStringLiteral("&Help..."), QStringLiteral("help_menu"), 64);
    // Undo and redo start disabled, as nothing has been edited while the form is being built.
    SpeedButton7->setEnabled(false);
    SpeedButton6->setEnabled(false);

    connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm1::SpeedButton5Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm1::SpeedButton4Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm1::SpeedButton3Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &TForm1::SpeedButton7Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TForm1::SpeedButton6Click);
}

void TForm1::buildLists()
{
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(3);
    Splitter1->setChildrenCollapsible(false);

    QFont listFont(QStringLiteral("Arial"));
    listFont.setPixelSize(13);
    // What both lists have in common. Selection mode, model and header behaviour differ and are
    // set for each view below.
    auto setUp = [&](QTreeView* view, const char* name) {
        view->setObjectName(QString::fromLatin1(name));
        view->setFont(listFont);
        view->setRootIsDecorated(false);
        // Lets the view measure one row and use that height for all of them, which keeps long
        // lists quick. It holds only as long as no row is made taller than the others.
        view->setUniformRowHeights(true);
        view->setItemsExpandable(false);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        // The view never opens a cell editor by itself; a double click goes to the handlers
        // connected below.
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setAllColumnsShowFocus(true);
        // A right click then only emits customContextMenuRequested, which buildMenus answers with
        // the list's popup menu.
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        view->setIconSize(QSize(16, 16));
        // The selection looks the same whether or not the list has the focus.
        QPalette pal = view->palette();
        pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
        view->setPalette(pal);
    };

    RzListView1 = new QTreeView(Splitter1);
    setUp(RzListView1, "RzListView1");
    RzListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    RzListView1->setModel(languages_);
    RzListView1->header()->setSectionsClickable(false);

    RzListView2 = new QTreeView(Splitter1);
    setUp(RzListView2, "RzListView2");
    RzListView2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // setModel makes the connection that the next statement cuts, so the two must stay in this
    // order, and setting the model again later would bring the connection back. New contents
    // therefore come in through the model's own reload.
    RzListView2->setModel(strings_);
    // A view lays out every row again when a header's text changes; the
    // grid's rows do not depend on its headers (the header view repaints
    // itself), and on a long list that layout costs far more than a rename.
    QObject::disconnect(strings_, SIGNAL(headerDataChanged(Qt::Orientation,int,int)), RzListView2, nullptr);
    RzListView2->setItemDelegate(new RowHeightDelegate(RzListView2));
    // A click on a header sorts the document itself through sortGridByColumn. The view's own
    // sorting is not switched on, and no sort arrow is shown.
    RzListView2->header()->setSectionsClickable(true);
    RzListView2->header()->setSortIndicatorShown(false);
    RzListView2->header()->setSectionsMovable(false);
    connect(RzListView2->header(), &QHeaderView::sectionClicked, this, &TForm1::sortGridByColumn);
    connect(RzListView1, &QAbstractItemView::doubleClicked, this, &TForm1::RzListView1DblClick);
    connect(RzListView2, &QAbstractItemView::doubleClicked, this, &TForm1::RzListView2DblClick);
    RzListView2->installEventFilter(this);

    // No variable keeps the fitters: each belongs to its view, dies with it, and is found again
    // among the view's direct children by fitterOf.
    new ColumnFitter(RzListView1);
    new ColumnFitter(RzListView2);

    Splitter1->addWidget(RzListView1);
    Splitter1->addWidget(RzListView2);
    // When the window is widened the extra width goes to the strings grid, and the languages list
    // keeps the width it has.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({LanguagesWidth, 662 - LanguagesWidth});

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(StatusHeight + 3);
    StatusBar1->setSizeGripEnabled(true);

    // The status line follows every change of either list.
    for (QAbstractItemModel* model : {static_cast<QAbstractItemModel*>(languages_),
                                      static_cast<QAbstractItemModel*>(strings_)}) {
        connect(model, &QAbstractItemModel::rowsInserted, this, &TForm1::RzListView1Change);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &TForm1::RzListView1Change);
        connect(model, &QAbstractItemModel::modelReset, this, &TForm1::RzListView1Change);
        connect(model, &QAbstractItemModel::dataChanged, this, &TForm1::RzListView1Change);
        connect(model, &QAbstractItemModel::layoutChanged, this, &TForm1::RzListView1Change);
    }
    // A view gets a new selection model with each setModel, so these connections have to follow
    // the setModel calls above and would be lost if a model were set again.
    connect(RzListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TForm1::RzListView1Change);
    connect(RzListView2->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TForm1::RzListView1Change);

    LMDFMDrop1 = new TLMDFMDrop(this, QStringLiteral("LMDFMDrop1"), RzListView1);
    LMDFMDrop2 = new TLMDFMDrop(this, QStringLiteral("LMDFMDrop2"), RzListView2);
    // Files dropped on either list go to the same handler.
    connect(LMDFMDrop1, &TLMDFMDrop::FMDragDrop, this, &TForm1::LMDFMDrop1FMDragDrop);
    connect(LMDFMDrop2, &TLMDFMDrop::FMDragDrop, this, &TForm1::LMDFMDrop1FMDragDrop);
}

// The action belongs to the form and the menu merely lists it, so clearing a menu does not delete
// the item. An empty icon name leaves the item without a picture.
QAction* TForm1::addItem(QMenu* menu, const QString& name, const QString& caption, const QString& icon)
{
    auto* item = new QAction(caption, this);
    item->setObjectName(name);
    if (!icon.isEmpty())
        item->setIcon(glyph(icon));
    menu->addAction(item);
    return item;
}

// As with addItem, the form owns the submenu. The entry that stands for it in the parent menu is
// its menuAction, which is what has to be enabled or disabled.
QMenu* TForm1::addSubmenu(QMenu* menu, const QString& name, const QString& caption, const QString& icon)
{
    auto* sub = new QMenu(caption, this);
    sub->setObjectName(name);
    sub->setIcon(glyph(icon));
    menu->addMenu(sub);
    return sub;
}

void TForm1::buildMenus()
{
    auto makeMenu = [this](const char* name) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    // Bold marks the item as the default one for the eye only; it gives the item no behaviour of
    // its own.
    auto makeDefault = [](QAction* item) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
    };

    PopupMenu1 = makeMenu("PopupMenu1");
    New1 = addItem(PopupMenu1, QStringLiteral("New1"), QStringLiteral("New"));
    makeDefault(New1);
    Rename2 = addItem(PopupMenu1, QStringLiteral("Rename2"), QStringLiteral("Rename"));
    Delete1 = addItem(PopupMenu1, QStringLiteral("Delete1"), QStringLiteral("Delete"));

    PopupMenu2 = makeMenu("PopupMenu2");
    New2 = addItem(PopupMenu2, QStringLiteral("New2"), QStringLiteral("New"), QStringLiteral("blank_page"));
    PopupMenu2->addSeparator();
    Load1 = addItem(PopupMenu2, QStringLiteral("Load1"), QStringLiteral("Open..."), QStringLiteral("open_folder"));
    Save2 = addItem(PopupMenu2, QStringLiteral("Save2"), QStringLiteral("Save"));
    Save2->setEnabled(false);
    Save1 = addItem(PopupMenu2, QStringLiteral("Save1"), QStringLiteral("Save as..."), QStringLiteral("diskette"));
    Merge1 = addItem(PopupMenu2, QStringLiteral("Merge1"), QStringLiteral("Merge..."));
    PopupMenu2->addSeparator();
    Recentfiles1 = addSubmenu(PopupMenu2, QStringLiteral("Recentfiles1"), QStringLiteral("Recent files"), QStringLiteral("folder"));
    // Greys out the whole entry while there are no recent files to list; disabling the items
    // inside would still let the empty submenu open.
    Recentfiles1->menuAction()->setEnabled(false);
    PopupMenu2->addSeparator();
    Settings1 = addSubmenu(PopupMenu2, QStringLiteral("Settings1"), QStringLiteral("Settings"), QStringLiteral("gear"));
    Language1 = addSubmenu(Settings1, QStringLiteral("Language1"), QStringLiteral("Language"), QStringLiteral("globe"));
    // With an exclusive group, ticking one language unticks the one before, so the handlers need
    // not do that.
    LanguageGroup = new QActionGroup(this);
    LanguageGroup->setExclusive(true);
    English1 = addItem(Language1, QStringLiteral("English1"), QStringLiteral("English"));
    English1->setCheckable(true);
    English1->setChecked(true);
    English1->setData(0); // the item's Tag: its language number
    LanguageGroup->addAction(English1);
    makeDefault(English1);
    EncodingMenu = addSubmenu(Settings1, QStringLiteral("EncodingMenu"), QStringLiteral("Text encoding"),
                              QStringLiteral("note"));
    // A QActionGroup is exclusive by default. documentReplaced and setEncoding rely on this: they
    // tick the encoding in use and leave it to the group to untick the other.
    auto* encodings = new QActionGroup(this);
    EncodingUtf8 = addItem(EncodingMenu, QStringLiteral("EncodingUtf8"), QStringLiteral("UTF-8"));
    EncodingWindows1252 = addItem(EncodingMenu, QStringLiteral("EncodingWindows1252"), QStringLiteral("Windows-1252"));
    for (QAction* item : {EncodingUtf8, EncodingWindows1252}) {
        item->setCheckable(true);
        encodings->addAction(item);
    }
    EncodingUtf8->setChecked(true);
    // Connected to triggered and not to toggled: triggered comes when the user picks the item, not
    // from setChecked, so the tick that setEncoding sets does not call it again.
    connect(EncodingUtf8, &QAction::triggered, this, [this] { setEncoding(CellEncoding::Utf8); });
    connect(EncodingWindows1252, &QAction::triggered, this, [this] { setEncoding(CellEncoding::Windows1252); });
    PopupMenu2->addSeparator();
    Exit1 = addItem(PopupMenu2, QStringLiteral("Exit1"), QStringLiteral("Exit"), QStringLiteral("door"));

    PopupMenu3 = makeMenu("PopupMenu3");
    About1 = addItem(PopupMenu3, QStringLiteral("About1"), QStringLiteral("About..."), QStringLiteral("book"));
    Help1 = addItem(PopupMenu3, QStringLiteral("Help1"), QStringLiteral("Help..."), QStringLiteral("book"));

    PopupMenu4 = makeMenu("PopupMenu4");
    MenuItem1 = addItem(PopupMenu4, QStringLiteral("MenuItem1"), QStringLiteral("New"));
    makeDefault(MenuItem1);
    Rename1 = addItem(PopupMenu4, QStringLiteral("Rename1"), QStringLiteral("Rename"));
    Delete2 = addItem(PopupMenu4, QStringLiteral("Delete2"), QStringLiteral("Delete"));
    PopupMenu4->addSeparator();
    SpellingDictionary1 = addItem(PopupMenu4, QStringLiteral("SpellingDictionary1"),
                                  QStringLiteral("Spelling dictionary..."));

    PopupMenu5 = makeMenu("PopupMenu5");
    Importstrings1 = addItem(PopupMenu5, QStringLiteral("Importstrings1"), QStringLiteral("Import strings..."), QStringLiteral("note"));
    PopupMenu5->addSeparator();
    ScanDelphi45projectforstringsDPRfiles1 = addItem(PopupMenu5, QStringLiteral("ScanDelphi45projectforstringsDPRfiles1"),
                                                     QStringLiteral("Scan DPR / PAS for strings..."), QStringLiteral("window_brush"));
    buildToolsItems();
    buildSuggestionItems();

    connect(PopupMenu2, &QMenu::aboutToShow, this, &TForm1::PopupMenu2Popup);
    connect(New2, &QAction::triggered, this, &TForm1::New2Click);
    connect(Load1, &QAction::triggered, this, &TForm1::Load1Click);
    connect(Save2, &QAction::triggered, this, &TForm1::Save2Click);
    connect(Save1, &QAction::triggered, this, &TForm1::Save1Click);
    connect(English1, &QAction::triggered, this, [this] { English1Click(English1); });
    connect(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    connect(About1, &QAction::triggered, this, &TForm1::About1Click);
    connect(Help1, &QAction::triggered, this, &TForm1::Help1Click);
    connect(MenuItem1, &QAction::triggered, this, &TForm1::MenuItem1Click);
    connect(New1, &QAction::triggered, this, &TForm1::New1Click);
    connect(Rename2, &QAction::triggered, this, &TForm1::Rename2Click);
    connect(Delete1, &QAction::triggered, this, &TForm1::Delete1Click);
    // Rename and a double click on the list share one handler. It receives neither the clicked
    // index nor the action, so it has to find its language from the state of the list.
    connect(Rename1, &QAction::triggered, this, &TForm1::RzListView1DblClick);
    connect(Delete2, &QAction::triggered, this, &TForm1::Delete2Click);
    connect(SpellingDictionary1, &QAction::triggered, this, &TForm1::SpellingDictionary1Click);
    connect(Merge1, &QAction::triggered, this, &TForm1::Merge1Click);
    connect(Importstrings1, &QAction::triggered, this, &TForm1::Importstrings1Click);
    connect(ScanDelphi45projectforstringsDPRfiles1, &QAction::triggered, this,
            &TForm1::ScanDelphi45projectforstringsDPRfiles1Click);

    // A scroll area such as QTreeView reports this position in the coordinates of its viewport,
    // not of the whole widget. Mapping it through the view itself would open the menu too high by
    // the height of the header.
    connect(RzListView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        PopupMenu4->popup(RzListView1->viewport()->mapToGlobal(pos));
    });
    connect(RzListView2, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        PopupMenu1->popup(RzListView2->viewport()->mapToGlobal(pos));
    });
}

// Sets up the file dialogs once, to be used again for each command. A filter is made of pairs of
// description and pattern split by "|", and one pattern may name several file types split by ";".
// Only the project scan lets the user pick more than one file.
void TForm1::buildDialogs()
{
    const QString wordLists = QStringLiteral("Language files (*.lng)|*.lng|All files (*.*)|*.*");
    OpenDialog1 = new TOpenDialog(this, QStringLiteral("OpenDialog1"));
    OpenDialog1->Filter = wordLists;
    OpenDialog1->DefaultExt = QStringLiteral("lng");
    SaveDialog1 = new TSaveDialog(this, QStringLiteral("SaveDialog1"));
    SaveDialog1->Filter = wordLists;
    SaveDialog1->DefaultExt = QStringLiteral("lng");
    OpenDialog2 = new TOpenDialog(this, QStringLiteral("OpenDialog2"));
    OpenDialog2->Title = QStringLiteral("Import word strings");
    OpenDialog2->Filter = QStringLiteral("All files (*.*)|*.*");
    OpenDialog3 = new TOpenDialog(this, QStringLiteral("OpenDialog3"));
    OpenDialog3->Filter = QStringLiteral("Delphi Project Files (*.DPR;*.PAS)|*.DPR; *.PAS|All files (*.*)|*.*");
    OpenDialog3->DefaultExt = QStringLiteral("DPR");
    OpenDialog3->AllowMultiSelect = true;
}

// ---------------------------------------------------------------- the lists

void TForm1::UpdateList()
{
    // The document keeps one column per language and one translation per
    // language in every row, so the grid only needs its headers brought up
    // to date (a longer caption widens its column) and its last column
    // stretched again.
    for (int c = 0; c < strings_->columnCount(); ++c)
        strings_->headerChanged(c);
    // Comes after the headers, since a longer caption may have changed how much width is left for
    // the last column.
    if (ColumnFitter* fitter = fitterOf(RzListView2))
        fitter->stretchLast();
}

// To be called once Document already holds the new contents; it brings everything that depends on
// them up to date. With newEncoding false the encoding in use is kept, whatever the new texts look
// like.
void TForm1::documentReplaced(bool newEncoding)
{
    // The encoding is settled before the models reload, so that the lists are read anew, and the
    // columns fitted, with the texts already decoded the right way.
    if (newEncoding) {
        Encoding = detectEncoding(Document);
        languages_->setEncoding(Encoding);
        strings_->setEncoding(Encoding);
        (Encoding == CellEncoding::Utf8 ? EncodingUtf8 : EncodingWindows1252)->setChecked(true);
    }
    // The index belongs to the rows that were there.
    Suggestions.clear();
    languages_->reload();
    strings_->reload();
    fitColumns();
}

// Puts another state of the word list in place of the current one and reports as little as
// possible to the views. A difference that compareDocuments can describe as one insertion, one
// removal or a set of changed rows goes through the matching model call; anything else is a
// rebuild. Each path moves restored into Document exactly once.
void TForm1::documentRestored(WordList restored)
{
    // Has to run while Document still holds the old state, because the positions in change come
    // from comparing the two.
    DocumentChange change = compareDocuments(Document, restored);
    if (change.rebuilt()) {
        // Worked out before the move below, after which restored no longer holds the list to
        // compare with.
        const bool sameLanguages = restored.languageCount() == Document.languageCount();
        fitterOf(RzListView2)->rebuildInPlace([&] {
            Document = std::move(restored);
            languages_->reload();
            strings_->reload();
        });
        if (!sameLanguages)
            fitColumns();
        return;
    }
    // The models hear of each change between their before and after; the
    // restored list comes in at the one moment where both agree with it.
    auto takeOver = [&] { Document = std::move(restored); };
    using L = DocumentChange::Languages;
    if (change.languages == L::Inserted) {
        // Column 0 of the grid holds the native strings, so language i stands in column i + 1:
        // language 2 is column 3. The calls are nested so that both models have announced the
        // change before takeOver swaps the document, and both finish only afterwards.
        languages_->insertLanguage(change.language, [&] { strings_->insertColumn(change.language + 1, takeOver); });
    } else if (change.languages == L::Removed) {
        languages_->removeLanguage(change.language, [&] { strings_->removeColumn(change.language + 1, takeOver); });
    } else if (change.rowsInserted > 0) {
        strings_->insertRows(change.rowsAt, change.rowsInserted, takeOver);
    } else if (change.rowsRemoved > 0) {
        strings_->removeRowRange(change.rowsAt, change.rowsRemoved, takeOver);
    } else if (!change.changedRows.empty() && strings_->isFiltered()) {
        // The rows may come back in another order (an undo across a sort):
        // the filter follows them rather than the places they had.
        strings_->replaceRows(takeOver, [this](const std::vector<int>& rows) { return filteredAmong(rows); });
        // The filtered grid has just been given its rows anew, so the single ranges must not be
        // reported a second time by the loop further down.
        change.changedRows.clear();
    } else {
        // Reached when only names or texts differ, or nothing at all. No row or column moves, so
        // the document can be swapped directly and the changed places reported afterwards.
        takeOver();
    }
    // A language's name shows twice, as a row in the languages list and as the header of its grid
    // column, and both have to be refreshed.
    for (int i : change.renamed) {
        languages_->languageChanged(i);
        strings_->headerChanged(i + 1);
    }
    for (const auto& [first, last] : change.changedRows)
        strings_->rowsChanged(first, last);
    // As after a rebuild: every language unticked, nothing selected.
    languages_->clearTicks();
    // The models were changed piece by piece, and a view keeps its selection through that, so it
    // has to be cleared by hand.
    RzListView1->selectionModel()->clearSelection();
    RzListView2->selectionModel()->clearSelection();
}

// An empty name matches a child of any name, so the type alone decides. The result is null for a
// view that has no fitter.
ColumnFitter* TForm1::fitterOf(QTreeView* view) const
{
    return view->findChild<ColumnFitter*>(QString(), Qt::FindDirectChildrenOnly);
}

void TForm1::fitColumns()
{
    for (QTreeView* view : {RzListView1, RzListView2})
        if (ColumnFitter* fitter = fitterOf(view))
            fitter->fit();
}

// Switches how the texts are decoded for display and leaves the document's contents alone. The
// menu tick is set even when the encoding stays the same, so the menu agrees with the encoding in
// use however this was called.
void TForm1::setEncoding(CellEncoding encoding)
{
    (encoding == CellEncoding::Utf8 ? EncodingUtf8 : EncodingWindows1252)->setChecked(true);
    // Picking the encoding already in use ends here, which spares both lists a refresh and the
    // columns a new fit.
    if (encoding == Encoding)
        return;
    Encoding = encoding;
    languages_->setEncoding(encoding);
    strings_->setEncoding(encoding);
    // Only the texts' look changes: ticks and selection stay.
    languages_->textsChanged();
    strings_->textsChanged();
    fitColumns();
}

// Counts the whole document and not the rows a filter leaves: with 3 of 500 strings in sight it
// still says 500. The labels are translated at the moment of the call, so after a switch of
// language the line keeps its old wording until this runs again.
void TForm1::RzListView1Change()
{
    StatusBar1->showMessage(Translate(QStringLiteral("Languages: "))
                            + QString::number(Document.languageCount())
                            + Translate(QStringLiteral("   Strings: "))
                            + QString::number(Document.rowCount()));
}

// Sorts the document's rows by one column and then finds the selected and the current row again at
// their new places. Positions are translated with documentRow, since under a filter a grid row is
// not the document row of the same number.
void TForm1::sortGridByColumn(int column)
{
    // The selected rows stay selected: remember them by identity (rows are
    // shared objects and keep their address through the sort).
    QItemSelectionModel* selection = RzListView2->selectionModel();
    std::vector<const Row*> selected;
    for (const QModelIndex& index : selection->selectedRows())
        selected.push_back(&Document.row(strings_->documentRow(index.row())));
    // Kept apart from the selection, because the row with the focus need not be a selected one,
    // for instance after Ctrl+click has deselected it.
    const Row* current = selection->currentIndex().isValid()
                             ? &Document.row(strings_->documentRow(selection->currentIndex().row())) : nullptr;
    const int currentColumn = selection->currentIndex().column();

    // The sort runs inside the model's call so that the model can announce the new order around
    // it. Row numbers taken before this line no longer hold; the addresses gathered above still
    // do.
    strings_->reorderRows([&] { Document.sortByColumn(column); });

    if (selected.empty() && !current)
        return;
    // Ordered by address, which means nothing to the user but is what binary_search below needs.
    // With 100 rows selected, each grid row then costs about 7 comparisons instead of up to 100.
    std::sort(selected.begin(), selected.end());
    QItemSelection restored;
    QModelIndex newCurrent;
    const int last = strings_->columnCount() - 1;
    // One pass over the shown rows: a selected row that the sort moved from place 0 to place 2 is
    // recognised by its address when j is 2, and that place is selected from the first column to
    // the last.
    for (int j = 0; j < strings_->rowCount(); ++j) {
        const Row* row = &Document.row(strings_->documentRow(j));
        if (row == current)
            newCurrent = strings_->index(j, std::max(0, currentColumn));
        if (std::binary_search(selected.begin(), selected.end(), row))
            restored.select(strings_->index(j, 0), strings_->index(j, last));
    }
    // clearSelection drops the selection but not the current index. NoUpdate then moves the focus
    // without selecting anything, so the last call alone decides which rows end up selected.
    selection->clearSelection();
    if (newCurrent.isValid())
        selection->setCurrentIndex(newCurrent, QItemSelectionModel::NoUpdate);
    selection->select(restored, QItemSelectionModel::Select);
}

// ---------------------------------------------------------------- routing

void TForm1::dropMenuUnder(QToolButton* button, QMenu* menu)
{
    // Top-left corner of the menu at the button's bottom-left corner.
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void TForm1::SpeedButton1Click()
{
    dropMenuUnder(SpeedButton1, PopupMenu2);
}

void TForm1::SpeedButton2Click()
{
    dropMenuUnder(SpeedButton2, PopupMenu5);
}

void TForm1::SpeedButton5Click()
{
    dropMenuUnder(SpeedButton5, PopupMenu3);
}

void TForm1::MenuItem1Click()
{
    // Goes through the button instead of calling its handler, so the menu item follows the
    // button's state: click() does nothing while the button is disabled.
    SpeedButton4->click();
}

void TForm1::New1Click()
{
    SpeedButton2->click();
}

// Closing goes through closeEvent, so this item asks the same question as the window's own close
// button.
void TForm1::Exit1Click()
{
    close();
}

// FormCloseQuery may refuse, and the window then stays open with nothing done. FormClose runs only
// once the closing is certain, so work that must not happen on a refused close belongs there.
void TForm1::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

} // namespace brixo
