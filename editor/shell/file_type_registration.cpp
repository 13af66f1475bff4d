#include "editor/shell/file_type_registration.h"

#include <QDir>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#endif

namespace brixo {

#ifdef Q_OS_WIN

namespace {

// Sets the default value of HKCU\Software\Classes\<subKey>, creating the key.
bool setDefaultValue(const QString& subKey, const QString& value)
{
    HKEY key = nullptr;
    const QString path = QStringLiteral("Software\\Classes\\") + subKey;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, reinterpret_cast<LPCWSTR>(path.utf16()), 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return false;
    const auto bytes = DWORD((value.size() + 1) * sizeof(wchar_t));
    const bool ok = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.utf16()), bytes)
        == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

} // namespace

bool RegisterFileType(const QString& ext, const QString& exePath, const QString& description)
{
    const QString extKey = QLatin1Char('.') + ext;
    const QString typeKey = ext + QStringLiteral("_auto_file");
    HKEY existing = nullptr;
    const QString extPath = QStringLiteral("Software\\Classes\\") + extKey;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, reinterpret_cast<LPCWSTR>(extPath.utf16()), 0, KEY_READ, &existing)
        == ERROR_SUCCESS) {
        RegCloseKey(existing);
        return false;
    }
    // The extension key goes last: it marks the type as known, so a
    // registration cut short is completed at the next start.
    const QString command = QLatin1Char('"') + QDir::toNativeSeparators(exePath) + QStringLiteral("\" \"%1\"");
    return setDefaultValue(typeKey, description)
        && setDefaultValue(typeKey + QStringLiteral("\\shell\\open\\command"), command)
        && setDefaultValue(extKey, typeKey);
}

#else

namespace {

const char* const kMimeType = "application/x-brixo-wordlist";
const char* const kPackageFile = "mime/packages/brixo-wordlist.xml";
const char* const kDesktopFile = "applications/brixo-editor.desktop";

bool writeWhole(const QString& path, const QString& text)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

QString mimePackage(const QString& ext, const QString& description)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"%1\">\n"
                          "    <comment>%2</comment>\n"
                          "    <glob pattern=\"*.%3\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n")
        .arg(QLatin1String(kMimeType), description.toHtmlEscaped(), ext.toHtmlEscaped());
}

// Keeps a value on its one line in the desktop entry.
QString escapeStringValue(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default: out += c;
        }
    }
    return out;
}

QString desktopEntry(const QString& exePath, const QString& description)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Brixo Editor\n"
                          "Comment=%1\n"
                          "Exec=%2\n"
                          "MimeType=%3;\n"
                          "Terminal=false\n"
                          "Categories=Development;Translation;\n")
        .arg(escapeStringValue(description), DesktopExecLine(exePath), QLatin1String(kMimeType));
}

void runIfInstalled(const QString& program, const QString& folder)
{
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty())
        return;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(exe, {folder});
    process.waitForFinished(10000); // the caches are a convenience: neither failure nor slowness matters
}

// One quoted argument of an Exec line: ", `, $ and \ take a backslash; % is
// doubled because it starts field codes anywhere in the line.
QString quotedExecArgument(const QString& text)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

} // namespace

QString DesktopExecLine(const QString& exePath)
{
    QString line = quotedExecArgument(exePath) + QStringLiteral(" %f");
    // GLib looks the program up before it turns "%%" back into "%", so a
    // program path with "%" would not be found: a shell that is found starts
    // it with the path as a plain argument.
    if (exePath.contains(QLatin1Char('%')))
        line = QStringLiteral("sh -c ") + quotedExecArgument(QStringLiteral("exec \"$0\" \"$@\"")) + QLatin1Char(' ')
            + line;
    return escapeStringValue(line);
}

bool RegisterFileTypeIn(const QString& dataDir, const QString& ext, const QString& exePath,
                        const QString& description, bool refreshCaches)
{
    if (dataDir.isEmpty())
        return false;
    const QDir data(dataDir);
    const QString package = data.filePath(QLatin1String(kPackageFile));
    if (QFileInfo::exists(package) || QFileInfo(package).isSymLink())
        return false;
    // The package goes last: it marks the type as known, so a registration
    // cut short is completed at the next start.
    if (!writeWhole(data.filePath(QLatin1String(kDesktopFile)), desktopEntry(exePath, description)))
        return false;
    if (!writeWhole(package, mimePackage(ext, description)))
        return false;
    if (refreshCaches) {
        runIfInstalled(QStringLiteral("update-mime-database"), data.filePath(QStringLiteral("mime")));
        runIfInstalled(QStringLiteral("update-desktop-database"), data.filePath(QStringLiteral("applications")));
    }
    return true;
}

bool RegisterFileType(const QString& ext, const QString& exePath, const QString& description)
{
    // An installed package put the type in a system data folder for every
    // user: a registration of our own would only shadow it.
    if (!QStandardPaths::locate(QStandardPaths::GenericDataLocation, QLatin1String(kPackageFile)).isEmpty())
        return false;
    return RegisterFileTypeIn(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), ext, exePath,
                              description, true);
}

#endif

} // namespace brixo
