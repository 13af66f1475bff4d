#pragma once

// The main window: tool bar, the languages list, the strings grid, the status
// line, the menus and the file dialogs. It owns the open word list.

#include "editor/document/settings_type.h"
#include "editor/document/suggestion_index.h"
#include "editor/document/text_lines.h"
#include "editor/document/undo_ring.h"
#include "editor/document/word_list.h"
#include "editor/ui/dialogs/prompter.h"
#include "editor/ui/filter/row_filter.h"
#include "editor/ui/models/cell_codec.h"
#include "editor/ui/widgets/language_progress.h"

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class TKevra;
namespace kevra {
class IoError;
}
class QActionGroup;
class QDialog;
class QMenu;
class QSplitter;
class QStatusBar;
class QToolBar;
class QToolButton;
class QTreeView;

namespace brixo {

class CellSpelling;
class ColumnFitter;
class FindBar;
class LanguagesModel;
class StringsModel;
class TAboutForm;
class TTextForm;
class TImageList;
class TLMDFMDrop;
class TOpenDialog;
class TSaveDialog;
class TTextForm;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // --- components, each a child carrying its name ---
    QWidget* CoolBar1;
    QToolBar* ToolBar1;
    QToolButton* SpeedButton1; // File...
    QToolButton* SpeedButton4; // New Language
    QToolButton* SpeedButton3; // New String
    QToolButton* SpeedButton7; // Undo
    QToolButton* SpeedButton6; // Redo
    QToolButton* SpeedButton2; // Tools...
    QToolButton* SpeedButton5; // Help...
    QSplitter* Splitter1;
    QTreeView* RzListView1; // languages
    QTreeView* RzListView2; // strings grid
    QStatusBar* StatusBar1;
    TImageList* ImageList1;
    TLMDFMDrop* LMDFMDrop1;
    TLMDFMDrop* LMDFMDrop2;
    TKevra* Kevra1; // translates the window's own texts

    QMenu* PopupMenu1; // strings grid
    QAction* New1;
    QAction* Rename2;
    QAction* Delete1;
    QMenu* PopupMenu2; // File
    QAction* New2;
    QAction* Load1;
    QAction* Save2;
    QAction* Save1;
    QAction* Merge1;
    QMenu* Recentfiles1;
    QMenu* Settings1;
    QMenu* Language1;
    QAction* English1;
    QActionGroup* LanguageGroup; // the radio group of the Language menu
    QMenu* EncodingMenu;   // how the list's bytes are shown: UTF-8 or Windows-1252
    QAction* EncodingUtf8;
    QAction* EncodingWindows1252;
    QAction* Exit1;
    QMenu* PopupMenu3; // Help
    QAction* About1;
    QAction* Help1;
    QMenu* PopupMenu4; // languages list
    QAction* MenuItem1;
    QAction* Rename1;
    QAction* Delete2;
    QAction* SpellingDictionary1; // the language's spelling dictionary
    QMenu* PopupMenu5; // Tools
    QAction* Importstrings1;
    QAction* ScanDelphi45projectforstringsDPRfiles1;
    QAction* LfEndsLines1;       // checked: a lone LF ends a line in imports and scans
    QAction* Pseudotranslation1;
    QAction* Pretranslate1;          // fills empty cells from similar rows
    QAction* ConfirmPretranslation1; // the selected rows' filled cells are reviewed
    QAction* MarkForReview1;         // the selected rows' ticked languages' cells need a look
    QAction* Confirm1;               // ... and are reviewed

    TOpenDialog* OpenDialog1; // word lists
    TOpenDialog* OpenDialog2; // import strings
    TOpenDialog* OpenDialog3; // scan sources
    TSaveDialog* SaveDialog1; // word lists

    TAboutForm* AboutForm = nullptr; // set by start-up; shown by About...

    FindBar* FindBar1; // find and filter (Ctrl+F)
    QAction* FindItem; // in the Tools menu

    // --- document state ---
    WordList Document;
    UndoRing UndoStates;
    bool Modified = false;
    QString CurrentFileName;
    SettingsType Settings;
    // The stored settings could not be read at start: closing asks before it
    // replaces them, as they may hold what the user meant to keep.
    bool SettingsUnread = false;
    CellEncoding Encoding = CellEncoding::Utf8;
    QString HelpFile; // the user guide, "Brixoeditor.html" beside the program

    LanguagesModel* languagesModel() const { return languages_; }
    StringsModel* stringsModel() const { return strings_; }

    // The prompt seam: every question the window asks goes through it.
    Prompter& prompter() const { return *prompter_; }
    void setPrompter(std::unique_ptr<Prompter> prompter);

    // Texts for people pass through here into the interface language.
    QString Translate(const QString& text) const;

    // --- the two lists ---
    void UpdateList();        // the grid's columns follow the languages
    // Both lists rebuilt from Document; ticks and selection are dropped. A
    // loaded document gets its encoding worked out anew; a restored snapshot
    // keeps the one its texts were edited in.
    void documentReplaced(bool newEncoding = true);
    void RzListView1Change(); // status line
    void sortGridByColumn(int column);
    void fitColumns();
    // An earlier state of the list (undo, redo) replaces the one shown. The
    // views hear only of what differs, so they keep their scroll position
    // and column widths; ticks and selection are dropped.
    void documentRestored(WordList restored);
    // Shows the list's bytes in another encoding; the bytes stay as they are.
    void setEncoding(CellEncoding encoding);

    // --- files ---
    bool LoadFile(const QString& FileName); // false: reported, nothing changed
    // The word list in a file with its notes, or none when it cannot be
    // read (reported); what was wrong with the notes is shown, and the
    // list opens all the same.
    std::optional<WordList> readListFile(const QString& FileName);
    // The file now names the document: caption, current name, recent files.
    void nameDocumentAfter(const QString& FileName);
    bool SaveFile(const QString& FileName);
    void AddToRecent(const QString& FileName);
    void UpdateRecentFiles();
    bool FormCloseQuery();
    // Before a file opens: offers back the copy of its old bytes that an
    // interrupted save left (Yes puts it back, No leaves file and copy).
    // Returns a note for the status line when stale copies were removed.
    QString offerInterruptedSave(const QString& FileName);

    // --- handlers ---
    void FormCreate();
    void FormClose();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton5Click();
    void dropMenuUnder(QToolButton* button, QMenu* menu);
    void PopupMenu2Popup();
    void New2Click();
    void Load1Click();
    void Save2Click();
    void Save1Click();
    void RecentFileClick(QAction* item);
    void LMDFMDrop1FMDragDrop(const QStringList& files);
    void English1Click(QAction* item); // an item's Tag is its data()
    void Exit1Click();
    void About1Click();
    void Help1Click();
    void MenuItem1Click();
    void New1Click();

    // --- editing commands ---
    void StoreUndo();
    // Whether the list can take a text the user typed. When its encoding
    // lacks characters of it, the user chooses (main_form_typed_text.cpp):
    // convert the list to UTF-8 with the edit, or give the edit up.
    enum class TypedText { Fits, ConvertFirst, Cancelled };
    TypedText checkTyped(const QString& text);
    // The undo step of an edit of typed text, which converts the list first
    // when the user chose so: the conversion and the edit are one step.
    void StoreUndoFor(TypedText typed);
    // Every name and cell as UTF-8, shown as UTF-8; takes no undo step.
    void convertListToUtf8();
    void updateUndoButtons();
    void SpeedButton4Click(); // new language
    void RzListView1DblClick(); // rename language
    void Delete2Click();      // delete language
    void SpeedButton3Click(); // new string
    void Rename2Click();
    void Delete1Click();
    void RzListView2DblClick(); // translate
    void SpeedButton7Click(); // undo
    void SpeedButton6Click(); // redo
    void Merge1Click();
    void Importstrings1Click();
    void ScanDelphi45projectforstringsDPRfiles1Click();
    // --- find and filter (main_form_find.cpp) ---
    void showFindBar();
    void closeFindBar();
    void applyFilter();
    bool rowHasProblems(int j) const;

    // --- spelling (main_form_spelling.cpp) ---
    CellSpelling& spelling() const { return *spelling_; }
    void SpellingDictionary1Click(); // the selected language's dictionary
    // The dictionaries chosen in the settings.
    void readDictionaryChoices();
    // Underlines misspelt words of the translate dialog's text in the
    // language of `language` (from 0).
    void checkSpellingOf(TTextForm& dialog, int language, int row);

    // The window's size and place: as the user left it, else two thirds of
    // the screen (main_form_look.cpp).
    void placeWindow();
    void keepWindowPlace();

    // Rows translated into language i (from 0) of all rows (main_form_progress.cpp).
    LanguageProgress languageProgress(int i);

    void Pseudotranslation1Click();

    // --- suggestions and pre-translation (main_form_suggestions.cpp) ---
    SuggestionIndex Suggestions;    // built at the first question
    // Puts the rows most like `row` under the translate dialog's text.
    void offerSuggestions(TTextForm& dialog, int row, const std::vector<int>& ticked);
    void Pretranslate1Click();
    void ConfirmPretranslation1Click();
    // Review marks on the selected rows' cells of the ticked languages, one
    // undo step each.
    void MarkForReview1Click();
    void Confirm1Click();
    void changeTickedReviewMarks(bool mark);
    // The ticked languages and the selected rows, or an error shown and false
    // when either is missing.
    bool tickedAndSelected(std::vector<int>& ticked, std::vector<int>& rows);
    void changeReviewMarks(const std::vector<int>& rows, const std::vector<int>& languages, bool mark);
    // The tool buttons' tooltips name their keys, in the interface language.
    void showKeysInTips();
    int selectedLanguage() const;          // -1 when none
    std::vector<int> selectedRows() const; // in grid order
    std::vector<int> tickedLanguages() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override; // Escape closes the find bar
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class SaveOutcome { Saved, Cancelled, Failed };

    ColumnFitter* fitterOf(QTreeView* view) const;
    void buildToolBar();
    void buildLists();
    void buildMenus();
    void buildDialogs();
    void buildShortcuts(); // the standard keys (main_form_shortcuts.cpp)
    void buildFindBar();
    void buildProgress();
    void padHeaders();      // main_form_look.cpp
    std::optional<std::vector<int>> filteredRows();
    std::optional<FilterCriteria> activeFilter() const; // none: every row is shown
    std::vector<int> rowsPassing(const FilterCriteria& criteria, const std::vector<int>* candidates) const;
    std::vector<int> filteredAmong(const std::vector<int>& candidates) const;
    void updateFindCount();
    void buildToolsItems(); // main_form_tools_commands.cpp
    void buildSuggestionItems(); // main_form_suggestions.cpp
    LineEnds lineEnds() const; // as the Tools menu's option says
    void saveByKey();
    QToolButton* addToolButton(const QString& name, const QString& caption, const QString& icon,
                               int width);
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption,
                     const QString& icon = {});
    QMenu* addSubmenu(QMenu* menu, const QString& name, const QString& caption,
                      const QString& icon);

    void showError(const QString& text);
    void showFileError(const QString& fileName, const kevra::IoError& error);
    MessageAnswer ask(MessageKind kind, const QString& text, MessageButtons buttons);
    SaveOutcome saveAs();
    bool offerToSaveBeforeDiscarding();
    bool askToSaveChanges(); // the warning of Open and of drops; false ends the command
    void resetUndo();
    void setCaptionFor(const QString& fileName);
    int runDialog(QDialog& dialog); // centred over the window, through the seam
    std::string toCell(const QString& text) const;
    QString fromCell(std::string_view bytes) const;

    std::unique_ptr<Prompter> prompter_;
    std::unique_ptr<TAboutForm> ownAbout_; // when start-up made none
    std::unique_ptr<CellSpelling> spelling_;
    LanguagesModel* languages_;
    StringsModel* strings_;
    std::optional<FilterCriteria> lastFilter_; // what the rows on screen passed
    bool filterNarrowable_ = false;
    std::vector<int> translatedCounts_;
    bool progressStale_ = true;
};

} // namespace brixo
