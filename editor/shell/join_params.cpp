#include "editor/shell/join_params.h"

namespace brixo {

QString JoinParams(const QStringList& params)
{
    return params.join(QLatin1Char(' '));
}

} // namespace brixo
