// Opening, saving and closing word lists, and the recent files.

#include "editor/ui/main_form.h"

#include "editor/document/notes/list_with_notes.h"
#include "editor/shell/file_name.h"
#include "editor/ui/dialogs/about_form.h"
#include "editor/ui/dialogs/file_dialogs.h"
#include "kevra/core/file_bytes.h"
#include "kevra/core/io_error.h"
#include "kevra/core/wordlist_file.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QScopeGuard>
#include <QStatusBar>
#include <QToolButton>
#include <QUrl>

namespace brixo {

namespace {

std::string localPath(const QString& fileName)
{
    return FileNameToBytes(fileName).toStdString();
}

} // namespace

void TForm1::showError(const QString& text)
{
    prompter_->message(this, MessageKind::Error, text, MessageButtons::Ok);
}

void TForm1::showFileError(const QString& fileName, const kevra::IoError& error)
{
    // Named as brixo-lng names it: "FILE: reason", the reason as the system gave it.
    showError(fileName + QStringLiteral(": ") + QString::fromUtf8(error.what()));
}

MessageAnswer TForm1::ask(MessageKind kind, const QString& text, MessageButtons buttons)
{
    return prompter_->message(this, kind, text, buttons);
}

void TForm1::setCaptionFor(const QString& fileName)
{
    setWindowTitle(QStringLiteral("Brixo Editor - ") + fileName);
    // The caption names this file exactly: the interface translation leaves
    // a window with a file path out.
    setWindowFilePath(fileName);
}

void TForm1::resetUndo()
{
    UndoStates.reset();
    SpeedButton6->setEnabled(false);
    SpeedButton7->setEnabled(false);
}

std::optional<WordList> TForm1::readListFile(const QString& FileName)
{
    const std::string path = localPath(FileName);
    if (!kevra::fileExists(path)) {
        showError(Translate(QStringLiteral("File not found ")) + FileName);
        return std::nullopt;
    }
    ListWithNotes read;
    try {
        read = readListWithNotes(path);
    } catch (const kevra::IoError& e) {
        showFileError(FileName, e);
        return std::nullopt;
    }
    // The problem names the notes file and where its notes were kept.
    for (const auto& problem : read.problems)
        ask(MessageKind::Warning, QString::fromStdString(problem), MessageButtons::Ok);
    return std::move(read.list);
}

void TForm1::nameDocumentAfter(const QString& FileName)
{
    // Absolute, so that the title and the recent files still name the file
    // from another folder.
    const QString name = AbsoluteFileName(FileName);
    setCaptionFor(name);
    CurrentFileName = name;
    AddToRecent(name);
}

bool TForm1::LoadFile(const QString& FileName)
{
    const QString staleNote = offerInterruptedSave(FileName);
    // Shown after the counts the status line gets, whatever the open does.
    const auto noteStale = qScopeGuard([&] {
        if (!staleNote.isEmpty())
            StatusBar1->showMessage(StatusBar1->currentMessage() + QStringLiteral("   ") + staleNote);
    });
    // Read completely before anything is touched: a damaged file leaves the
    // open word list as it was.
    auto loaded = readListFile(FileName);
    if (!loaded)
        return false;
    Document = std::move(*loaded);
    documentReplaced();

    nameDocumentAfter(FileName);
    Modified = false;
    resetUndo();
    return true;
}

bool TForm1::SaveFile(const QString& FileName)
{
    try {
        // Written beside the target and renamed over it when complete; the
        // bytes come straight from the rows, without a copy of every cell.
        // The notes file follows.
        const SavedNotes saved = saveListWithNotes(Document, localPath(FileName));
        if (saved.dropped)
            StatusBar1->showMessage(Translate(QStringLiteral("Notes dropped, their strings are gone: "))
                                    + QString::number(saved.dropped));
    } catch (const NotesIoError& e) { // the list is saved, its notes are not: it stays modified
        showError(QString::fromUtf8(e.what()));
        return false;
    } catch (const kevra::IoError& e) {
        showFileError(FileName, e);
        return false;
    }
    AddToRecent(AbsoluteFileName(FileName));
    Modified = false;
    resetUndo();
    return true;
}

TForm1::SaveOutcome TForm1::saveAs()
{
    SaveDialog1->FileName = CurrentFileName;
    SaveDialog1->Title = Translate(QStringLiteral("Save as"));
    if (!prompter_->chooseSaveFile(this, *SaveDialog1))
        return SaveOutcome::Cancelled;
    const QString chosen = AbsoluteFileName(SaveDialog1->FileName);
    if (!SaveFile(chosen))
        return SaveOutcome::Failed;
    CurrentFileName = chosen;
    setCaptionFor(chosen);
    return SaveOutcome::Saved;
}

bool TForm1::askToSaveChanges()
{
    if (!Modified)
        return true;
    switch (ask(MessageKind::Warning,
                Translate(QStringLiteral("The file has changed, do you want to save changes?")),
                MessageButtons::YesNoAbort)) {
    case MessageAnswer::Abort:
        return false;
    case MessageAnswer::Yes:
        // Goes on whether or not the user saved; only a failed save ends it.
        return saveAs() != SaveOutcome::Failed;
    default:
        return true;
    }
}

bool TForm1::offerToSaveBeforeDiscarding()
{
    if (!Modified || (Document.languageCount() == 0 && Document.rowCount() == 0))
        return true;
    if (!CurrentFileName.isEmpty()) {
        switch (ask(MessageKind::Confirmation,
                    Translate(QStringLiteral("Save changes to ")) + CurrentFileName + QStringLiteral("?"),
                    MessageButtons::YesNoAbort)) {
        case MessageAnswer::Abort: return false;
        case MessageAnswer::Yes: return SaveFile(CurrentFileName);
        default: return true;
        }
    }
    switch (ask(MessageKind::Confirmation, Translate(QStringLiteral("Save wordlist to file?")),
                MessageButtons::YesNoAbort)) {
    case MessageAnswer::Abort:
        return false;
    case MessageAnswer::Yes: {
        SaveDialog1->FileName = CurrentFileName;
        SaveDialog1->Title = Translate(QStringLiteral("Save as"));
        if (!prompter_->chooseSaveFile(this, *SaveDialog1))
            return false;
        const QString chosen = SaveDialog1->FileName;
        if (!SaveFile(chosen))
            return false;
        setCaptionFor(chosen);
        return true;
    }
    default:
        return true;
    }
}

void TForm1::Load1Click()
{
    OpenDialog1->Title = Translate(QStringLiteral("Open"));
    OpenDialog1->FileName = CurrentFileName;
    if (!askToSaveChanges())
        return;
    if (prompter_->chooseOpenFile(this, *OpenDialog1))
        LoadFile(OpenDialog1->FileName);
}

void TForm1::Save2Click()
{
    SaveFile(CurrentFileName);
}

void TForm1::Save1Click()
{
    saveAs();
}

void TForm1::New2Click()
{
    if (!offerToSaveBeforeDiscarding())
        return;
    CurrentFileName.clear();
    Modified = false;
    resetUndo();
    Document.clear();
    documentReplaced();
}

bool TForm1::FormCloseQuery()
{
    return offerToSaveBeforeDiscarding();
}

void TForm1::RecentFileClick(QAction* item)
{
    LoadFile(item->data().toString());
}

void TForm1::LMDFMDrop1FMDragDrop(const QStringList& files)
{
    if (files.isEmpty())
        return;
    if (!askToSaveChanges())
        return;
    LoadFile(files.first());
}

void TForm1::PopupMenu2Popup()
{
    Save2->setEnabled(!CurrentFileName.isEmpty() && Modified);
    Merge1->setEnabled(Document.languageCount() > 0);
    Recentfiles1->menuAction()->setEnabled(!Recentfiles1->actions().isEmpty());
}

void TForm1::AddToRecent(const QString& FileName)
{
    // The settings hold text: such a name stored there would come back as
    // another file's name.
    if (!FileNameIsText(FileName))
        return;
    brixo::AddToRecent(Settings, FileName.toStdString());
    UpdateRecentFiles();
}

void TForm1::UpdateRecentFiles()
{
    for (QAction* item : Recentfiles1->actions()) {
        Recentfiles1->removeAction(item);
        delete item;
    }
    for (const std::string& entry : Settings.RecentFiles) {
        if (entry.empty())
            continue;
        const QString path = QString::fromStdString(entry);
        // The caption is the path; a '&' in it is doubled only so that the
        // menu shows it instead of taking it for a mnemonic.
        QString caption = path;
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        auto* item = new QAction(caption, this);
        item->setData(path);
        connect(item, &QAction::triggered, this, [this, item] { RecentFileClick(item); });
        Recentfiles1->addAction(item);
    }
}

void TForm1::About1Click()
{
    if (!AboutForm) {
        ownAbout_ = std::make_unique<TAboutForm>();
        AboutForm = ownAbout_.get();
    }
    AboutForm->move(geometry().center() - AboutForm->rect().center());
    prompter_->runDialog(*AboutForm);
}

void TForm1::Help1Click()
{
    if (!QFileInfo::exists(HelpFile)) {
        showError(Translate(QStringLiteral("Help file not found: ")) + HelpFile);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(HelpFile)))
        showError(Translate(QStringLiteral("Could not open the help file: ")) + HelpFile);
}

} // namespace brixo
