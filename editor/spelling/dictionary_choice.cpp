/*
 * Leads from a language name in a word list to the name of an installed dictionary. A user's
 * choice is looked at first; without a usable one the name is turned into a locale, and the locale
 * is matched against the installed names from the closest fit to the loosest. An empty text means
 * "none" at each stage and is passed on. The table of language names is built on first use and
 * shared by all later lookups.
 */
#include "editor/spelling/dictionary_choice.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace brixo::spelling {

namespace {

// Qt's English name of every language, and the language's own name in it
// ("DEUTSCH", "FRANÇAIS"), upper-cased, once per process.
const QHash<QString, QLocale::Language>& languagesByName()
{
    static const QHash<QString, QLocale::Language> names = [] {
        QHash<QString, QLocale::Language> out;
        for (const QLocale& locale :
             QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            const QString own = locale.nativeLanguageName().toUpper();
            // Several locales can share one own name; the first keeps it.
            if (!own.isEmpty() && !out.contains(own))
                out.insert(own, locale.language());
        }
        for (int l = QLocale::AnyLanguage + 1; l <= QLocale::LastLanguage; ++l) {
            const auto language = static_cast<QLocale::Language>(l);
            const QString name = QLocale::languageToString(language);
            if (!name.isEmpty())
                out.insert(name.toUpper(), language); // the English name wins
        }
        return out;
    }();
    return names;
}

QLocale::Territory territoryByName(const QString& name)
{
    for (int t = QLocale::AnyTerritory + 1; t <= QLocale::LastTerritory; ++t) {
        const auto territory = static_cast<QLocale::Territory>(t);
        if (QLocale::territoryToString(territory).compare(name, Qt::CaseInsensitive) == 0)
            return territory;
    }
    // An unknown territory is no failure: "GERMAN (NOWHERE)" is then treated like plain "GERMAN".
    return QLocale::AnyTerritory;
}

bool looksLikeLocaleName(const QString& name)
{
    // "de", "pt_BR" and "es-419" fit; "GERMAN" is too long for a code and goes on to the lookup by
    // name.
    static const QRegularExpression pattern(QStringLiteral("^[a-zA-Z]{2,3}([_-][a-zA-Z]{2}|[_-][0-9]{3})?$"));
    return pattern.match(name).hasMatch();
}

} // namespace

QStringList dictionaryFolders()
{
    QStringList folders;
    // The order matters: Dictionary::open takes the first folder that has both files, so $DICPATH
    // goes before the system folder.
    for (const QString& folder : qEnvironmentVariable("DICPATH").split(u':', Qt::SkipEmptyParts))
        folders << folder;
    folders << QStringLiteral("/usr/share/hunspell");
    return folders;
}

QStringList installedDictionaries(const QStringList& folders)
{
    QStringList names;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList({QStringLiteral("*.dic")}, QDir::Files | QDir::Readable)) {
            // Only the last suffix is cut, so a dot inside a dictionary's name survives.
            const QString name = QFileInfo(file).completeBaseName();
            if (QFileInfo::exists(dir.filePath(name + QStringLiteral(".aff"))) && !names.contains(name))
                names << name;
        }
    }
    names.sort();
    return names;
}

QString localeForLanguageName(const QString& languageName)
{
    const QString name = languageName.trimmed();
    if (name.isEmpty())
        return {};
    if (looksLikeLocaleName(name)) {
        const QLocale locale(name);
        // A text that has the form of a code but gives the C locale falls through and is tried as
        // a name. A code without a territory gets the language's default, "de" giving de_DE, while
        // "de-AT" becomes de_AT.
        if (locale.language() != QLocale::C)
            return name.contains(u'_') || name.contains(u'-') ? locale.name() : QLocale(locale.language()).name();
    }
    QString bare = name;
    QLocale::Territory territory = QLocale::AnyTerritory;
    // In "PORTUGUESE (BRAZIL)" the bracket is at 11 and the size is 19, so mid(12, 6) gives
    // "BRAZIL". A bracket at the very start leaves no language name, so such a text stays whole.
    if (const qsizetype open = name.indexOf(u'('); open > 0 && name.endsWith(u')')) {
        bare = name.left(open).trimmed();
        territory = territoryByName(name.mid(open + 1, name.size() - open - 2).trimmed());
    }
    const auto it = languagesByName().constFind(bare.toUpper());
    if (it == languagesByName().constEnd())
        return {};
    const QLocale locale(*it, territory);
    // QLocale falls back to another locale when it has no data for the language; that one must not
    // pass as the answer.
    return locale.language() == *it ? locale.name() : QString();
}

QString guessDictionary(const QString& languageName, const QStringList& installed)
{
    const QString locale = localeForLanguageName(languageName);
    if (locale.isEmpty())
        return {};
    if (installed.contains(locale))
        return locale;
    const QString language = locale.section(u'_', 0, 0);
    if (installed.contains(language))
        return language;
    // the language's main territory before the others (de_DE for de_AT)
    const QString main = QLocale(QLocale(language).language()).name();
    if (installed.contains(main))
        return main;
    const QString prefix = language + u'_';
    // The underscore in the prefix keeps "de" from matching a longer code that starts with the
    // same letters. The first match in the order of `installed` wins: with de_CH and de_LU left, a
    // sorted list gives de_CH.
    const auto other = std::find_if(installed.begin(), installed.end(),
                                    [&](const QString& name) { return name.startsWith(prefix); });
    return other == installed.end() ? QString() : *other;
}

QString dictionaryForLanguage(const QString& languageName, const DictionaryChoices& choices,
                              const QStringList& installed)
{
    // This lookup is exact, including case and outer blanks, unlike the guess, which ignores both.
    const auto it = choices.constFind(languageName);
    if (it != choices.constEnd()) {
        if (it->compare(QLatin1String(kNoDictionary), Qt::CaseInsensitive) == 0)
            return {};
        // A chosen dictionary that is no longer installed does not switch checking off; the guess
        // takes over.
        if (installed.contains(*it))
            return *it;
    }
    return guessDictionary(languageName, installed);
}

} // namespace brixo::spelling
