// The editor in its interface languages: start-up in the saved language, the
// Language menu, switching back and forth.
#include "editor/shell/program_start.h"
#include "editor/ui/dialogs/about_form.h"
#include "editor/ui/dialogs/encoding_form.h"
#include "editor/ui/dialogs/file_dialogs.h"
#include "editor/ui/dialogs/name_form.h"
#include "editor/ui/dialogs/text_form.h"
#include "editor/ui/main_form.h"
#include "editor/ui/main_form_startup.h"
#include "editor/ui/models/languages_model.h"
#include "editor/ui/models/strings_model.h"
#include "editor/ui/widgets/flat_button.h"
#include "kevra/core/wordlist_file.h"
#include "kevra/kevra.h"

#include "editor_home.h"
#include "recording_prompter.h"
#include "support/temp_dir.h"
#include "window_texts.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QStatusBar>
#include <QHeaderView>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <set>

namespace {

QString qstr(const std::string& s)
{
    return QString::fromStdString(s);
}

// Starts the editor through CreateEditorWindows in the home that EditorHomeTest prepares. A test
// sets its settings and program path first and calls open() afterwards, since start-up reads them.
class InterfaceLanguage : public EditorHomeTest {
protected:
    brixo::EditorWindows open()
    {
        // The prompter keeps a reference to shown_, so messages can be read after the windows have
        // taken the prompter over. A second open() in one test adds to the same log.
        return brixo::CreateEditorWindows(std::make_unique<RecordingPrompter>(shown_));
    }

    static QStringList menuTexts(const QMenu* menu)
    {
        QStringList texts;
        for (const QAction* item : menu->actions())
            texts << item->text();
        return texts;
    }
    // Finds an item by the caption on show. The language names stay the same in each interface
    // language, so this works after a switch too; an unknown name gives null.
    static QAction* languageItem(const brixo::TForm1& form, const QString& name)
    {
        for (QAction* item : form.Language1->actions())
            if (item->text() == name)
                return item;
        return nullptr;
    }
    static QString header(const QAbstractItemModel* model)
    {
        return model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    static void pick(brixo::TForm1& form, const QString& language)
    {
        QAction* item = languageItem(form, language);
        // A failed ASSERT leaves just this helper, before the null item is used; the calling test
        // goes on.
        ASSERT_NE(item, nullptr) << language.toStdString();
        item->trigger(); // as a click in the menu does
    }

    // Belongs to the fixture and so outlives the windows, which are locals of the test bodies and
    // write to it through their prompter.
    std::vector<RecordingPrompter::Shown> shown_;
};

const QString kGerman = QStringLiteral("Deutsch");
const QString kFrench = QStringLiteral("Fran\u00e7ais");
const QString kSpanish = QStringLiteral("Espa\u00f1ol");

} // namespace

TEST_F(InterfaceLanguage, LanguageMenuOffersEnglishAndEveryLanguageOfTheWordList)
{
    auto windows = open();
    const brixo::TForm1& form = *windows.Form1;
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(menuTexts(form.Language1), (QStringList{"English", kGerman, kFrench, kSpanish}));
    int tag = 0;
    for (const QAction* item : form.Language1->actions()) {
        // The item's data is the language number, 0 for English and then 1, 2, 3 in word list
        // order. The same number is saved as Language in the settings.
        EXPECT_EQ(item->data().toInt(), tag++);
        EXPECT_TRUE(item->isCheckable());
        EXPECT_EQ(item->actionGroup(), form.LanguageGroup);
        // As a child of the form, the item is deleted with it.
        EXPECT_EQ(item->parent(), &form);
    }
    EXPECT_EQ(form.LanguageGroup->checkedAction(), form.English1);
    // Nothing is translated into the native language: the designed caption
    // keeps its accelerator.
    EXPECT_EQ(form.SpeedButton1->text(), "&File...");
    EXPECT_EQ(header(form.languagesModel()), "Languages");
    EXPECT_EQ(header(form.stringsModel()), "Native strings");
}

TEST_F(InterfaceLanguage, SavedLanguageShowsTheWindowsInIt)
{
    // The number has to be in the settings file before open(), which picks the language during
    // start-up.
    storeLanguage(1);
    auto windows = open();
    const brixo::TForm1& form = *windows.Form1;
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(form.LanguageGroup->checkedAction(), languageItem(form, kGerman));
    EXPECT_EQ(form.Kevra1->Language(), 1);
    EXPECT_EQ(form.SpeedButton1->text(), "&Datei...");
    EXPECT_EQ(form.SpeedButton4->text(), "Neue\n&Sprache");
    EXPECT_EQ(form.SpeedButton7->text(), "&R\u00fcck-\ng\u00e4ngig");
    EXPECT_EQ(form.New2->text(), "Neu");
    EXPECT_EQ(form.Recentfiles1->title(), "Zuletzt ge\u00f6ffnet");
    EXPECT_EQ(form.Language1->title(), "Sprache");
    // A language is listed under its own name, so this caption stays while the menu's title
    // changes.
    EXPECT_EQ(form.English1->text(), "English");
    EXPECT_EQ(form.OpenDialog2->Title, "Texte aus einer Datei importieren");
    EXPECT_EQ(form.OpenDialog1->Filter, "Sprachdateien (*.lng)|*.lng|Alle Dateien (*.*)|*.*");
    EXPECT_EQ(header(form.languagesModel()), "Sprachen");
    EXPECT_EQ(header(form.stringsModel()), "Originaltexte");
    EXPECT_EQ(windows.AboutForm->windowTitle(), "\u00dcber Brixo Editor");
    EXPECT_EQ(windows.AboutForm->Label3->text(), "Von den Entwicklern des Brixo Editor.");
    // Messages follow the language too, their buttons as well.
    EXPECT_EQ(form.Translate("Select languages first!"), "Bitte zuerst Sprachen ausw\u00e4hlen!");
    // Asks the application's translators, as Qt does for the captions of its standard buttons.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Ja");
}

TEST_F(InterfaceLanguage, ThirdLanguageIsAcceptedAndAFourthRefused)
{
    // The interface word list has three languages, so 3 is the last valid number and 4 the first
    // one refused.
    storeLanguage(3);
    {
        auto windows = open();
        EXPECT_TRUE(shown_.empty());
        EXPECT_EQ(windows.Form1->LanguageGroup->checkedAction(), languageItem(*windows.Form1, kSpanish));
        EXPECT_EQ(windows.Form1->SpeedButton1->text(), "&Archivo...");
    }
    // The first editor is gone by now: the inner block destroyed its windows before the settings
    // are written again for the second start.
    storeLanguage(4);
    auto windows = open();
    brixo::TForm1& form = *windows.Form1;
    // ASSERT, because shown_[0] below must exist.
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].kind, brixo::MessageKind::Error);
    EXPECT_EQ(shown_[0].text, "Invalid language!");
    EXPECT_EQ(form.LanguageGroup->checkedAction(), form.English1);
    EXPECT_EQ(form.SpeedButton1->text(), "&File...");
    // The refused number is kept and written back, so the message comes again.
    EXPECT_EQ(form.Settings.Language, 4);
    // Closing the form is what writes the settings back.
    EXPECT_TRUE(form.close());
    // Reads the file itself, so the check does not depend on what the form still holds in memory.
    QSettings stored(config_.file("Brixo Editor/Brixo Editor.ini").c_str(), QSettings::IniFormat);
    EXPECT_EQ(stored.value("Language").toString(), "4");
}

TEST_F(InterfaceLanguage, MissingWordListLeavesEnglishAlone)
{
    // The interface word list is looked for beside the program, and the fixture's files_ folder
    // holds none.
    brixo::SetProgramStart(qstr(files_.file("brixo-editor")), {});
    storeLanguage(2);
    auto windows = open();
    const brixo::TForm1& form = *windows.Form1;
    // Two messages in this order: first the missing file, then the saved number 2, which is
    // invalid when English is the only language.
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[0].text, "Couldn't find the file: " + qstr(files_.file("BrixoEditor.LNG")));
    EXPECT_EQ(shown_[1].text, "Invalid language!");
    EXPECT_EQ(menuTexts(form.Language1), QStringList{"English"});
    EXPECT_EQ(form.LanguageGroup->checkedAction(), form.English1);
    EXPECT_EQ(form.SpeedButton1->text(), "&File...");
}

TEST_F(InterfaceLanguage, SwitchingBackAndForthRestoresEveryText)
{
    // A word list with one language and two strings, and recent paths that
    // hold texts of the interface word list.
    const std::string list = files_.file("list.lng");
    kevra::writeWordList(list, {{"GERMAN"}, {{"Yes", "Ja"}, {"No", "Nein"}}});
    // File1 is left out on purpose of the test: the menu closes the gap and lists File2 right
    // after File0.
    writeSettings("[LastFiles]\nFile0=/tmp/Native strings/Open.lng\nFile2=/tmp/New.lng\n");
    brixo::SetProgramStart(QStringLiteral(BRIXO_BUILD_DIR "/brixo-editor"), {qstr(list)});
    auto windows = open();
    brixo::TForm1& form = *windows.Form1;
    ASSERT_TRUE(shown_.empty());
    // The list given as a parameter is opened at start-up and goes to the front of the recent
    // files.
    const QStringList recent = {qstr(list), "/tmp/Native strings/Open.lng", "/tmp/New.lng"};
    auto recentTexts = [&] {
        QStringList texts;
        for (const QAction* item : form.Recentfiles1->actions())
            texts << item->text().replace("&&", "&");
        return texts;
    };
    ASSERT_EQ(recentTexts(), recent);
    // Taken after the document is loaded and before the first switch, so that later differences
    // can come only from the switching.
    const auto englishForm = textsOf(&form);
    const auto englishAbout = textsOf(windows.AboutForm.get());

    pick(form, kGerman);
    EXPECT_EQ(form.Settings.Language, 1);
    EXPECT_EQ(form.SpeedButton3->text(), "Neuer\n&Text");
    EXPECT_EQ(form.Delete2->text(), "L\u00f6schen");
    EXPECT_EQ(windows.AboutForm->windowTitle(), "\u00dcber Brixo Editor");
    EXPECT_EQ(header(form.languagesModel()), "Sprachen");
    EXPECT_EQ(header(form.stringsModel()), "Originaltexte");
    // The line is put together from translated words and the counts of the open document, one
    // language and two strings, so it has to be built anew at each switch.
    EXPECT_EQ(form.StatusBar1->currentMessage(), "Sprachen: 1   Texte: 2");
    // Paths are data. Translating the parts of "/tmp/New.lng" would turn it into "/tmp/Neu.lng".
    EXPECT_EQ(recentTexts(), recent);

    // From German straight to French.
    pick(form, kFrench);
    // The German captions on show must not get in the way: each text has to reach French without a
    // stop at English.
    EXPECT_EQ(form.Settings.Language, 2);
    EXPECT_EQ(form.SpeedButton3->text(), "Nouveau\n&texte");
    EXPECT_EQ(form.Delete2->text(), "Supprimer");
    EXPECT_EQ(form.SpeedButton7->text(), "&D\u00e9faire");
    EXPECT_EQ(header(form.stringsModel()), "Textes d'origine");
    EXPECT_EQ(form.StatusBar1->currentMessage(), "Langues : 1   Textes : 2");
    EXPECT_EQ(recentTexts(), recent);

    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Oui");

    pick(form, "English");
    EXPECT_EQ(form.Settings.Language, 0);
    // With no translation to be found, translate gives its source text back.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Yes");
    EXPECT_EQ(header(form.languagesModel()), "Languages");
    EXPECT_EQ(header(form.stringsModel()), "Native strings");
    EXPECT_EQ(form.StatusBar1->currentMessage(), "Languages: 1   Strings: 2");
    EXPECT_EQ(recentTexts(), recent);
    // Every text is as it was before the first switch.
    const auto aboutAfter = textsOf(windows.AboutForm.get());
    // Each difference is an entry of its own, so a failure lists every text that did not come
    // back.
    const QStringList formChanges = differences(englishForm, textsOf(&form));
    EXPECT_TRUE(formChanges.isEmpty()) << formChanges.join('\n').toStdString();
    const QStringList aboutChanges = differences(englishAbout, aboutAfter);
    EXPECT_TRUE(aboutChanges.isEmpty()) << aboutChanges.join('\n').toStdString();
    // The document was never touched by the walks.
    EXPECT_EQ(form.Document.languageName(0), "GERMAN");
    // Changing the interface language is no edit of the word list.
    EXPECT_FALSE(form.Modified);
}

// The about box's lines take the length of their translation, and the
// maker's line stays clear of the button beside it.
TEST_F(InterfaceLanguage, AboutBoxLinesFitTheirTranslations)
{
    auto windows = open();
    brixo::TForm1& form = *windows.Form1;
    const brixo::TAboutForm& about = *windows.AboutForm;
    // English stands last because it is marked at the start, and picking the marked language
    // changes nothing. Each language follows another one, so a width left from the text before
    // would show.
    for (const QString& language : {kGerman, kFrench, kSpanish, QStringLiteral("English")}) {
        pick(form, language);
        for (const QLabel* line : {about.Label2, about.Label3, about.Label4}) {
            // sizeHint is the room the text needs in the current font; a narrower label would cut
            // it off.
            EXPECT_GE(line->width(), line->sizeHint().width()) << line->text().toStdString();
            EXPECT_LE(line->geometry().right(), about.width()) << line->text().toStdString();
        }
        EXPECT_LT(about.Label3->geometry().right(), about.SpeedButton1->x()) << about.Label3->text().toStdString();
    }
}

// A column caption is not cut off when its translation is longer.
TEST_F(InterfaceLanguage, ColumnsWidenForTheirTranslatedCaptions)
{
    auto windows = open();
    brixo::TForm1& form = *windows.Form1;
    // The column widths are measured on a window that is really shown.
    form.show();
    for (const QString& language : {kSpanish, kGerman, kFrench}) {
        pick(form, language);
        // sectionSizeHint is the width the header needs for the caption of column 0, so a smaller
        // section would cut the caption off.
        for (const QTreeView* view : {form.RzListView1, form.RzListView2})
            EXPECT_GE(view->header()->sectionSize(0), view->header()->sectionSizeHint(0))
                << view->model()->headerData(0, Qt::Horizontal).toString().toStdString();
    }
}

TEST_F(InterfaceLanguage, PickingTheMarkedLanguageDoesNothing)
{
    storeLanguage(1);
    auto windows = open();
    brixo::TForm1& form = *windows.Form1;
    // This message and the 7 below are marks: a real switch would replace them with the counts and
    // with 1.
    form.StatusBar1->showMessage("untouched");
    form.Settings.Language = 7;
    pick(form, kGerman);
    EXPECT_EQ(form.StatusBar1->currentMessage(), "untouched");
    EXPECT_EQ(form.Settings.Language, 7);
    EXPECT_EQ(form.LanguageGroup->checkedAction(), languageItem(form, kGerman));
    EXPECT_EQ(form.SpeedButton1->text(), "&Datei...");
}

// Every text the windows show has its own row in the interface word list, so
// that no text is left in English (the web address is no text).
TEST_F(InterfaceLanguage, EveryWindowTextIsInTheInterfaceWordList)
{
    const auto contents = kevra::readWordListStrict(BRIXO_INTERFACE_LNG);
    // Drops '&' and upper-cases ASCII letters, so that a caption and its row compare equal
    // whatever their accelerator or case.
    auto folded = [](QString s) {
        s.remove('&');
        for (QChar& c : s)
            if (c >= 'a' && c <= 'z')
                c = QChar(c.unicode() - 'a' + 'A');
        return s;
    };
    std::set<QString> natives;
    // Column 0 of a row holds the native text, which the windows' captions are looked up by.
    for (const auto& row : contents.rows)
        natives.insert(folded(qstr(row[0])));

    // Built directly and not through open(), so the windows still show their designed English
    // texts.
    brixo::TForm1 form;
    brixo::TAboutForm about;
    brixo::TLNameForm nameForm;
    brixo::TTextForm textForm;
    brixo::TEncodingForm encodingForm;
    const QObject* windows[] = {&form, &about, &nameForm, &textForm, &encodingForm};
    // What Qt derives from other texts, the user's own text, and file names.
    const QStringList skipped = {"iconText", "toolTip", "plainText", "html", "DefaultExt", "FileName"};
    for (const QObject* window : windows)
        for (auto [key, value] : textsOf(window)) {
            // The part of the key after its last dot is compared with the skipped names. remove()
            // changes value itself, so the tests after it and the failure message see the text
            // without '&'.
            if (value.remove('&').isEmpty() || skipped.contains(key.section('.', -1)) || value == about.WebAddress)
                continue;
            EXPECT_TRUE(natives.count(folded(value))) << key.toStdString() << ": " << value.toStdString();
        }
}
