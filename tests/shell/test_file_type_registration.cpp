/*
 * Checks that the word list file type is registered once, as a MIME package and a desktop entry
 * below a data folder, and that the Exec line starts the right program. Most tests give
 * RegisterFileTypeIn a folder of their own; registerWithDataFolders calls RegisterFileType, which
 * takes the folders from the XDG variables. Exec lines are read back by launchedArguments, a small
 * launcher written from the desktop entry rules, and at the end by gio itself.
 */
#include "editor/shell/file_type_registration.h"

#include "support/temp_dir.h"

#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

QString qpath(const std::filesystem::path& p)
{
    return QString::fromStdString(p.string());
}

// Both paths are relative to a data folder. A package already at the first one keeps the desktop
// entry from being written too.
const char* const kPackage = "mime/packages/brixo-wordlist.xml";
const char* const kDesktop = "applications/brixo-editor.desktop";

bool registerIn(const TempDir& dir, const QString& exe)
{
    return brixo::RegisterFileTypeIn(qpath(dir.path()), "lng", exe, "Brixo Wordlist file", false);
}

// What a launcher runs for an Exec value and one file, by the desktop entry
// rules: the file's string escapes first; then arguments split at blanks, a
// quoted one taking \", \`, \$ and \\, an unquoted one no reserved character;
// then the field codes, "%%" a percent sign and a lone "%f" the file. A rule
// broken gives one "<...>" text.
QStringList launchedArguments(const QString& exec, const QString& file)
{
    // First pass: the escapes that hold for any string in a desktop file. They must be gone before
    // quotes are read, so a backslash meant for the second pass is doubled in the file.
    QString line;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        if (exec[i] == '\\' && i + 1 < exec.size()) {
            const QChar n = exec[++i];
            line += n == 's' ? QChar(' ') : n == 'n' ? QChar('\n') : n == 't' ? QChar('\t') : n == 'r' ? QChar('\r') : n;
        } else {
            line += exec[i];
        }
    }
    const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QStringList args;
    qsizetype i = 0;
    while (i < line.size()) {
        // Blanks between arguments are skipped, so several in a row make no empty argument; a
        // quoted "" does make one.
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        QString arg;
        // Remembered beyond the quotes, because a quoted "%f" does not stand for the file.
        const bool quoted = line[i] == '"';
        if (quoted) {
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\') {
                    // A backslash at the very end gives a null QChar, which then counts as a bad
                    // escape.
                    const QChar n = i + 1 < line.size() ? line[++i] : QChar();
                    if (n != '"' && n != '`' && n != '$' && n != '\\')
                        return {"<bad escape: " + line + ">"};
                    arg += n;
                } else if (line[i] == '`' || line[i] == '$') {
                    return {"<unescaped reserved: " + line + ">"};
                } else {
                    arg += line[i];
                }
            }
            if (i == line.size())
                return {"<unclosed quote: " + line + ">"};
            // Steps over the closing quote; only a blank or the end of the line may follow.
            if (++i < line.size() && line[i] != ' ')
                return {"<text after a quote: " + line + ">"};
        } else {
            for (; i < line.size() && line[i] != ' '; ++i) {
                if (reserved.contains(line[i]))
                    return {"<unquoted reserved: " + line + ">"};
                arg += line[i];
            }
        }
        if (!quoted && arg == "%f") {
            // The file is added whole, after the splitting, so the blank in "/home/anna/a b.lng"
            // does not make two arguments.
            args += file;
            continue;
        }
        QString expanded;
        for (qsizetype k = 0; k < arg.size(); ++k) {
            // The ++k moves on to the second percent sign, so "100%%" adds one and gives "100%". A
            // percent sign at the end, or before another character, breaks the rule.
            if (arg[k] == '%' && (k + 1 >= arg.size() || arg[++k] != '%'))
                return {"<field code inside an argument: " + line + ">"};
            expanded += arg[k];
        }
        args += expanded;
    }
    return args;
}

} // namespace

TEST(FileTypeRegistration, WritesMimePackageAndDesktopEntryOnce)
{
    TempDir dir;
    EXPECT_TRUE(registerIn(dir, "/opt/brixo/brixo-editor"));

    // Kept in full, since the second registration below must leave both files the same byte for
    // byte.
    const std::string package = TempDir::read(dir.file(kPackage));
    EXPECT_NE(package.find("<mime-type type=\"application/x-brixo-wordlist\">"), std::string::npos) << package;
    EXPECT_NE(package.find("<comment>Brixo Wordlist file</comment>"), std::string::npos) << package;
    EXPECT_NE(package.find("<glob pattern=\"*.lng\"/>"), std::string::npos) << package;

    const std::string desktop = TempDir::read(dir.file(kDesktop));
    // rfind from position 0 can match only at the start: the group header has to be the first
    // line.
    EXPECT_EQ(desktop.rfind("[Desktop Entry]\n", 0), 0u) << desktop;
    // The line breaks on both sides make each key match as a whole line.
    EXPECT_NE(desktop.find("\nType=Application\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("\nName=Brixo Editor\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("\nExec=\"/opt/brixo/brixo-editor\" %f\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("\nMimeType=application/x-brixo-wordlist;\n"), std::string::npos) << desktop;

    // A later start, even from another place, leaves the registration alone.
    EXPECT_FALSE(registerIn(dir, "/elsewhere/brixo-editor"));
    EXPECT_EQ(TempDir::read(dir.file(kPackage)), package);
    EXPECT_EQ(TempDir::read(dir.file(kDesktop)), desktop);
}

TEST(FileTypeRegistration, ExistingPackageIsNeverTouched)
{
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "mime/packages");
    dir.write(kPackage, "someone else's");
    EXPECT_FALSE(registerIn(dir, "/opt/brixo/brixo-editor"));
    EXPECT_EQ(TempDir::read(dir.file(kPackage)), "someone else's");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / kDesktop));
}

TEST(FileTypeRegistration, UnwritableFolderEndsSilently)
{
    TempDir dir;
    // A plain file where the data folder should be: no folder can be made below it, whatever
    // rights the user has.
    const auto blocker = dir.write("blocker", "x");
    EXPECT_FALSE(brixo::RegisterFileTypeIn(QString::fromStdString(blocker), "lng", "/x", "Brixo Wordlist file", true));
    EXPECT_FALSE(brixo::RegisterFileTypeIn(QString(), "lng", "/x", "Brixo Wordlist file", true));
    EXPECT_EQ(TempDir::read(blocker), "x");
}

TEST(FileTypeRegistration, DescriptionIsEscapedForXml)
{
    TempDir dir;
    EXPECT_TRUE(brixo::RegisterFileTypeIn(qpath(dir.path()), "lng", "/x", "Words <&> \"lists\"", false));
    const std::string package = TempDir::read(dir.file(kPackage));
    // A bare "<" or "&" in the description would make the package malformed XML.
    EXPECT_NE(package.find("<comment>Words &lt;&amp;&gt; &quot;lists&quot;</comment>"), std::string::npos) << package;
}

TEST(FileTypeRegistration, ExecLineQuotesThePathSafely)
{
    // The paths hold what each layer of the Exec line treats specially: blanks, quotes,
    // backslashes, "$" and backquotes, percent signs, and a tab and a line break. "%f %u" inside a
    // path must stay plain text.
    const QString paths[] = {
        "/usr/bin/brixo-editor",
        "/home/anna/My Programs/brixo editor",
        "/opt/$HOME/`id`/x",
        "/opt/quote\"d/back\\slash",
        "/opt/100%/%f %u",
        "/opt/tab\there/new\nline",
        "/opt/Übersetzer/brixo",
        "/opt/a;b=c#d",
    };
    const QString file = "/home/anna/a b.lng";
    for (const QString& path : paths) {
        const QString exec = brixo::DesktopExecLine(path);
        // A line break would end the Exec key in the middle of the path.
        EXPECT_FALSE(exec.contains('\n')) << exec.toStdString();
        const QStringList args = launchedArguments(exec, file);
        // Launchers look the program up by its text before "%%" becomes "%".
        const QStringList expected = path.contains('%')
            ? QStringList{"sh", "-c", "exec \"$0\" \"$@\"", path, file}
            : QStringList{path, file};
        // For a path with "%", the shell gets the path as $0 and the file as $@, so exec starts
        // the program with the file as its one argument.
        EXPECT_EQ(args, expected) << exec.toStdString();
    }
    // The text holds two backslashes before "$". The string escapes turn them into one, and the
    // quoting rules then turn "\$" into "$".
    EXPECT_EQ(brixo::DesktopExecLine("/a b/c$d"), "\"/a b/c\\\\$d\" %f");
}

// Runs the registration with the user's and the system's data folders set.
static bool registerWithDataFolders(const std::filesystem::path& home, const std::filesystem::path& system)
{
    const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
    const QByteArray oldDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_HOME", home.string().c_str());
    // The system folders are replaced as well, because a package installed on this machine would
    // stop the registration.
    qputenv("XDG_DATA_DIRS", system.string().c_str());
    const bool written = brixo::RegisterFileType("lng", "/opt/brixo/brixo-editor", "Brixo Wordlist file");
    // Put back before returning, as the variables belong to the whole test process.
    qputenv("XDG_DATA_HOME", oldHome);
    qputenv("XDG_DATA_DIRS", oldDirs);
    return written;
}

TEST(FileTypeRegistration, UsesTheXdgDataFolderAndRefreshesTheMimeCache)
{
    TempDir home, system;
    EXPECT_TRUE(registerWithDataFolders(home.path(), system.path()));
    EXPECT_TRUE(std::filesystem::exists(home.path() / kPackage));
    EXPECT_TRUE(std::filesystem::exists(home.path() / kDesktop));
    // The two files have been checked by now, so without the tool just the check of the cache is
    // skipped.
    if (QStandardPaths::findExecutable("update-mime-database").isEmpty())
        GTEST_SKIP() << "update-mime-database is not installed";
    // update-mime-database writes this file from the package and names it after the MIME type.
    EXPECT_TRUE(std::filesystem::exists(home.path() / "mime/application/x-brixo-wordlist.xml"));
}

TEST(FileTypeRegistration, TypeInstalledForEveryUserIsNotRegisteredAgain)
{
    TempDir home, system;
    std::filesystem::create_directories(system.path() / "mime/packages");
    system.write(kPackage, "<mime-info/>");
    EXPECT_FALSE(registerWithDataFolders(home.path(), system.path()));
    EXPECT_FALSE(std::filesystem::exists(home.path() / kPackage));
    EXPECT_FALSE(std::filesystem::exists(home.path() / kDesktop));
}

TEST(FileTypeRegistration, GioLaunchesTheProgramFromAnyFolder)
{
    const QString gio = QStandardPaths::findExecutable("gio");
    if (gio.isEmpty())
        GTEST_SKIP() << "gio is not installed";
    // The last name mixes what the shell, the quoting and the field codes treat specially; its
    // "%%" is two real percent signs in the path.
    const QString folders[] = {"plain", "100%", "a b \"c\" d\\e $HOME `x` 50%%f"};
    for (const QString& folder : folders) {
        TempDir dir;
        const std::filesystem::path programDir = dir.path() / folder.toStdString();
        std::filesystem::create_directories(programDir);
        const std::string program = (programDir / "brixo-editor").string();
        // Lies beside the program's folder, not in it, so the script below needs no escapes for
        // the odd folder names.
        const std::string out = dir.file("arguments");
        // The script stands in for the editor and writes each argument on a line of its own. It
        // fills a ".part" file and renames it, so the wait below cannot see a half-written result.
        dir.write(std::filesystem::path(program).lexically_relative(dir.path()).string(),
                  "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + out + ".part\" && mv \"" + out + ".part\" \"" + out + "\"\n");
        // Without the execute permission the script could not be started as a program.
        std::filesystem::permissions(program, std::filesystem::perms(0755));
        ASSERT_TRUE(brixo::RegisterFileTypeIn(qpath(dir.path() / "data"), "lng", QString::fromStdString(program),
                                              "Brixo Wordlist file", false));

        QProcess launch;
        launch.start(gio, {"launch", QString::fromStdString(dir.file(std::string("data/") + kDesktop)), "/tmp/a b.lng"});
        ASSERT_TRUE(launch.waitForFinished(20000));
        EXPECT_EQ(launch.exitCode(), 0) << folder.toStdString() << ": " << launch.readAllStandardError().toStdString();
        // gio returns once the program is started; it writes its arguments soon after.
        for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i)
            QThread::msleep(50);
        // The wait lasts at most about 10 seconds, 200 times 50 ms. A single line shows that the
        // name with a blank arrived as one argument.
        EXPECT_EQ(TempDir::read(out), "/tmp/a b.lng\n") << folder.toStdString();
    }
}
