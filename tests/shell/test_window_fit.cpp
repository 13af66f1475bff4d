// The main window in every interface language: the find bar takes the width
// the window has and never widens it, and still shows its hint, its options,
// its count and its close button whole; the message boxes' titles speak the
// language too.
#include "editor/ui/dialogs/qt_prompter.h"
#include "editor/ui/main_form.h"
#include "editor/ui/main_form_startup.h"
#include "editor/ui/models/languages_model.h"
#include "editor/ui/widgets/find_bar.h"
#include "editor/ui/widgets/language_progress.h"
#include "kevra/core/wordlist_file.h"
#include "kevra/kevra.h"

#include "editor_home.h"
#include "recording_prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

class WindowFit : public EditorHomeTest {
protected:
    brixo::EditorWindows start(int language, const std::string& list)
    {
        storeLanguage(language);
        setCommandLine({QString::fromStdString(list)});
        return brixo::CreateEditorWindows(std::make_unique<RecordingPrompter>(shown_));
    }
    std::string aList()
    {
        kevra::WordListContents contents{{"DEUTSCH-SCHWEIZ", "FRAN\xC3\x87" "AIS"}, {}};
        for (int j = 0; j < 1234; ++j)
            contents.rows.push_back({"String " + std::to_string(j), j % 3 ? "Text" : "", ""});
        const std::string path = files_.file("list.lng");
        kevra::writeWordList(path, contents);
        return path;
    }

    static void settle() { QApplication::processEvents(); }

    // The part lies inside the window and is as wide as its text wants.
    static void expectWhole(const QWidget& form, const QWidget& part, int wanted, const char* what)
    {
        const QRect inForm(part.mapTo(&form, QPoint(0, 0)), part.size());
        EXPECT_TRUE(part.isVisible()) << what;
        EXPECT_LE(inForm.right(), form.width() - 1) << what;
        EXPECT_GE(part.width(), wanted) << what;
    }

    std::vector<RecordingPrompter::Shown> shown_;
};

TEST_F(WindowFit, TheFindBarKeepsTheWindowsWidthAndShowsItsCountInEveryLanguage)
{
    const std::string list = aList();
    for (const int language : {0, 1, 2, 3}) {
        for (const int width : {800, 662}) {
            SCOPED_TRACE("language " + std::to_string(language) + ", " + std::to_string(width) + " pixels");
            auto windows = start(language, list);
            brixo::TForm1& form = *windows.Form1;
            form.resize(width, 600);
            form.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
            settle();
            ASSERT_EQ(form.width(), width);

            form.showFindBar();
            settle();
            EXPECT_EQ(form.width(), width);
            brixo::FindBar& bar = *form.FindBar1;
            if (width == 800) {
                const QLineEdit& edit = *bar.FindEdit;
                expectWhole(form, edit, edit.fontMetrics().horizontalAdvance(edit.placeholderText()), "hint");
                expectWhole(form, *bar.CountLabel, bar.CountLabel->sizeHint().width(), "count");
                expectWhole(form, *bar.CloseButton, bar.CloseButton->sizeHint().width(), "close button");
                // Nothing is cut short: the options take a row of their own if need be.
                for (const QCheckBox* option : bar.findChildren<QCheckBox*>())
                    expectWhole(form, *option, option->sizeHint().width(), "option");
                // The hint of the untranslated filter with no language ticked.
                bar.UntranslatedBox->setChecked(true);
                settle();
                EXPECT_EQ(bar.CountLabel->text(),
                          form.Translate(QStringLiteral("Tick a language to see its untranslated strings")));
                expectWhole(form, *bar.CountLabel, bar.CountLabel->sizeHint().width(), "tick hint");
                EXPECT_EQ(form.width(), width);
                form.languagesModel()->setTicked(0, true);
                EXPECT_TRUE(bar.CountLabel->text().startsWith(QStringLiteral("412 "))) << bar.CountLabel->text().toStdString();
            }
            form.closeFindBar();
            settle();
            EXPECT_EQ(form.width(), width);
            EXPECT_TRUE(shown_.empty());
        }
    }
}

// The languages list at the window's designed size: a name of 16 letters
// has its room beside the bar, the one column spans the list and nothing
// scrolls sideways.
TEST_F(WindowFit, TheLanguagesListShowsLongNamesWholeWithoutScrollingSideways)
{
    auto windows = start(1, aList());
    brixo::TForm1& form = *windows.Form1;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    settle();
    QTreeView& list = *form.RzListView1;
    EXPECT_EQ(list.header()->sectionSize(0), list.viewport()->width());
    EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
    EXPECT_LE(brixo::ProgressDelegate::widthForName(list, QStringLiteral("ABCDEFGHIJKLMNOP")), list.viewport()->width());
}

TEST_F(WindowFit, MessageBoxTitlesSpeakTheInterfaceLanguage)
{
    brixo::TForm1 form;
    form.Kevra1->LoadLanguageList(QStringLiteral(BRIXO_INTERFACE_LNG));
    const auto* prompter = dynamic_cast<const brixo::QtPrompter*>(&form.prompter());
    ASSERT_NE(prompter, nullptr);
    using K = brixo::MessageKind;
    const struct {
        int language;
        const char* error;
        const char* warning;
        const char* confirm;
    } cases[] = {
        {0, "Error", "Warning", "Confirm"},
        {1, "Fehler", "Warnung", "Best\xC3\xA4tigen"},
        {2, "Erreur", "Avertissement", "Confirmer"},
        {3, "Error", "Advertencia", "Confirmar"},
    };
    for (const auto& c : cases) {
        form.Kevra1->SetLanguage(c.language);
        EXPECT_EQ(prompter->titleFor(K::Error), QString::fromUtf8(c.error));
        EXPECT_EQ(prompter->titleFor(K::Warning), QString::fromUtf8(c.warning));
        EXPECT_EQ(prompter->titleFor(K::Confirmation), QString::fromUtf8(c.confirm));
    }
}

} // namespace
