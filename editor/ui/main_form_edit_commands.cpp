// The editing commands: languages, strings, translate, undo and redo, merge,
// import and scan. Each asks, takes its undo snapshot, hands the change to the
// document's rules and marks the word list modified, in the order that the
// user sees.

#include "editor/ui/main_form.h"

#include "editor/document/document_rules.h"
#include "editor/document/import_text.h"
#include "editor/document/merge.h"
#include "editor/document/notes/review_marks.h"
#include "editor/document/pascal_scan.h"
#include "editor/shell/file_name.h"
#include "editor/ui/dialogs/file_dialogs.h"
#include "editor/ui/dialogs/name_form.h"
#include "editor/ui/dialogs/text_form.h"
#include "editor/ui/interface_translation.h"
#include "editor/ui/models/languages_model.h"
#include "editor/ui/models/strings_model.h"
#include "editor/ui/widgets/flat_button.h"
#include "editor/ui/widgets/long_text_edit.h"
#include "kevra/core/file_bytes.h"
#include "kevra/core/io_error.h"
#include "kevra/kevra.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

namespace brixo {

namespace {

std::string localPath(const QString& fileName)
{
    return FileNameToBytes(fileName).toStdString();
}

} // namespace

// ---------------------------------------------------------------- helpers

std::string TForm1::toCell(const QString& text) const
{
    return encodeCell(text, Encoding);
}

QString TForm1::fromCell(std::string_view bytes) const
{
    return decodeCell(bytes, Encoding);
}

int TForm1::runDialog(QDialog& dialog)
{
    // Input dialogs belong to no window (no walk over the form meets them),
    // so they are placed over the main window by hand.
    dialog.move(geometry().center() - dialog.rect().center());
    return prompter_->runDialog(dialog);
}

int TForm1::selectedLanguage() const
{
    const QModelIndexList rows = RzListView1->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.first().row() : -1;
}

std::vector<int> TForm1::selectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : RzListView2->selectionModel()->selectedRows())
        rows.push_back(strings_->documentRow(index.row()));
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<int> TForm1::tickedLanguages() const
{
    std::vector<int> ticked;
    for (int i = 0; i < Document.languageCount(); ++i)
        if (languages_->isTicked(i))
            ticked.push_back(i);
    return ticked;
}

void TForm1::StoreUndo()
{
    UndoStates.StoreUndo(Document, Encoding);
    updateUndoButtons();
}

void TForm1::updateUndoButtons()
{
    SpeedButton7->setEnabled(UndoStates.canUndo());
    SpeedButton6->setEnabled(UndoStates.canRedo());
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the grid translates, as a double click does; the key goes on
    // to the grid all the same.
    if (watched == RzListView2 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            RzListView2DblClick();
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- languages

void TForm1::SpeedButton4Click()
{
    TLNameForm dialog;
    TranslateFromNative(*Kevra1, &dialog);
    dialog.setWindowTitle(Translate(QStringLiteral("Language name")));
    if (runDialog(dialog) != QDialog::Accepted) {
        UpdateList();
        return;
    }
    const TypedText typed = checkTyped(dialog.text());
    if (typed == TypedText::Cancelled)
        return;
    // The snapshot comes before the test: a refused name still costs a step.
    StoreUndoFor(typed);
    std::string name = languageNameFromInput(toCell(dialog.text()));
    if (languageNameTaken(Document, name)) {
        showError(Translate(QStringLiteral("Language already exists!")));
        return;
    }
    languages_->appendLanguage([&] {
        strings_->appendColumn([&] { Document.addLanguage(std::move(name)); });
    });
    Modified = true;
    UpdateList();
}

void TForm1::RzListView1DblClick()
{
    const int selected = selectedLanguage();
    if (selected < 0)
        return;
    TLNameForm dialog;
    TranslateFromNative(*Kevra1, &dialog);
    dialog.setWindowTitle(QStringLiteral("Language name"));
    dialog.setText(fromCell(Document.languageName(selected)));
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    const TypedText typed = checkTyped(dialog.text());
    if (typed == TypedText::Cancelled)
        return;
    StoreUndoFor(typed);
    std::string name = languageNameFromInput(toCell(dialog.text()));
    if (languageNameTaken(Document, name, selected)) {
        showError(Translate(QStringLiteral("Language already exists!")));
        return;
    }
    Document.setLanguageName(selected, std::move(name));
    languages_->languageChanged(selected);
    strings_->headerChanged(selected + 1);
    Modified = true;
}

void TForm1::Delete2Click()
{
    const int selected = selectedLanguage();
    if (selected >= 0
        && ask(MessageKind::Warning,
               Translate(QStringLiteral("Delete the language "))
                   + decodeShownCell(Document.languageName(selected), Encoding)
                   + QStringLiteral("?"),
               MessageButtons::YesNo) == MessageAnswer::Yes) {
        StoreUndo();
        languages_->removeLanguage(selected, [&] {
            strings_->removeColumn(selected + 1, [&] { Document.deleteLanguage(selected); });
        });
        Modified = true;
    }
    UpdateList();
}

// ---------------------------------------------------------------- strings

void TForm1::SpeedButton3Click()
{
    TTextForm dialog;
    TranslateFromNative(*Kevra1, &dialog);
    dialog.setWindowTitle(Translate(QStringLiteral("String name")));
    if (runDialog(dialog) == QDialog::Accepted) {
        const QString typedText = fromEditText(dialog.Memo1->text());
        const TypedText typed = checkTyped(typedText);
        if (typed == TypedText::Cancelled)
            return;
        // A text with a character Windows-1252 lacks is in no cell of such a
        // list, whatever the case of its letters: only a fitting one is tested.
        if (typed == TypedText::Fits && nativeStringExistsIgnoringCaseAz(Document, toCell(typedText))) {
            showError(Translate(QStringLiteral("String already exists!")));
            return;
        }
        StoreUndoFor(typed);
        std::string text = toCell(typedText);
        strings_->appendRows(1, [&] { Document.appendRow(std::move(text)); });
        Modified = true;
    }
}

void TForm1::Rename2Click()
{
    const std::vector<int> rows = selectedRows();
    if (rows.size() != 1)
        return;
    const int row = rows.front();
    // Left untranslated on purpose: caption and buttons stay as designed.
    TLNameForm dialog;
    dialog.setWindowTitle(QStringLiteral("String name"));
    dialog.setText(fromCell(Document.native(row)));
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    const TypedText typed = checkTyped(dialog.text());
    if (typed == TypedText::Cancelled)
        return;
    StoreUndoFor(typed);
    Document.setNative(row, toCell(dialog.text())); // the row's notes go with it
    strings_->rowChanged(row);
    Modified = true;
}

void TForm1::Delete1Click()
{
    const std::vector<int> rows = selectedRows();
    if (rows.empty())
        return;
    const QString question = rows.size() > 1 ? QStringLiteral("Delete selected strings?")
                                             : QStringLiteral("Delete selected string?");
    if (ask(MessageKind::Warning, Translate(question), MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    StoreUndo();
    strings_->removeRows(rows, [&](const std::vector<int>& run) { Document.deleteRows(run); });
    Modified = true;
}

void TForm1::RzListView2DblClick()
{
    const std::vector<int> rows = selectedRows();
    if (rows.size() != 1)
        return;
    const int row = rows.front();
    const std::vector<int> ticked = tickedLanguages();
    if (ticked.empty()) {
        showError(Translate(QStringLiteral("Select languages first!")));
        return;
    }
    TTextForm dialog;
    TranslateFromNative(*Kevra1, &dialog);
    dialog.Memo1->setText(toEditText(fromCell(translationToEdit(Document, row, ticked))));
    dialog.showSource(toSingleLine(decodeShownCell(Document.native(row), Encoding)));
    checkSpellingOf(dialog, ticked.back(), row); // the language whose text the dialog opens with
    dialog.Memo1->moveCursor(QTextCursor::End);
    offerSuggestions(dialog, row, ticked);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    const QString text = fromEditText(dialog.Memo1->text());
    const TypedText typed = checkTyped(text);
    if (typed == TypedText::Cancelled)
        return;
    StoreUndoFor(typed);
    translateRow(Document, row, ticked, toCell(text));
    confirmCells(Document, {row}, ticked); // edited: reviewed
    strings_->rowChanged(row);
    Modified = true;
}

// ---------------------------------------------------------------- undo

// The ring steps a copy (which shares every row) so that the views can be
// told how the list changes before it does.
// A state comes back in the encoding its texts were edited in (across a
// conversion to UTF-8, the other one).
void TForm1::SpeedButton7Click()
{
    WordList restored = Document;
    CellEncoding encoding = Encoding;
    if (UndoStates.Undo(restored, &encoding)) {
        setEncoding(encoding);
        documentRestored(std::move(restored));
    }
    updateUndoButtons();
}

void TForm1::SpeedButton6Click()
{
    WordList restored = Document;
    CellEncoding encoding = Encoding;
    if (UndoStates.Redo(restored, &encoding)) {
        setEncoding(encoding);
        documentRestored(std::move(restored));
    }
    updateUndoButtons();
}

// ---------------------------------------------------------------- merge

void TForm1::Merge1Click()
{
    OpenDialog1->Title = Translate(QStringLiteral("Merge"));
    if (!prompter_->chooseOpenFile(this, *OpenDialog1))
        return;
    const QString file = OpenDialog1->FileName;
    // A file that is not there ends the merge before anything changes (rather
    // than merging the list into itself).
    if (!kevra::fileExists(localPath(file))) {
        showError(Translate(QStringLiteral("File not found ")) + file);
        return;
    }
    Modified = true;
    StoreUndo();
    const auto B = readListFile(file);
    if (!B)
        return;
    Document.restoreState(mergeStates(Document.saveState(), B->saveState()));
    // The merged file names the document, as if it had been opened.
    nameDocumentAfter(file);
    documentReplaced();
}

// ---------------------------------------------------------------- harvest

void TForm1::Importstrings1Click()
{
    if (!prompter_->chooseOpenFile(this, *OpenDialog2))
        return;
    StoreUndo();
    std::string bytes;
    try {
        bytes = kevra::readFileBytes(localPath(OpenDialog2->FileName));
    } catch (const kevra::IoError& e) {
        showFileError(OpenDialog2->FileName, e);
        return;
    }
    ImportResult result = importTextLines(Document, bytes, lineEnds());
    // Read so, a Unix text is one long string. The user may read it again
    // with the Tools menu's option on, still in the one undo step.
    if (result.lineFeedsMissed
        && ask(MessageKind::Confirmation,
               Translate(QStringLiteral("The lines of this file end with LF alone, so it reads as one string: "))
                   + OpenDialog2->FileName + QLatin1Char('\n')
                   + Translate(QStringLiteral("Turn on \"Lines end at LF too\" and import it again?")),
               MessageButtons::YesNo)
               == MessageAnswer::Yes) {
        LfEndsLines1->setChecked(true);
        result = importTextLines(Document, bytes, lineEnds());
    }
    const int count = static_cast<int>(result.rowsToAppend.size());
    strings_->appendRows(count, [&] { Document.appendRows(std::move(result.rowsToAppend)); });
    if (result.lineRead)
        Modified = true;
}

void TForm1::ScanDelphi45projectforstringsDPRfiles1Click()
{
    if (!prompter_->chooseOpenFiles(this, *OpenDialog3))
        return;
    // No undo step; but rows it added are changes like any other, which a
    // save must offer to keep.
    SourceScanner scanner(Document);
    for (const QString& file : OpenDialog3->Files) {
        std::vector<std::string> found;
        try {
            found = scanner.scanFile(localPath(file), lineEnds());
        } catch (const kevra::IoError& e) {
            showFileError(file, e);
            break;
        }
        const int count = static_cast<int>(found.size());
        strings_->appendRows(count, [&] { Document.appendRows(std::move(found)); });
        if (count > 0)
            Modified = true;
    }
}

} // namespace brixo
