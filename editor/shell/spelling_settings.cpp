/*
 * Loads the dictionary choices of all languages as one map and saves them one language at a time.
 * The language names serve as the keys inside the group, so reading needs no list of languages.
 */
#include "editor/shell/spelling_settings.h"

#include <QSettings>

namespace brixo {

namespace {
const QString kGroup = QStringLiteral("Spelling");
}

spelling::DictionaryChoices ReadDictionaryChoices(QSettings& store)
{
    spelling::DictionaryChoices choices;
    store.beginGroup(kGroup);
    for (const QString& language : store.childKeys()) {
        // A value of blanks alone is left out, so that language counts as having no choice.
        const QString dictionary = store.value(language).toString().trimmed();
        if (!dictionary.isEmpty())
            choices.insert(language, dictionary);
    }
    store.endGroup();
    return choices;
}

bool WriteDictionaryChoice(QSettings& store, const QString& language, const QString& dictionary)
{
    store.beginGroup(kGroup);
    if (dictionary.isEmpty())
        store.remove(language);
    else
        store.setValue(language, dictionary);
    store.endGroup();
    // Without the sync a failed write could pass unnoticed, as the status is read right after.
    store.sync();
    return store.status() == QSettings::NoError;
}

} // namespace brixo
