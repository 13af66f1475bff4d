#include "editor/shell/file_type_registration.h"

#include "support/temp_dir.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

QString qpath(const std::filesystem::path& p)
{
    return QString::fromStdString(p.string());
}

const char* const kPackage = "mime/packages/brixo-wordlist.xml";
const char* const kDesktop = "applications/brixo-editor.desktop";

bool registerIn(const TempDir& dir, const QString& exe)
{
    return brixo::RegisterFileTypeIn(qpath(dir.path()), "lng", exe, "Brixo Wordlist file", false);
}

// Reads an Exec value back the way a launcher does: the file's string
// escapes first, then the quoted argument, then the %% field code.
QString launcherProgram(const QString& exec)
{
    QString line;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        if (exec[i] == '\\' && i + 1 < exec.size()) {
            const QChar n = exec[++i];
            line += n == 's' ? QChar(' ') : n == 'n' ? QChar('\n') : n == 't' ? QChar('\t') : n == 'r' ? QChar('\r') : n;
        } else {
            line += exec[i];
        }
    }
    if (!line.endsWith(" %f") || !line.startsWith('"'))
        return "<bad: " + line + ">";
    QString arg;
    qsizetype i = 1;
    for (; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\') {
            const QChar n = line[++i];
            if (n != '"' && n != '`' && n != '$' && n != '\\')
                return "<bad escape: " + line + ">";
            arg += n;
        } else {
            if (line[i] == '`' || line[i] == '$')
                return "<unescaped reserved: " + line + ">";
            arg += line[i];
        }
    }
    if (line.mid(i) != "\" %f")
        return "<bad tail: " + line + ">";
    QString program;
    for (qsizetype k = 0; k < arg.size(); ++k) {
        if (arg[k] == '%' && (k + 1 >= arg.size() || arg[++k] != '%'))
            return "<bare field code: " + line + ">";
        program += arg[k];
    }
    return program;
}

} // namespace

TEST(FileTypeRegistration, WritesMimePackageAndDesktopEntryOnce)
{
    TempDir dir;
    EXPECT_TRUE(registerIn(dir, "/opt/brixo/brixo-editor"));

    const std::string package = TempDir::read(dir.file(kPackage));
    EXPECT_NE(package.find("<mime-type type=\"application/x-brixo-wordlist\">"), std::string::npos) << package;
    EXPECT_NE(package.find("<comment>Brixo Wordlist file</comment>"), std::string::npos) << package;
    EXPECT_NE(package.find("<glob pattern=\"*.lng\"/>"), std::string::npos) << package;

    const std::string desktop = TempDir::read(dir.file(kDesktop));
    EXPECT_EQ(desktop.rfind("[Desktop Entry]\n", 0), 0u) << desktop;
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
    EXPECT_NE(package.find("<comment>Words &lt;&amp;&gt; &quot;lists&quot;</comment>"), std::string::npos) << package;
}

TEST(FileTypeRegistration, ExecLineQuotesThePathSafely)
{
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
    for (const QString& path : paths) {
        const QString exec = brixo::DesktopExecLine(path);
        EXPECT_FALSE(exec.contains('\n')) << exec.toStdString();
        EXPECT_EQ(launcherProgram(exec), path) << exec.toStdString();
    }
    EXPECT_EQ(brixo::DesktopExecLine("/a b/c$d"), "\"/a b/c\\\\$d\" %f");
}

// Runs the registration with the user's and the system's data folders set.
static bool registerWithDataFolders(const std::filesystem::path& home, const std::filesystem::path& system)
{
    const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
    const QByteArray oldDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_HOME", home.string().c_str());
    qputenv("XDG_DATA_DIRS", system.string().c_str());
    const bool written = brixo::RegisterFileType("lng", "/opt/brixo/brixo-editor", "Brixo Wordlist file");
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
    if (QStandardPaths::findExecutable("update-mime-database").isEmpty())
        GTEST_SKIP() << "update-mime-database is not installed";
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
