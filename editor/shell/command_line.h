#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace brixo {

// What the command line asks before any window exists: --help and --version
// are answered in `out`, an unknown option in `err`; the exit code then ends
// the program (0, or 2 for bad usage). nullopt: start the editor, whose
// parameters name the file to open (JoinParams). Qt's own options (-platform,
// -style, ...) are unknown here until QApplication has taken them out:
// `qtOptionsTaken` says whether it has, and before it only --help and
// --version count. Needs a QCoreApplication.
std::optional<int> AnswerCommandLine(const QStringList& arguments, bool qtOptionsTaken, QString& out, QString& err);

// The parameters without the "--" that ends the options: "brixo-editor --
// -odd name.lng" opens "-odd name.lng".
QStringList FileParams(QStringList params);

} // namespace brixo
