#include "tools/brixo-lng/commands.h"

namespace brixo::lng {

const std::vector<Command>& commands()
{
    static const std::vector<Command> all = {
        dumpCommand(),
        buildCommand(),
        newCommand(),
        mergeCommand(),
        importTextCommand(),
        scanCommand(),
        translateCommand(),
        checkCommand(),
        statsCommand(),
        exportCommand(),
        importCommand(),
        diffCommand(),
        pseudoCommand(),
        pretranslateCommand(),
        restoreCommand(),
    };
    return all;
}

} // namespace brixo::lng
