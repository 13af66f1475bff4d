#pragma once

// The dictionary the user chose for a language, in the group "Spelling" of
// the settings: one text value per language, named after it, holding the
// dictionary's name ("GERMAN=de_AT") or "none". A language without a value
// gets the dictionary guessed from its name.

#include "editor/spelling/dictionary_choice.h"

class QSettings;

namespace brixo {

spelling::DictionaryChoices ReadDictionaryChoices(QSettings& store);

// Writes one language's choice at once (an empty dictionary removes it, so
// the guess decides again) and flushes it; false when it could not be saved.
bool WriteDictionaryChoice(QSettings& store, const QString& language, const QString& dictionary);

} // namespace brixo
