// Creating and closing the main window: the settings, the file type, the
// command line and the start-up sequence.

#include "editor/ui/main_form_startup.h"

#include "editor/shell/file_type_registration.h"
#include "editor/shell/join_params.h"
#include "editor/shell/program_start.h"
#include "editor/shell/settings_store.h"
#include "editor/ui/about_form.h"
#include "editor/ui/import_dpr.h"
#include "editor/ui/main_form.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace brixo {

namespace {

void reportError(TForm1& form, const QString& text)
{
    form.prompter().message(&form, MessageKind::Error, text, MessageButtons::Ok);
}

// The settings, and the help file's folder, which is a setting too.
void readSettings(TForm1& form)
{
    const auto store = OpenSettingsStore();
    SettingsResult result;
    form.Settings = ReadSettings(*store, &result);
    const QFileInfo help(form.HelpFile);
    form.HelpFile = QDir(ReadHelpFolder(*store, help.absolutePath())).filePath(help.fileName());
    if (!result.ok)
        reportError(form, form.Translate(QStringLiteral("The settings could not be read from ")) + result.location);
}

} // namespace

EditorWindows::EditorWindows() = default;
EditorWindows::EditorWindows(EditorWindows&&) noexcept = default;
EditorWindows::~EditorWindows() = default;

void TForm1::FormCreate()
{
    readSettings(*this);
    UpdateRecentFiles();
    CurrentFileName.clear();
    RegisterFileType(QStringLiteral("lng"), ProgramFilePath(), QStringLiteral("Brixo Wordlist file"));
    if (!ProgramParams().isEmpty())
        LoadFile(JoinParams());
}

void TForm1::FormClose()
{
    const auto store = OpenSettingsStore();
    const SettingsResult result = WriteSettings(*store, Settings);
    // The window closes all the same: the user asked to leave, and the
    // message says what was not kept.
    if (!result.ok)
        reportError(*this, Translate(QStringLiteral("The settings could not be saved to ")) + result.location);
}

void TForm1::English1Click(QAction* item)
{
    Settings.Language = item->data().toInt();
}

EditorWindows CreateEditorWindows(std::unique_ptr<Prompter> prompter)
{
    EditorWindows windows;
    windows.Form1 = std::make_unique<TForm1>();
    TForm1& form = *windows.Form1;
    if (prompter)
        form.setPrompter(std::move(prompter));
    form.FormCreate();
    windows.AboutForm = std::make_unique<TAboutForm>();
    form.AboutForm = windows.AboutForm.get();
    windows.ImportDPR = std::make_unique<TImportDPR>();
    form.UpdateRecentFiles();
    return windows;
}

} // namespace brixo
