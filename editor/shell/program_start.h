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

// A file the program reads at run time (the interface word list, the help):
// beside the executable, as in the build folder, else in the installed data
// folder relative to it (../share/brixo-editor); the first when neither has it.
QString DataFilePath(const QString& programFolder, const QString& name);

// The interface word list "BrixoEditor.LNG", found by DataFilePath.
QString InterfaceWordListPath();

} // namespace brixo
