/*
 * Turns the recorded program parameters into one text, empty when there are none.
 */
#include "editor/shell/join_params.h"

#include "editor/shell/program_start.h"

namespace brixo {

QString JoinParams(const QStringList& params)
{
    return params.join(QLatin1Char(' '));
}

QString JoinParams()
{
    return JoinParams(ProgramParams());
}

} // namespace brixo
