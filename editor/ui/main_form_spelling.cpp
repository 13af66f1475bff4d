// Spelling in the window: the dictionary of each language (guessed, or
// chosen from the languages list's menu and kept in the settings), and the
// misspelt words of the translate dialog.

#include "editor/ui/main_form.h"

#include "editor/shell/settings_store.h"
#include "editor/shell/spelling_settings.h"
#include "editor/spelling/dictionary.h"
#include "editor/ui/dialogs/dictionary_form.h"
#include "editor/ui/dialogs/spelling_menu.h"
#include "editor/ui/dialogs/text_form.h"
#include "editor/ui/interface_translation.h"
#include "editor/ui/models/cell_spelling.h"
#include "editor/ui/models/strings_model.h"

#include <QSettings>

namespace brixo {

void TForm1::readDictionaryChoices()
{
    const auto store = OpenSettingsStore();
    spelling_->setChoices(ReadDictionaryChoices(*store));
}

void TForm1::SpellingDictionary1Click()
{
    const int language = selectedLanguage();
    if (language < 0)
        return;
    const QString name = fromCell(Document.languageName(language));
    TDictionaryForm dialog;
    TranslateFromNative(*Kevra1, &dialog);
    dialog.setDictionaries(name, spelling_->installed(), spelling_->dictionaryName(language, Encoding),
                           Translate(QStringLiteral("None")));
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    spelling::DictionaryChoices choices = spelling_->choices();
    choices.insert(name, dialog.chosen());
    spelling_->setChoices(choices);
    const auto store = OpenSettingsStore();
    if (!WriteDictionaryChoice(*store, name, dialog.chosen()))
        showError(Translate(QStringLiteral("The settings could not be saved to ")) + store->fileName());
    strings_->textsChanged(); // every mark of the language may change
}

void TForm1::checkSpellingOf(TTextForm& dialog, int language, int row)
{
    spelling::Dictionary* dictionary = spelling_->dictionary(language, Encoding);
    if (!dictionary)
        return;
    checkSpellingIn(*dialog.Memo1, *dictionary, fromCell(Document.native(row)),
                    Translate(QStringLiteral("No suggestions")));
}

} // namespace brixo
