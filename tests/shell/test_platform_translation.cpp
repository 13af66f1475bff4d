/*
 * Checks that a language's name leads to a locale, and that selecting it changes the texts Qt
 * supplies itself. The selection acts on the whole application, so the tests see it through
 * QCoreApplication::translate and not through the object.
 */
#include "editor/shell/platform_translation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>

#include <gtest/gtest.h>

TEST(PlatformTranslation, FindsTheLocaleByTheLanguagesOwnName)
{
    // The language's own name and the English one both count, in any of these letter cases and
    // with blanks around them; an unknown or empty name gives the C locale.
    const std::pair<QString, QLocale::Language> cases[] = {
        {"Deutsch", QLocale::German},   {"Fran\u00e7ais", QLocale::French}, {"ESPA\u00d1OL", QLocale::Spanish},
        {"German", QLocale::German},    {" Deutsch ", QLocale::German},    {"Klingonisch", QLocale::C},
        {"", QLocale::C},               {"GERMAN", QLocale::German},
    };
    for (const auto& [name, language] : cases)
        EXPECT_EQ(brixo::LocaleForLanguageName(name).language(), language) << name.toStdString();
}

TEST(PlatformTranslation, QtsOwnButtonsFollowTheLanguage)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFileInfo::exists(folder + "/qtbase_de.qm"))
        GTEST_SKIP() << "Qt's German translation is not installed";
    auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    brixo::PlatformTranslation translation;
    EXPECT_TRUE(translation.select("Deutsch"));
    EXPECT_EQ(cancel(), "Abbrechen");
    EXPECT_TRUE(translation.select("Fran\u00e7ais"));
    EXPECT_EQ(cancel(), "Annuler");
    // A failed selection still drops the one before it: "Annuler" goes back to "Cancel".
    EXPECT_FALSE(translation.select(""));
    EXPECT_EQ(cancel(), "Cancel");
    EXPECT_FALSE(translation.select("Klingonisch"));
    EXPECT_EQ(cancel(), "Cancel");
    EXPECT_TRUE(translation.select("Deutsch"));
}

TEST(PlatformTranslation, EndsWithItsOwner)
{
    {
        brixo::PlatformTranslation translation;
        translation.select("Deutsch");
    }
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}
