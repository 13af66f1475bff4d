// Kevra::Core: the component on QtCore alone, in a program without widgets.

#include "kevra/core/wordlist_file.h"
#include "support/kevra_example.h"
#include "support/temp_dir.h"

#include <kevra/kevra.h>

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

// Loads a word list with only a QCoreApplication running, translates a string and a two-object
// tree into Spanish, then checks that refused calls return false and each write one line to
// standard error.
TEST(KevraCore, TranslatesTreesAndWritesItsMessagesToStandardError)
{
    TempDir dir;
    kevra::writeWordList(dir.file("a.lng"), kExample);
    TKevra kevra;
    ASSERT_TRUE(kevra.LoadLanguageList(QString::fromStdString(dir.file("a.lng"))));
    EXPECT_TRUE(kevra.SetLanguage(kevra.LanguageByName("spanish")));
    QObject form;
    form.setObjectName("Form");
    QObject button(&form);
    button.setObjectName("Open file");
    kevra.TranslateComponent(&form, true, 0);
    EXPECT_EQ(kevra.Translate("Save", 0), "Guardar");
    EXPECT_EQ(button.objectName(), "Open file"); // names are never texts

    // Capturing starts after the successful calls, so the exact comparison below covers the two
    // failures alone.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(kevra.SetLanguage(7));
    EXPECT_FALSE(kevra.LoadLanguageList("/no/such.lng"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Invalid language!\nCouldn't find the file: /no/such.lng\n");
}

int main(int argc, char** argv)
{
    // Constructed before the tests run, so the Qt objects they create have an application.
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
