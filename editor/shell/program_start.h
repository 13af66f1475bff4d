#pragma once

#include <QString>
#include <QStringList>

namespace brixo {

// How the program was started: the path of its executable and the parameters
// after it. main() records them once; until then the executable is the
// running one and there are no parameters. Tests record their own.
void SetProgramStart(const QString& exePath, const QStringList& params);
QString ProgramFilePath();
QStringList ProgramParams();

// The folder of the executable, where the interface word list and the help
// file live.
QString ProgramFolder();

// The interface word list: "BrixoEditor.LNG" in the executable's folder.
QString InterfaceWordListPath();

} // namespace brixo
