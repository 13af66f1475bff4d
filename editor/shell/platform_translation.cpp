/*
 * Finds the locale behind a language name and keeps at most one Qt translator installed for it. A
 * new selection takes the old translator out first and installs the next one only after it has
 * loaded. The object owns the installed translator and removes it when it ends.
 */
#include "editor/shell/platform_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace brixo {

QLocale LocaleForLanguageName(const QString& name)
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return QLocale::c();
    const auto locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale& locale : locales) {
        if (locale.language() == QLocale::C)
            continue;
        // The match lends only its language: whichever German locale comes first in the list,
        // "German" yields Qt's default one, de_DE.
        if (locale.nativeLanguageName().compare(wanted, Qt::CaseInsensitive) == 0
            || QLocale::languageToString(locale.language()).compare(wanted, Qt::CaseInsensitive) == 0)
            return QLocale(locale.language());
    }
    return QLocale::c();
}

PlatformTranslation::PlatformTranslation(QObject* owner) : QObject(owner) {}

PlatformTranslation::~PlatformTranslation()
{
    if (translator_ && QCoreApplication::instance())
        QCoreApplication::removeTranslator(translator_.get());
}

bool PlatformTranslation::select(const QString& languageName)
{
    // The old translator goes before the new name is looked up, so an unknown name or a failed
    // load leaves Qt's English texts.
    if (translator_) {
        if (QCoreApplication::instance())
            QCoreApplication::removeTranslator(translator_.get());
        translator_.reset();
    }
    const QLocale locale = LocaleForLanguageName(languageName);
    if (locale.language() == QLocale::C || locale.language() == QLocale::English)
        return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    translator_ = std::move(translator);
    return true;
}

} // namespace brixo
