// Writes Qt's English language and territory names with their codes as rows
// of a C++ table, for the document layer, which holds no Qt: the names PO
// files' "Language:" codes are found by (editor/document/formats/language_code.cpp).
// A row: code, English language name, English territory name (empty for a
// language alone), the name the language has in itself where Qt knows one.

#include <QHash>
#include <QLocale>
#include <QSet>

#include <cstdio>
#include <map>

namespace {

QByteArray quoted(const QString& text)
{
    QByteArray out = "\"";
    for (const char c : text.toUtf8()) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

void row(const QString& code, QLocale::Language language, const QString& territory, const QString& native)
{
    std::printf("{%s, %s, %s, %s},\n", quoted(code).constData(), quoted(QLocale::languageToString(language)).constData(),
                quoted(territory).constData(), quoted(native).constData());
}

} // namespace

int main(int argc, char** argv)
{
    // The table goes to the file named; a failed write fails the build.
    if (argc != 2 || !std::freopen(argv[1], "w", stdout))
        return 1;
    const auto locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    // A language's own name is the one most of its locales give: English
    // has "American English" for en_US and "English" for most others.
    QHash<QLocale::Language, std::map<QString, int>> nativeCounts;
    for (const auto& locale : locales)
        if (!locale.nativeLanguageName().isEmpty())
            ++nativeCounts[locale.language()][locale.nativeLanguageName()];
    QHash<QLocale::Language, QString> nativeOf;
    for (auto it = nativeCounts.cbegin(); it != nativeCounts.cend(); ++it) {
        int most = 0;
        for (const auto& [name, count] : it.value())
            if (count > most)
                most = count, nativeOf[it.key()] = name;
    }
    for (int l = QLocale::C + 1; l <= QLocale::LastLanguage; ++l) {
        const auto language = static_cast<QLocale::Language>(l);
        const QString code = QLocale::languageToCode(language);
        if (!code.isEmpty())
            row(code, language, {}, nativeOf.value(language));
    }
    // Each locale's territory, once per code; its own name only where it
    // differs from its language's ("British English", "português europeu").
    QSet<QString> seen;
    for (const auto& locale : locales) {
        const QString language = QLocale::languageToCode(locale.language());
        const QString territory = QLocale::territoryToCode(locale.territory());
        if (language.isEmpty() || territory.isEmpty() || locale.territory() == QLocale::AnyTerritory)
            continue;
        const QString code = language + '_' + territory;
        if (seen.contains(code))
            continue;
        seen.insert(code);
        const QString native = locale.nativeLanguageName();
        row(code, locale.language(), QLocale::territoryToString(locale.territory()),
            native == nativeOf.value(locale.language()) ? QString() : native);
    }
    return std::fclose(stdout) == 0 ? 0 : 1;
}
