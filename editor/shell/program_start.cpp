/*
 * Keeps one process-wide record of how the program was started and derives file locations from it.
 * The executable path leads to its folder, and the folder to the data files, so a path recorded
 * later moves every lookup made after it.
 */
#include "editor/shell/program_start.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace brixo {

namespace {

struct ProgramStart {
    bool recorded = false;
    QString exePath;
    QStringList params;
};

ProgramStart& start()
{
    static ProgramStart s;
    return s;
}

} // namespace

void SetProgramStart(const QString& exePath, const QStringList& params)
{
    start() = {true, exePath, params};
}

QString ProgramFilePath()
{
    return start().recorded ? start().exePath : QCoreApplication::applicationFilePath();
}

QStringList ProgramParams()
{
    return start().params;
}

QString ProgramFolder()
{
    return QFileInfo(ProgramFilePath()).absolutePath();
}

QString DataFilePath(const QString& programFolder, const QString& name)
{
    const QString beside = programFolder + QLatin1Char('/') + name;
    if (QFileInfo::exists(beside))
        return beside;
    // With the data folder ../share/brixo-editor, /usr/bin leads to /usr/share/brixo-editor;
    // cleanPath folds the ".." away.
    const QString installed =
        QDir::cleanPath(programFolder + QStringLiteral("/" BRIXO_DATA_FROM_BIN "/") + name);
    return QFileInfo::exists(installed) ? installed : beside;
}

QString InterfaceWordListPath()
{
    return DataFilePath(ProgramFolder(), QStringLiteral("BrixoEditor.LNG"));
}

} // namespace brixo
