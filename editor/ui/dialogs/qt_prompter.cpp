/*
 * Runs modal message boxes and file dialogs and turns what Qt reports into the interface's own
 * answers. For a message, setUpMessageBox and answerOf work as a pair around exec() and must be
 * given the same button set. All three file choosers go through runFileDialog, which fills a fresh
 * QFileDialog from the settings of the dialog object. That object is written to only after a file
 * was chosen, so a cancel leaves it unchanged.
 */
#include "editor/ui/dialogs/qt_prompter.h"

#include "editor/ui/dialogs/file_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace brixo {

namespace {

QMessageBox::Icon iconFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Confirmation: return QMessageBox::Question;
    case MessageKind::Information: return QMessageBox::Information;
    }
    // Reached only by a value outside the enumerators; without it the function could end with no
    // return value.
    return QMessageBox::NoIcon;
}

bool runFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, QFileDialog::FileMode fileMode,
                   const QString& title, const QString& filter, const QString& defaultExt,
                   const QString& fileName, QStringList& chosen)
{
    // Made for this run only, so no walk over the form ever meets it.
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(fileMode);
    // Qt asks nothing before a save picks an existing file, so a true result does not say that the
    // user agreed to replace it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilters(qtNameFilters(filter));
    // Completes a typed name that has no extension: with "lng", "german" comes back as
    // "german.lng".
    dialog.setDefaultSuffix(defaultExt);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    chosen = dialog.selectedFiles();
    // True promises at least one path; the choosers call first() on the list without a check of
    // their own.
    return !chosen.isEmpty();
}

} // namespace

void setUpMessageBox(QMessageBox& box, MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        break;
    case MessageButtons::YesNoAbort:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Abort);
        box.setDefaultButton(QMessageBox::Yes);
        // A key meant to dismiss the box must not throw away unsaved changes.
        box.setEscapeButton(QMessageBox::Abort);
        break;
    }
}

MessageAnswer answerOf(const QMessageBox& box, MessageButtons buttons)
{
    // Qt reports the escape button as the clicked one when the box is dismissed by Escape or its
    // close box, so those need no case of their own.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::Abort: return MessageAnswer::Abort;
    // Takes the No button, and also a box closed without any clicked button: a box with only OK
    // then answers Ok, the others No.
    default: return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
    }
}

QtPrompter::QtPrompter(Translator translate) : translate_(std::move(translate))
{
}

QString QtPrompter::titleFor(MessageKind kind) const
{
    QString title;
    switch (kind) {
    case MessageKind::Error: title = QStringLiteral("Error"); break;
    case MessageKind::Warning: title = QStringLiteral("Warning"); break;
    case MessageKind::Confirmation: title = QStringLiteral("Confirm"); break;
    case MessageKind::Information: title = QStringLiteral("Information"); break;
    }
    // Calling an empty std::function throws, so without a translator the English title is used as
    // it stands.
    return translate_ ? translate_(title) : title;
}

MessageAnswer QtPrompter::message(QWidget* parent, MessageKind kind, const QString& text,
                                  MessageButtons buttons)
{
    QMessageBox box(iconFor(kind), titleFor(kind), text, QMessageBox::NoButton, parent);
    setUpMessageBox(box, buttons);
    box.exec();
    return answerOf(box, buttons);
}

int QtPrompter::runDialog(QDialog& dialog)
{
    return dialog.exec();
}

namespace {

// The open dialog for one file or several; the first chosen is FileName.
bool chooseToOpen(QWidget* parent, TOpenDialog& d, QFileDialog::FileMode mode)
{
    // Collected locally, so that FileName and Files keep their old values until the run has
    // succeeded.
    QStringList chosen;
    if (!runFileDialog(parent, QFileDialog::AcceptOpen, mode, d.Title, d.Filter, d.DefaultExt, d.FileName,
                       chosen))
        return false;
    d.FileName = chosen.first();
    d.Files = chosen;
    return true;
}

} // namespace

bool QtPrompter::chooseOpenFile(QWidget* parent, TOpenDialog& d)
{
    // AnyFile also accepts a typed name that does not exist, so the caller must be ready for a
    // missing file; ExistingFiles, used for several, does not.
    return chooseToOpen(parent, d, QFileDialog::AnyFile);
}

bool QtPrompter::chooseOpenFiles(QWidget* parent, TOpenDialog& d)
{
    return chooseToOpen(parent, d, QFileDialog::ExistingFiles);
}

bool QtPrompter::chooseSaveFile(QWidget* parent, TSaveDialog& d)
{
    QStringList chosen;
    if (!runFileDialog(parent, QFileDialog::AcceptSave, QFileDialog::AnyFile, d.Title, d.Filter,
                       d.DefaultExt, d.FileName, chosen))
        return false;
    d.FileName = chosen.first();
    return true;
}

} // namespace brixo
