// The editor driven from the keyboard in its interface languages, and the
// window title, which names the open file exactly in every language.
#include "editor/shell/program_start.h"
#include "editor/ui/dialogs/about_form.h"
#include "editor/ui/dialogs/encoding_form.h"
#include "editor/ui/dialogs/file_dialogs.h"
#include "editor/ui/dialogs/name_form.h"
#include "editor/ui/dialogs/text_form.h"
#include "editor/ui/interface_translation.h"
#include "editor/ui/main_form.h"
#include "editor/ui/main_form_startup.h"
#include "editor/ui/models/languages_model.h"
#include "editor/ui/models/strings_model.h"
#include "editor/ui/widgets/find_bar.h"
#include "editor/ui/widgets/flat_button.h"
#include "kevra/core/wordlist_file.h"
#include "kevra/kevra.h"

#include "editor_home.h"
#include "support/temp_dir.h"
#include "window_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

QString qstr(const std::string& s)
{
    return QString::fromStdString(s);
}

// Answers what the window asks: OK to messages, dialogs through `onDialog`.
class KeyboardPrompter : public brixo::Prompter {
public:
    std::function<int(QDialog&)> onDialog;

    brixo::MessageAnswer message(QWidget*, brixo::MessageKind, const QString& text, brixo::MessageButtons) override
    {
        ADD_FAILURE() << "unexpected message: " << text.toStdString();
        return brixo::MessageAnswer::Ok;
    }
    int runDialog(QDialog& dialog) override { return onDialog ? onDialog(dialog) : int(QDialog::Rejected); }
    bool chooseOpenFile(QWidget*, brixo::TOpenDialog&) override { return false; }
    bool chooseOpenFiles(QWidget*, brixo::TOpenDialog&) override { return false; }
    bool chooseSaveFile(QWidget*, brixo::TSaveDialog&) override { return false; }
};

class KeyboardAccess : public EditorHomeTest {
protected:
    // The editor started in a saved interface language, opening `file`.
    brixo::EditorWindows start(int language, const QString& file = {})
    {
        storeLanguage(language);
        setCommandLine(file.isEmpty() ? QStringList() : QStringList{file});
        auto p = std::make_unique<KeyboardPrompter>();
        prompter_ = p.get();
        return brixo::CreateEditorWindows(std::move(p));
    }

    static void showActive(QWidget& window)
    {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    static void pick(brixo::TForm1& form, int language)
    {
        for (QAction* item : form.Language1->actions())
            if (item->data().toInt() == language)
                return item->trigger();
        FAIL() << "no language " << language;
    }

    KeyboardPrompter* prompter_ = nullptr;
};

// The accelerator letter of a caption, upper case; empty when it has none.
QString letterOf(const QString& caption)
{
    const QKeySequence key = QKeySequence::mnemonic(caption);
    return key.isEmpty() ? QString() : key.toString().section('+', -1).toUpper();
}

// The controls that share one window's keys: its buttons, or the items of
// one menu.
std::map<QString, QStringList> keyGroupsOf(const QWidget& window)
{
    std::map<QString, QStringList> groups;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        groups[window.objectName()] << button->text();
    for (const QMenu* menu : window.findChildren<QMenu*>()) {
        QStringList& items = groups[window.objectName() + '/' + menu->objectName()];
        for (const QAction* item : menu->actions())
            if (!item->isSeparator())
                items << item->text();
    }
    return groups;
}

} // namespace

TEST_F(KeyboardAccess, AltOpensTheFileMenuInEnglishAndGerman)
{
    const struct {
        int language;
        Qt::Key key;
        const char* caption;
    } cases[] = {{0, Qt::Key_F, "&File..."}, {1, Qt::Key_D, "&Datei..."}};
    for (const auto& c : cases) {
        auto windows = start(c.language);
        brixo::TForm1& form = *windows.Form1;
        EXPECT_EQ(form.SpeedButton1->text(), c.caption);
        showActive(form);
        ASSERT_FALSE(form.PopupMenu2->isVisible());
        QTest::keyClick(&form, c.key, Qt::AltModifier);
        // A button pressed by its accelerator shows itself pressed first.
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.PopupMenu2->isVisible(); }, 2000)) << c.caption;
        form.PopupMenu2->hide();
    }
}

// "Non" typed into the translation, then Alt+O: OK is pressed and the text
// stored is "Non", without an "o" from the key.
TEST_F(KeyboardAccess, AltOPressesOkInTheTranslateDialog)
{
    const std::string list = files_.file("list.lng");
    kevra::writeWordList(list, {{"FRENCH"}, {{"No", ""}}});
    for (const int language : {0, 1}) {
        auto windows = start(language, qstr(list));
        brixo::TForm1& form = *windows.Form1;
        form.languagesModel()->setTicked(0, true);
        form.RzListView2->selectionModel()->select(form.stringsModel()->index(0, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QString okCaption;
        prompter_->onDialog = [&](QDialog& dialog) {
            auto& text = dynamic_cast<brixo::TTextForm&>(dialog);
            okCaption = text.SpeedButton1->text();
            dialog.setResult(-1);
            showActive(dialog);
            QTest::keyClicks(text.Memo1, QStringLiteral("Non"));
            QTest::keyClick(text.Memo1, Qt::Key_O, Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 2000));
            return dialog.result();
        };
        form.RzListView2DblClick();
        EXPECT_EQ(okCaption, "&OK");
        EXPECT_EQ(form.Document.translation(0, 0), "Non") << "language " << language;
        EXPECT_TRUE(form.Modified);
    }
}

// Every caption designed with an accelerator has one in every language, and
// no two controls of a window (or items of a menu) share a letter.
TEST_F(KeyboardAccess, AcceleratorsAreKeptAndDistinctInEveryLanguage)
{
    std::map<QString, QString> designed; // group + caption position -> English letter
    std::map<QString, QString> englishLetters; // group -> its letters, sorted
    for (const int language : {0, 1, 2, 3}) {
        auto windows = start(language);
        ASSERT_EQ(windows.Form1->Kevra1->Language(), language);
        brixo::TTextForm textForm;
        brixo::TLNameForm nameForm;
        brixo::TEncodingForm encodingForm;
        brixo::TranslateFromNative(*windows.Form1->Kevra1, &textForm);
        brixo::TranslateFromNative(*windows.Form1->Kevra1, &nameForm);
        brixo::TranslateFromNative(*windows.Form1->Kevra1, &encodingForm);
        const QWidget* shown[] = {windows.Form1.get(), windows.AboutForm.get(), &textForm, &nameForm, &encodingForm};
        for (const QWidget* window : shown) {
            for (const auto& [group, captions] : keyGroupsOf(*window)) {
                std::map<QString, QString> owner;
                for (int i = 0; i < captions.size(); ++i) {
                    const QString key = group + '#' + QString::number(i);
                    const QString letter = letterOf(captions[i]);
                    if (language == 0) {
                        designed[key] = letter;
                        englishLetters[group] += letter;
                    } else if (!designed[key].isEmpty()) {
                        EXPECT_FALSE(letter.isEmpty()) << "language " << language << ", " << key.toStdString()
                                                       << ": " << captions[i].toStdString() << " has no accelerator";
                    }
                    if (letter.isEmpty())
                        continue;
                    const auto [at, fresh] = owner.emplace(letter, captions[i]);
                    EXPECT_TRUE(fresh) << "language " << language << ", " << group.toStdString() << ": "
                                       << captions[i].toStdString() << " and " << at->second.toStdString()
                                       << " share " << letter.toStdString();
                }
            }
        }
    }
    for (auto& [group, letters] : englishLetters)
        std::sort(letters.begin(), letters.end());
    EXPECT_EQ(englishLetters["Form1"], "FHLRSTU");
    EXPECT_EQ(englishLetters["TextForm"], "CO");
    EXPECT_EQ(englishLetters["EncodingForm"], "C");
}

// Back in English the windows show the designed captions again, accelerators
// included, after any tour of the other languages.
TEST_F(KeyboardAccess, EnglishBringsBackTheDesignedCaptions)
{
    auto windows = start(0);
    brixo::TForm1& form = *windows.Form1;
    const auto designedForm = textsOf(&form);
    const auto designedAbout = textsOf(windows.AboutForm.get());
    EXPECT_EQ(form.SpeedButton4->text(), "New\n&Language");
    for (const int language : {1, 2, 3, 1, 0}) {
        pick(form, language);
        EXPECT_FALSE(letterOf(form.SpeedButton1->text()).isEmpty()) << form.SpeedButton1->text().toStdString();
    }
    // Objects that layouts made on the way have only empty texts.
    for (const auto& [before, after] : {std::pair{designedForm, textsOf(&form)},
                                        std::pair{designedAbout, textsOf(windows.AboutForm.get())}}) {
        for (const auto& [key, value] : after) {
            const auto was = before.find(key);
            EXPECT_EQ(value, was == before.end() ? QString() : was->second) << key.toStdString();
        }
        EXPECT_GE(after.size(), before.size());
    }
}

// The title shows the opened path exactly: no "&" lost, no word of the
// interface word list translated, at start and after every switch.
TEST_F(KeyboardAccess, TitleNamesTheFileExactlyInEveryLanguage)
{
    const struct {
        int language;
        const char* name;
    } cases[] = {{0, "semi;amp&.lng"}, {1, "semi;amp&.lng"}, {1, "Open.lng"}, {1, "Import word strings.lng"}};
    for (const auto& c : cases) {
        const std::string path = files_.file(c.name);
        kevra::writeWordList(path, {{"GERMAN"}, {{"Yes", "Ja"}}});
        auto windows = start(c.language, qstr(path));
        brixo::TForm1& form = *windows.Form1;
        const QString title = "Brixo Editor - " + qstr(path);
        EXPECT_EQ(form.windowTitle(), title);
        for (const int language : {2, 1, 0}) {
            pick(form, language);
            EXPECT_EQ(form.windowTitle(), title) << "after a switch to " << language;
        }
    }
}

// A file opened after start-up keeps its exact name through a switch too,
// and the title without a file is translated as before.
TEST_F(KeyboardAccess, TitleOfALaterFileStaysAndThePlainTitleIsTranslated)
{
    auto windows = start(1);
    brixo::TForm1& form = *windows.Form1;
    EXPECT_EQ(form.windowTitle(), "Brixo Editor");
    EXPECT_EQ(windows.AboutForm->windowTitle(), "\u00dcber Brixo Editor");
    const std::string path = files_.file("Open&Save.lng");
    kevra::writeWordList(path, {{"GERMAN"}, {}});
    ASSERT_TRUE(form.LoadFile(qstr(path)));
    for (const int language : {0, 2}) {
        pick(form, language);
        EXPECT_EQ(form.windowTitle(), "Brixo Editor - " + qstr(path));
    }
}

// What the user typed into the find field stays through interface switches,
// even when it is a native string of the interface word list.
TEST_F(KeyboardAccess, TheFindFieldKeepsWhatTheUserTypedThroughLanguageSwitches)
{
    auto windows = start(0);
    brixo::TForm1& form = *windows.Form1;
    form.showFindBar();
    form.FindBar1->FindEdit->setText(QStringLiteral("Open"));
    for (int language : {1, 2, 0}) {
        pick(form, language);
        EXPECT_EQ(form.FindBar1->FindEdit->text(), QStringLiteral("Open")) << "language " << language;
    }
}
