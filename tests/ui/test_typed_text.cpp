// Texts typed into a Windows-1252 word list that the code page cannot hold:
// the user converts the list to UTF-8 with the edit (one undo step), or the
// edit is not made. Nothing is stored with '?' for a character.

#include "form_fixture.h"

#include "editor/document/document_rules.h"
#include "editor/ui/dialogs/encoding_form.h"
#include "editor/ui/dialogs/name_form.h"
#include "editor/ui/dialogs/text_form.h"
#include "editor/ui/models/languages_model.h"
#include "editor/ui/widgets/flat_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace brixo::test {
namespace {

using A = MessageAnswer;

// Windows-1252 bytes: "FRANÇAIS", "café".
const kevra::WordListContents k1252{{"FRAN\xC7" "AIS"}, {{"caf\xE9", "caf\xE9"}, {"Open", ""}}};
// The same texts in UTF-8.
const std::string kFrancais = "FRAN\xC3\x87" "AIS";
// In UTF-8 the é takes two bytes, C3 A9, where the Windows-1252 list has the single byte E9.
// Comparing bytes therefore shows which encoding a text is stored in.
const std::string kCafe = "caf\xC3\xA9";
// "Łódź 日本": ó is in the code page, the other four are not.
const std::string kTyped = "\xC5\x81\xC3\xB3" "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC";
// The label lists the characters in the order they occur in the text, each with its code point,
// separated by a comma and two spaces. The ó, the d and the space are left out because the code
// page has them.
const char* const kNotHeld = "\xC5\x81 U+0141,  \xC5\xBA U+017A,  \xE6\x97\xA5 U+65E5,  \xE6\x9C\xAC U+672C";

enum class Command { Translate, NewString, RenameString, NewLanguage, RenameLanguage };

struct TypedCase {
    const char* name;
    Command command;
    // Covers the untouched texts too: the conversion re-encodes the whole list, not just the cell
    // that was edited.
    kevra::WordListContents converted; // the list after the edit, in UTF-8
};

// GoogleTest finds this overload through the argument's namespace and prints the case by name
// instead of dumping the bytes of the struct.
void PrintTo(const TypedCase& c, std::ostream* os)
{
    *os << c.name;
}

// Language names are normalised on input, so the expected name goes through the same function as
// the typed one. It must be defined before `kCases`, because namespace-scope objects in one source
// file are initialised from top to bottom and the table copies its value.
const std::string kTypedName = languageNameFromInput(kTyped);

// The edits aim at row 1, "Open", or at language 0, so row 0 shows the effect of the conversion
// alone. A new language gives both rows one more empty cell, and a renamed string keeps its empty
// translation.
const TypedCase kCases[] = {
    {"Translate", Command::Translate, {{kFrancais}, {{kCafe, kCafe}, {"Open", kTyped}}}},
    {"NewString", Command::NewString, {{kFrancais}, {{kCafe, kCafe}, {"Open", ""}, {kTyped, ""}}}},
    {"RenameString", Command::RenameString, {{kFrancais}, {{kCafe, kCafe}, {kTyped, ""}}}},
    {"NewLanguage", Command::NewLanguage, {{kFrancais, kTypedName}, {{kCafe, kCafe, ""}, {"Open", "", ""}}}},
    {"RenameLanguage", Command::RenameLanguage, {{kTypedName}, {{kCafe, kCafe}, {"Open", ""}}}},
};

// The parameter pairs a command with the answer to the encoding question: true converts the list,
// false cancels the edit.
class TypedText : public FormTest, public ::testing::WithParamInterface<std::tuple<TypedCase, bool>> {
protected:
    void SetUp() override
    {
        file = writeList("list.lng", k1252);
        ASSERT_TRUE(form.LoadFile(file));
        // A precondition: the typed characters raise the question only while the list is in the
        // code page.
        ASSERT_EQ(form.Encoding, CellEncoding::Windows1252);
    }

    // Runs the command with `text` typed into its dialog, then answers the
    // question about the characters: convert, or cancel.
    void run(Command command, const QString& text, bool convert)
    {
        // Copies the label's text into the fixture while the dialog is still open, so that the
        // test can check it after the command has returned.
        auto answer = [this, convert](QDialog& d) {
            auto& dialog = dynamic_cast<TEncodingForm&>(d);
            shownCharacters = dialog.CharactersLabel->text();
            (convert ? dialog.ConvertButton : dialog.CancelButton)->click();
        };
        // The reply to the encoding question is queued from inside the first dialog, before its
        // button is clicked, so it is already waiting when the second dialog opens.
        auto typeLine = [this, text, answer](QDialog& d) {
            prompter->dialogActions.push_back(answer);
            auto& dialog = dynamic_cast<TLNameForm&>(d);
            dialog.Edit1->setText(text);
            dialog.SpeedButton1->click();
        };
        // The counterpart for `TTextForm`, which the translate and new string commands open. The
        // two renames and the new language use the name dialog instead.
        auto typeText = [this, text, answer](QDialog& d) {
            prompter->dialogActions.push_back(answer);
            auto& dialog = dynamic_cast<TTextForm&>(d);
            dialog.Memo1->setText(text);
            dialog.SpeedButton1->click();
        };
        auto* rows = form.RzListView2->selectionModel();
        switch (command) {
        // Translating needs both a ticked language and a selected row. Row 1 has no translation
        // yet, so the typed text fills an empty cell.
        case Command::Translate:
            form.languagesModel()->setTicked(0, true);
            rows->select(form.stringsModel()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            prompter->dialogActions.push_back(typeText);
            form.RzListView2DblClick();
            break;
        case Command::NewString:
            prompter->dialogActions.push_back(typeText);
            form.SpeedButton3Click();
            break;
        case Command::RenameString:
            rows->select(form.stringsModel()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            prompter->dialogActions.push_back(typeLine);
            form.Rename2Click();
            break;
        case Command::NewLanguage:
            prompter->dialogActions.push_back(typeLine);
            form.SpeedButton4Click();
            break;
        // Renaming acts on the selected language, so it is selected here and not ticked.
        case Command::RenameLanguage:
            form.RzListView1->selectionModel()->select(form.languagesModel()->index(0),
                                                        QItemSelectionModel::ClearAndSelect);
            prompter->dialogActions.push_back(typeLine);
            form.RzListView1DblClick();
            break;
        }
    }

    QString file;
    // Stays empty if the encoding dialog never opens.
    QString shownCharacters;
};

TEST_P(TypedText, ConvertsTheListWithTheEditOrLeavesItAlone)
{
    const auto& [c, convert] = GetParam();
    // The bytes on disk before the edit, kept for the comparison after saving at the end.
    const std::string before = TempDir::read(file.toStdString());
    run(c.command, QString::fromStdString(kTyped), convert);
    // The command's own dialog and then the encoding dialog, with nothing else in between; the
    // next check relies on index 1 being present.
    ASSERT_EQ(prompter->dialogsRun.size(), 2u);
    EXPECT_EQ(prompter->dialogsRun[1], "EncodingForm");
    EXPECT_EQ(shownCharacters, QString::fromUtf8(kNotHeld));

    if (!convert) {
        EXPECT_EQ(form.Document.toContents(), k1252) << "nothing changes";
        EXPECT_EQ(form.Encoding, CellEncoding::Windows1252);
        EXPECT_FALSE(form.Modified);
        // Cancelling must not record a step that undoes nothing.
        EXPECT_FALSE(form.UndoStates.canUndo());
        return;
    }
    EXPECT_EQ(form.Document.toContents(), c.converted);
    EXPECT_EQ(form.Encoding, CellEncoding::Utf8);
    EXPECT_TRUE(form.EncodingUtf8->isChecked());
    EXPECT_TRUE(form.Modified);
    // The bytes of this cell changed from E9 to C3 A9, yet it must read the same on screen, so the
    // model has to decode with the list's current encoding.
    EXPECT_EQ(form.stringsModel()->index(0, 0).data().toString(), QString::fromUtf8(kCafe));

    // Conversion and edit are one step.
    form.SpeedButton7Click();
    EXPECT_EQ(form.Document.toContents(), k1252);
    // The encoding must go back together with the texts: the restored byte E9 in "caf\xE9" is not
    // valid UTF-8 and would be misread if only the texts were undone.
    EXPECT_EQ(form.Encoding, CellEncoding::Windows1252);
    EXPECT_TRUE(form.EncodingWindows1252->isChecked());
    EXPECT_EQ(form.stringsModel()->index(0, 0).data().toString(), QString::fromUtf8(kCafe));
    EXPECT_FALSE(form.UndoStates.canUndo());
    // Redo must bring back the encoding as well, since the save below writes the list in this
    // state.
    form.SpeedButton6Click();
    EXPECT_EQ(form.Document.toContents(), c.converted);
    EXPECT_EQ(form.Encoding, CellEncoding::Utf8);

    ASSERT_TRUE(form.SaveFile(file));
    // The saved file must be exactly the serialised form of the converted list, which shows that
    // the conversion reaches the disk.
    EXPECT_EQ(TempDir::read(file.toStdString()), kevra::serializeWordList(c.converted));
    // Guards the comparison above against a save that left the old file in place.
    EXPECT_NE(TempDir::read(file.toStdString()), before);
}

// Five commands with two answers each make ten tests.
INSTANTIATE_TEST_SUITE_P(TypedText, TypedText, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const auto& info) {
                             // Yields names such as TranslateConverted. GoogleTest requires unique
                             // names without spaces, which the case names already satisfy.
                             return std::string(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) ? "Converted" : "Cancelled");
                         });

TEST_F(FormTest, ATextTheCodePageHoldsIsStoredInItWithoutAQuestion)
{
    form.LoadFile(writeList("list.lng", k1252));
    prompter->dialogActions.push_back([](QDialog& d) {
        auto& dialog = dynamic_cast<TTextForm&>(d);
        // "Zoë €" is outside ASCII but inside the code page, where ë is the byte EB and € is 80.
        dialog.Memo1->setText(QString::fromUtf8("Zo\xC3\xAB \xE2\x82\xAC"));
        dialog.SpeedButton1->click();
    });
    form.SpeedButton3Click();
    EXPECT_EQ(prompter->dialogsRun.size(), 1u);
    // The eight UTF-8 bytes that were typed are stored as five. The list had two rows, so the new
    // one is at index 2.
    EXPECT_EQ(form.Document.native(2), "Zo\xEB \x80");
    EXPECT_EQ(form.Encoding, CellEncoding::Windows1252);
}

// The pseudo-translation asks a language name too; converted, the language
// is filled in UTF-8 and the whole fill is still one step.
TEST_F(FormTest, APseudoLanguageNamedWithCharactersTheCodePageLacksConvertsTheList)
{
    form.LoadFile(writeList("list.lng", k1252));
    prompter->dialogActions.push_back([](QDialog& d) {
        dynamic_cast<TLNameForm&>(d).Edit1->setText(QString::fromUtf8("\xC5\x81" "x"));
        dynamic_cast<TLNameForm&>(d).SpeedButton1->click();
    });
    // Queued second because it answers the second dialog: the name is asked first, and only then
    // the question about its characters.
    prompter->dialogActions.push_back([](QDialog& d) { dynamic_cast<TEncodingForm&>(d).ConvertButton->click(); });
    form.Pseudotranslation1Click();
    ASSERT_EQ(form.Document.languageCount(), 2);
    // The typed "Łx" is stored in capitals, like other language names, and its first letter
    // survives because the list is now UTF-8.
    EXPECT_EQ(form.Document.languageName(1), "\xC5\x81X");
    EXPECT_EQ(form.Document.languageName(0), kFrancais);
    // Checks the filled cells together with the older texts; a cell left in Windows-1252, such as
    // "caf\xE9", would fail here.
    EXPECT_TRUE(form.Document.textsAreValidUtf8());
    EXPECT_EQ(form.Encoding, CellEncoding::Utf8);
    // One undo removes the new language and its fill and also reverses the conversion.
    form.SpeedButton7Click();
    EXPECT_EQ(form.Document.toContents(), k1252);
    EXPECT_EQ(form.Encoding, CellEncoding::Windows1252);
}

} // namespace
} // namespace brixo::test
