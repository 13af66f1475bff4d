// The Tools menu's line-end option and pseudo-translation, through the window.
#include "form_fixture.h"

#include "editor/ui/dialogs/name_form.h"
#include "editor/ui/models/languages_model.h"
#include "editor/ui/widgets/flat_button.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>

namespace brixo::test {
namespace {

// Drives the window's menu actions and checks what they leave behind in the document, the
// settings, the list models and the undo state. Each test loads a small word list and queues its
// replies in `prompter` before the action starts, because the dialogs and questions come up while
// the action is running. The resulting document is then compared with the expected texts, and the
// models are checked separately, since a correct document does not prove that the lists on screen
// were told about the change.
class ToolsCommands : public FormTest {
protected:
    void open(const kevra::WordListContents& contents) { form.LoadFile(writeList("open.lng", contents)); }
    kevra::WordListContents doc() const { return form.Document.toContents(); }

    // Has to be called before the command that asks for the name. The text is captured by value
    // because the lambda runs after this function has returned. The cast is to a reference, so a
    // dialog of another type throws `std::bad_cast` instead of being clicked blindly.
    void answerName(const QString& text)
    {
        prompter->dialogActions.push_back([text](QDialog& d) {
            auto& dialog = dynamic_cast<TLNameForm&>(d);
            dialog.Edit1->setText(text);
            dialog.SpeedButton1->click();
        });
    }
};

struct LineEndCase {
    bool lfEndsLines;
    const char* command; // "import" or "scan"
    // The native strings expected afterwards, in document order.
    std::vector<std::string> rows;
};

TEST_F(ToolsCommands, TheLineEndOptionDecidesHowImportAndScanSplitLfFiles)
{
    const QString text = QString::fromStdString(dir.write("lf.txt", "Open\nSave\n"));
    // The first literal is not closed on its line, which makes the two readings differ. If LF does
    // not end a line, the literal runs on to the quote before Save, giving "open\nb := ", and the
    // last quote opens another that holds only "\n". If LF ends a line, the literal stops there
    // and the result is "open" and "Save".
    const QString source = QString::fromStdString(dir.write("lf.pas", "a := 'open\nb := 'Save'\n"));
    const LineEndCase cases[] = {
        {false, "import", {"Open\nSave\n"}},
        {true, "import", {"Open", "Save"}},
        {false, "scan", {"open\nb := ", "\n"}},
        {true, "scan", {"open", "Save"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.lfEndsLines ? " with LF" : " without LF"));
        // Starts each case from a list without rows, so the natives read below come from this
        // command alone.
        open({{"DE"}, {}});
        // `trigger()` flips a checkable action, and the same window serves all four cases, so it
        // is called only when the state differs from the one wanted.
        if (form.LfEndsLines1->isChecked() != c.lfEndsLines)
            form.LfEndsLines1->trigger();
        EXPECT_EQ(form.Settings.LfEndsLines, c.lfEndsLines);
        const bool import = std::string(c.command) == "import";
        prompter->fileAnswers = {{import ? text : source}};
        // Of the four cases, only this one queues an answer: a scan with the option off is
        // expected to go ahead without a question.
        if (import && !c.lfEndsLines)
            prompter->answers = {MessageAnswer::No}; // the offer to read it again is declined
        (import ? form.Importstrings1 : form.ScanDelphi45projectforstringsDPRfiles1)->trigger();
        std::vector<std::string> natives;
        for (int j = 0; j < form.Document.rowCount(); ++j)
            natives.emplace_back(form.Document.native(j));
        EXPECT_EQ(natives, c.rows);
        EXPECT_EQ(form.stringsModel()->rowCount(), static_cast<int>(c.rows.size()));
    }
}

// A text whose lines end with LF alone, imported with the option off: the
// window says so and offers to import it again with the option on. Yes
// imports its lines, in one undo step; No imports it as it reads.
TEST_F(ToolsCommands, AnLfOnlyImportOffersToReadItAgainWithTheOption)
{
    const QString text = QString::fromStdString(dir.write("lf.txt", "Open\nSave\n"));
    const struct {
        MessageAnswer answer;
        // The whole list after the import, including the row that was there before.
        std::vector<std::string> rows;
        // Yes leaves the option switched on for later imports as well, while No leaves it off.
        bool optionOn;
    } cases[] = {
        {MessageAnswer::Yes, {"Keep", "Open", "Save"}, true},
        {MessageAnswer::No, {"Keep", "Open\nSave\n"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer == MessageAnswer::Yes ? "yes" : "no");
        // The row "Keep" shows that an import adds to the list, and it gives the undo below a
        // state to return to that is not empty.
        open({{"DE"}, {{"Keep", ""}}});
        // The Yes case leaves the option on, which would suppress the question in the No case that
        // follows.
        if (form.LfEndsLines1->isChecked())
            form.LfEndsLines1->trigger();
        prompter->messages.clear();
        prompter->fileAnswers = {{text}};
        prompter->answers = {c.answer};
        form.Importstrings1->trigger();
        // Stops the test here if there is no message, because the checks below index the first
        // one.
        ASSERT_EQ(prompter->messages.size(), 1u);
        EXPECT_EQ(prompter->messages[0].kind, MessageKind::Confirmation);
        EXPECT_EQ(prompter->messages[0].buttons, MessageButtons::YesNo);
        // The question has to name the file it is about and quote the option as the menu words it.
        EXPECT_TRUE(prompter->messages[0].text.contains(text));
        EXPECT_TRUE(prompter->messages[0].text.contains("\"Lines end at LF too\""));
        std::vector<std::string> natives;
        for (int j = 0; j < form.Document.rowCount(); ++j)
            natives.emplace_back(form.Document.native(j));
        EXPECT_EQ(natives, c.rows);
        EXPECT_EQ(form.stringsModel()->rowCount(), static_cast<int>(c.rows.size()));
        EXPECT_EQ(form.LfEndsLines1->isChecked(), c.optionOn);
        EXPECT_EQ(form.Settings.LfEndsLines, c.optionOn);
        // After Yes the list goes from three rows back to one with a single call, so the imported
        // lines are not separate steps.
        form.SpeedButton7Click(); // one undo step takes the whole import back
        EXPECT_EQ(doc(), (kevra::WordListContents{{"DE"}, {{"Keep", ""}}}));
    }
    // With the option on, or a text with CR LF, nothing is asked.
    prompter->messages.clear();
    // The No case ended with the option off. No answer is queued for this import of the same LF
    // file, and the message list must stay empty.
    form.LfEndsLines1->setChecked(true);
    prompter->fileAnswers = {{text}};
    form.Importstrings1->trigger();
    EXPECT_TRUE(prompter->messages.empty());
}

TEST_F(ToolsCommands, PseudoTranslationAddsALanguageInOneUndoStep)
{
    // The literal is split after `\xB6` because the next letter, f, is a hexadecimal digit and
    // would be read as part of the escape. The second row has an empty native string, to show what
    // the fill does with it.
    const kevra::WordListContents before{{"DE"}, {{"Open file", "Datei \xC3\xB6" "ffnen"}, {"", ""}}};
    open(before);
    answerName(QStringLiteral("pseudo"));
    form.Pseudotranslation1->trigger();
    EXPECT_EQ(prompter->dialogsRun, (std::vector<QString>{"LNameForm"}));
    // The typed name is stored in capitals. The fill is made from the native string, not from the
    // German text: the nine characters of "Open file" get accents, five middle dots are added and
    // brackets go round the whole. The empty row stays empty, without brackets.
    EXPECT_EQ(doc(), (kevra::WordListContents{
                         {"DE", "PSEUDO"},
                         {{"Open file", "Datei \xC3\xB6" "ffnen",
                           "[\xC3\x96p\xC3\xA9\xC3\xB1 f\xC3\xAD\xC4\xBC\xC3\xA9\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7]"},
                          {"", "", ""}}}));
    EXPECT_TRUE(form.Modified);
    EXPECT_EQ(form.languagesModel()->rowCount(), 2);
    // Column 0 holds the native strings, so two languages make three columns and the new language
    // is column 2.
    EXPECT_EQ(form.stringsModel()->columnCount(), 3);
    EXPECT_EQ(form.stringsModel()->data(form.stringsModel()->index(0, 2), Qt::DisplayRole).toString(),
              QString::fromUtf8("[\xC3\x96p\xC3\xA9\xC3\xB1 f\xC3\xAD\xC4\xBC\xC3\xA9\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7]"));

    form.SpeedButton7->click();
    EXPECT_EQ(doc(), before);
    // With the undo button disabled again no second step is left, so adding the language and
    // filling it were recorded together.
    EXPECT_FALSE(form.SpeedButton7->isEnabled()) << "the fill is one step";
    EXPECT_EQ(form.stringsModel()->columnCount(), 2);
}

TEST_F(ToolsCommands, PseudoTranslationRefillsALanguageOfThatName)
{
    // The existing name differs from the typed one in case only. It must be matched all the same,
    // and it keeps its own spelling and its place before "DE".
    open({{"Pseudo", "DE"}, {{"Save", "old", "Speichern"}}});
    answerName(QStringLiteral("PSEUDO"));
    form.Pseudotranslation1Click();
    // Stops on a mismatch, since the checks below address the languages by index: 0 is the
    // refilled one, 1 must be untouched.
    ASSERT_EQ(form.Document.languageNames(), (std::vector<std::string>{"Pseudo", "DE"}));
    EXPECT_EQ(form.Document.translation(0, 1), "Speichern");
    EXPECT_NE(form.Document.translation(0, 0), "old");
    EXPECT_EQ(form.Document.translation(0, 0).front(), '[');
}

TEST_F(ToolsCommands, ACancelledPseudoTranslationChangesNothing)
{
    open({{"DE"}, {{"Save", ""}}});
    // Presses the other button of the dialog, the one that leaves without a name being accepted.
    prompter->dialogActions.push_back([](QDialog& d) { dynamic_cast<TLNameForm&>(d).SpeedButton2->click(); });
    form.Pseudotranslation1Click();
    EXPECT_EQ(form.Document.languageCount(), 1);
    EXPECT_FALSE(form.Modified);
    // A cancelled command must not leave an empty undo step behind either.
    EXPECT_FALSE(form.SpeedButton7->isEnabled());
}

} // namespace
} // namespace brixo::test
