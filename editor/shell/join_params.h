#pragma once

#include <QString>
#include <QStringList>

namespace brixo {

// The command-line parameters joined into one path with single blanks. A
// shell that splits an unquoted path at its blanks hands it over in pieces;
// joining them rebuilds it (a run of blanks comes back as one).
QString JoinParams(const QStringList& params);

// The parameters the program was started with (ProgramParams), joined.
QString JoinParams();

} // namespace brixo
