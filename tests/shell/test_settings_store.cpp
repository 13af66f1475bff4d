/*
 * Checks that the settings survive the way through an INI file and that damaged or missing values
 * fall back to defaults. WriteSettings and ReadSettings work on a QSettings object handed to them,
 * so most tests point one at a file in a temporary folder. Some write through one store and read
 * through a second, others put INI text on disk by hand and read that. Only the user store test
 * lets OpenSettingsStore choose the file.
 */
#include "editor/shell/settings_store.h"

#include "support/temp_dir.h"

#include <QSettings>

#include <gtest/gtest.h>

using brixo::SettingsType;

namespace {

QString qpath(const std::string& p)
{
    return QString::fromStdString(p);
}

// An INI store at a file of the test's own.
std::unique_ptr<QSettings> iniAt(const std::string& file)
{
    return std::make_unique<QSettings>(qpath(file), QSettings::IniFormat);
}

SettingsType sample()
{
    // The slots hold what an INI file could mistake for its own syntax: commas, semicolons,
    // quotes, backslashes, letters beyond ASCII and outer blanks. The gaps between them check that
    // each path returns to its own slot.
    SettingsType s;
    s.RecentFiles[0] = "/home/anna/My Word Lists/x.lng";
    s.RecentFiles[1] = "";
    s.RecentFiles[2] = "/tmp/comma, semicolon; hash # equals = quote \" back\\slash.lng";
    s.RecentFiles[5] = "/home/jürgen/Wörter/übersetzung ñ.lng";
    s.RecentFiles[9] = "  leading and trailing blanks  ";
    s.Language = 3;
    s.LfEndsLines = true;
    return s;
}

} // namespace

TEST(SettingsStore, RoundTripKeepsEverySlotAndTheLanguage)
{
    TempDir dir;
    const auto file = dir.file("settings.ini");
    {
        // QSettings writes what is still pending when it is destroyed, so the block ends the first
        // store before the second one opens.
        auto store = iniAt(file);
        EXPECT_TRUE(brixo::WriteSettings(*store, sample()).ok);
    }
    auto store = iniAt(file);
    brixo::SettingsResult result;
    EXPECT_EQ(brixo::ReadSettings(*store, &result), sample());
    EXPECT_TRUE(result.ok);
}

TEST(SettingsStore, WritesAllTenFileValuesAndTheLanguageAsText)
{
    TempDir dir;
    const auto file = dir.file("settings.ini");
    SettingsType s;
    s.RecentFiles[4] = "/a.lng";
    s.Language = -7;
    // The temporary store is gone at the end of this statement, which puts the values into the
    // file before it is opened again and read as plain text below.
    brixo::WriteSettings(*iniAt(file), s);

    QSettings raw(qpath(file), QSettings::IniFormat);
    raw.beginGroup("LastFiles");
    QStringList expected;
    for (int i = 0; i < 10; ++i)
        expected << QStringLiteral("File%1").arg(i);
    QStringList keys = raw.childKeys();
    keys.sort();
    expected.sort();
    EXPECT_EQ(keys, expected);
    // An unused slot is stored as empty text. A missing key would give an invalid QVariant, which
    // does not equal this one.
    EXPECT_EQ(raw.value("File0"), QVariant(QString()));
    EXPECT_EQ(raw.value("File4").toString(), "/a.lng");
    raw.endGroup();
    EXPECT_EQ(raw.value("Language").typeId(), QMetaType::QString);
    EXPECT_EQ(raw.value("Language").toString(), "-7");

    const std::string text = TempDir::read(file);
    EXPECT_NE(text.find("Language=-7"), std::string::npos) << text;
    EXPECT_NE(text.find("[LastFiles]"), std::string::npos) << text;
    EXPECT_NE(text.find("File9="), std::string::npos) << text;
}

TEST(SettingsStore, NothingStoredReadsAsTheDefaults)
{
    TempDir dir;
    brixo::SettingsResult result;
    // A file that does not exist counts as nothing stored, not as a failed read.
    EXPECT_EQ(brixo::ReadSettings(*iniAt(dir.file("absent.ini")), &result), SettingsType{});
    EXPECT_TRUE(result.ok);
}

TEST(SettingsStore, MissingValuesReadAsEmptyAndOthersStillRead)
{
    TempDir dir;
    const auto file = dir.write("s.ini", "[LastFiles]\nFile1=/only/one.lng\n");
    const SettingsType s = brixo::ReadSettings(*iniAt(file));
    SettingsType expected;
    expected.RecentFiles[1] = "/only/one.lng";
    EXPECT_EQ(s, expected);
}

TEST(SettingsStore, LanguageThatIsNotADecimalIntegerReadsAsZero)
{
    // The whole text must be a decimal number that fits an int. "3x" is not cut to 3, "0x10" is
    // not 16, and 99999999999 gives 0 instead of the nearest limit, while both limits themselves
    // are kept.
    const std::pair<const char*, int> cases[] = {
        {"2", 2},       {"-1", -1}, {"0", 0},          {"", 0},           {"abc", 0},
        {"3x", 0},      {"0x10", 0}, {"$10", 0},       {"2.5", 0},        {"99999999999", 0},
        {"2147483647", 2147483647}, {"-2147483648", -2147483648LL},
    };
    for (const auto& [text, value] : cases) {
        TempDir dir;
        const auto file = dir.write("s.ini", std::string("[General]\nLanguage=") + text + "\n");
        EXPECT_EQ(brixo::ReadSettings(*iniAt(file)).Language, value) << "'" << text << "'";
    }
}

TEST(SettingsStore, ValuesThatAreNotTextReadAsAbsent)
{
    TempDir dir;
    // Unquoted commas make lists in an INI file: not a path, not a number.
    const auto file = dir.write("s.ini", "[General]\nLanguage=1, 2\n[LastFiles]\nFile0=a, b\nFile1=/ok.lng\n");
    const SettingsType s = brixo::ReadSettings(*iniAt(file));
    // QSettings returns "1, 2" as a list, and the first element is not taken from it: the language
    // is 0, not 1, and File0 is empty, not "a". File1 is read as usual after it.
    EXPECT_EQ(s.Language, 0);
    EXPECT_EQ(s.RecentFiles[0], "");
    EXPECT_EQ(s.RecentFiles[1], "/ok.lng");
}

TEST(SettingsStore, WriteFailureIsReportedWithTheLocation)
{
    TempDir dir;
    // A plain file stands where the folder would have to be, so the settings file cannot be
    // created whatever rights the user running the test has.
    const auto blocker = dir.write("not-a-folder", "x");
    auto store = iniAt(blocker + "/settings.ini");
    const brixo::SettingsResult result = brixo::WriteSettings(*store, sample());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.location, qpath(blocker + "/settings.ini"));
}

TEST(SettingsStore, UserStoreIsTheIniFileOfBrixoEditorInTheConfigFolder)
{
    TempDir dir;
    // setPath holds for the whole process but only for stores opened after it, so it has to come
    // first; it keeps the test away from the user's own settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, qpath(dir.path().string()));
    {
        auto store = brixo::OpenSettingsStore();
        EXPECT_EQ(store->fileName(), qpath(dir.file("Brixo Editor/Brixo Editor.ini")));
        EXPECT_TRUE(brixo::WriteSettings(*store, sample()).ok);
    }
    EXPECT_EQ(brixo::ReadSettings(*brixo::OpenSettingsStore()), sample());
}

TEST(SettingsStore, HelpFolderFallsBackUnlessSet)
{
    TempDir dir;
    EXPECT_EQ(brixo::ReadHelpFolder(*iniAt(dir.write("a.ini", "")), "/usr/share/doc/x"), "/usr/share/doc/x");
    // QSettings treats [General] as the top level, so HelpFolder is a key without a group.
    const auto file = dir.write("b.ini", "[General]\nHelpFolder=/opt/help\n");
    EXPECT_EQ(brixo::ReadHelpFolder(*iniAt(file), "/usr/share/doc/x"), "/opt/help");
}

TEST(SettingsStore, TheLineEndOptionIsOnOnlyForANonZeroNumber)
{
    struct Case {
        const char* ini;
        bool on;
    };
    // "yes" is not a number and reads as off. The last row has the right key in the wrong group,
    // where it is not looked for.
    const Case cases[] = {
        {"", false},
        {"[Options]\nLfEndsLines=1\n", true},
        {"[Options]\nLfEndsLines=0\n", false},
        {"[Options]\nLfEndsLines=yes\n", false},
        {"[General]\nLfEndsLines=1\n", false},
    };
    TempDir dir;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        // A file of its own per case: QSettings caches a file it has read and
        // may miss a rewrite within the same second.
        const std::string name = "o" + std::to_string(n++) + ".ini";
        EXPECT_EQ(brixo::ReadSettings(*iniAt(dir.write(name, c.ini))).LfEndsLines, c.on);
    }
}
