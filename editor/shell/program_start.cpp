#include "editor/shell/program_start.h"

#include <QCoreApplication>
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

QString InterfaceWordListPath()
{
    return ProgramFolder() + QLatin1Char('/') + QStringLiteral("BrixoEditor.LNG");
}

} // namespace brixo
