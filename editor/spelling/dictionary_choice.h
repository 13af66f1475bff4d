#pragma once

// Which hunspell dictionary checks a language of a word list. The list names
// its languages in words ("GERMAN", "French"); Qt's English names of the
// languages lead from such a name to a locale (de_DE), and the locale to the
// files "de_DE.aff" and "de_DE.dic" in the dictionary folders. The user's
// choice for a language, when there is one, decides instead.

#include <QHash>
#include <QString>
#include <QStringList>

namespace brixo::spelling {

// A name that stands for "no dictionary" in a choice.
inline constexpr auto kNoDictionary = "none";

// The folders searched for dictionaries: those of $DICPATH (separated by
// ":"), then /usr/share/hunspell.
QStringList dictionaryFolders();

// The dictionaries (their names: "de_DE", "fr") that have both files in one
// of `folders`, sorted, each once.
QStringList installedDictionaries(const QStringList& folders = dictionaryFolders());

// The locale a language name stands for ("GERMAN" -> "de_DE"), through Qt's
// English language names or the language's own ("Deutsch"), ignoring case; "PORTUGUESE (BRAZIL)" names a
// territory too, and a locale name such as "pt_BR" or "de-AT" stands for
// itself. Empty when the name is no language Qt knows.
QString localeForLanguageName(const QString& languageName);

// The dictionary among `installed` for a language name: the locale's own,
// else the bare language's ("fr"), else one of the same language with
// another territory. Empty when none fits.
QString guessDictionary(const QString& languageName, const QStringList& installed);

// The user's choices, language name -> dictionary name or kNoDictionary.
using DictionaryChoices = QHash<QString, QString>;

// The dictionary that checks a language: the choice made for it (when that
// dictionary is installed, or "none"), else the guess. Empty: none.
QString dictionaryForLanguage(const QString& languageName, const DictionaryChoices& choices,
                              const QStringList& installed);

} // namespace brixo::spelling
