// Creating and closing the main window: the settings, the file type, the
// command line, the start-up sequence and the interface language.

#include "editor/ui/main_form_startup.h"

#include "editor/shell/file_type_registration.h"
#include "editor/shell/join_params.h"
#include "editor/shell/platform_translation.h"
#include "editor/shell/program_start.h"
#include "editor/shell/settings_store.h"
#include "editor/ui/dialogs/about_form.h"
#include "editor/ui/import_dpr.h"
#include "editor/ui/interface_translation.h"
#include "editor/ui/main_form.h"
#include "editor/ui/models/languages_model.h"
#include "editor/ui/models/strings_model.h"
#include "kevra/kevra.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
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
    form.LfEndsLines1->setChecked(form.Settings.LfEndsLines);
    const QFileInfo help(form.HelpFile);
    form.HelpFile = QDir(ReadHelpFolder(*store, help.absolutePath())).filePath(help.fileName());
    form.SettingsUnread = !result.ok;
    form.readDictionaryChoices();
    if (!result.ok)
        reportError(form, form.Translate(QStringLiteral("The settings could not be read from ")) + result.location);
}

// List view columns are not components, so no walk reaches their captions.
void translateColumnCaptions(TForm1& form)
{
    form.languagesModel()->setHeaderText(form.Translate(QStringLiteral("Languages")));
    form.stringsModel()->setNativeHeader(form.Translate(QStringLiteral("Native strings")));
    form.stringsModel()->setNoDictionaryTip(form.Translate(QStringLiteral("No spelling dictionary for this language")));
    form.stringsModel()->setReviewNotes(form.Translate(QStringLiteral("pre-translated — review")),
                                        form.Translate(QStringLiteral("needs review")));
    form.fitColumns(); // a longer caption widens its column
}

// Qt's own texts (message box buttons, file dialogs) follow the interface
// language, where Qt has a translation for it, while the window lives.
void followWithPlatformTexts(TForm1& form)
{
    auto* platform = form.findChild<PlatformTranslation*>(QString(), Qt::FindDirectChildrenOnly);
    if (!platform)
        platform = new PlatformTranslation(&form);
    platform->select(form.Kevra1->LanguageName(form.Kevra1->Language()));
}

// The about box's text lines size themselves to their text, so a longer
// translation is not cut off. The first line has a fixed width and wraps.
void fitAboutTextLines(TAboutForm& about)
{
    for (QLabel* line : {about.Label2, about.Label3, about.Label4})
        line->adjustSize();
}

// The interface word list beside the program, one Language menu item per
// language in it, and the saved language selected.
void loadInterfaceLanguages(TForm1& form)
{
    TKevra& kevra = *form.Kevra1;
    kevra.LoadLanguageList(InterfaceWordListPath());
    for (int i = 1; i <= kevra.LanguageCount(); ++i) {
        auto* item = new QAction(kevra.LanguageName(i), &form);
        item->setCheckable(true);
        item->setData(i); // the item's Tag: its language number
        form.LanguageGroup->addAction(item);
        form.Language1->addAction(item);
        QObject::connect(item, &QAction::triggered, &form, [&form, item] { form.English1Click(item); });
        if (form.Settings.Language == i)
            item->setChecked(true);
    }
    kevra.SetLanguage(form.Settings.Language);
    followWithPlatformTexts(form);
}

} // namespace

EditorWindows::EditorWindows() = default;
EditorWindows::EditorWindows(EditorWindows&&) noexcept = default;
EditorWindows::~EditorWindows() = default;

void TForm1::FormCreate()
{
    // The component's own messages ("Couldn't find the file: ...", "Invalid
    // language!") are asked like every other message of the window.
    Kevra1->setMessageHandler([this](const QString& text) { reportError(*this, text); });
    readSettings(*this);
    placeWindow();
    loadInterfaceLanguages(*this);
    UpdateRecentFiles();
    CurrentFileName.clear();
    RegisterFileType(QStringLiteral("lng"), ProgramFilePath(), QStringLiteral("Brixo Wordlist file"));
    if (!ProgramParams().isEmpty())
        LoadFile(JoinParams());
}

void TForm1::FormClose()
{
    const auto store = OpenSettingsStore();
    // Writing would put what this run knows in place of a file that could
    // not be read (a settings file with an error is rewritten whole).
    if (SettingsUnread
        && ask(MessageKind::Warning,
               Translate(QStringLiteral("The settings could not be read from ")) + store->fileName()
                   + QLatin1Char('\n') + Translate(QStringLiteral("Replace them with the current ones?")),
               MessageButtons::YesNo)
            != MessageAnswer::Yes)
        return;
    const SettingsResult result = WriteSettings(*store, Settings);
    keepWindowPlace();
    // The window closes all the same: the user asked to leave, and the
    // message says what was not kept.
    if (!result.ok)
        reportError(*this, Translate(QStringLiteral("The settings could not be saved to ")) + result.location);
}

void TForm1::English1Click(QAction* item)
{
    // The radio group marks a clicked item before this runs, so "already
    // marked" means: its language is the one on screen.
    const int language = item->data().toInt();
    if (language == Kevra1->Language())
        return;
    item->setChecked(true);
    Settings.Language = language;
    Kevra1->SetLanguage(language);
    followWithPlatformTexts(*this);
    // From the designed texts, which keep their accelerators; a window made
    // without start-up starts from what it shows now.
    auto* shown = findChild<InterfaceTranslation*>(QString(), Qt::FindDirectChildrenOnly);
    if (!shown) {
        shown = new InterfaceTranslation(*Kevra1, this);
        shown->addWindow(this);
        if (AboutForm)
            shown->addWindow(AboutForm);
    }
    shown->translate();
    if (AboutForm)
        fitAboutTextLines(*AboutForm);
    translateColumnCaptions(*this);
    showKeysInTips();
    RzListView1Change();
    // The walk went through the recent-file items too; they show paths.
    UpdateRecentFiles();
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

    // The windows are written in the native language; show them in the
    // interface language.
    auto* shown = new InterfaceTranslation(*form.Kevra1, &form);
    shown->addWindow(&form);
    shown->addWindow(windows.AboutForm.get());
    shown->translate();
    fitAboutTextLines(*windows.AboutForm);
    translateColumnCaptions(form);
    form.showKeysInTips();
    form.UpdateRecentFiles();
    return windows;
}

} // namespace brixo
