#include "tools/brixo-lng/commands.h"
#include "tools/brixo-lng/heavy_parts.h"

namespace brixo::lng {

namespace {

// The commands brixo-lng holds itself; export and import come from the
// formats module and stand after stats.
const std::vector<Command>& ownCommands()
{
    static const std::vector<Command> own = {
        dumpCommand(),
        buildCommand(),
        newCommand(),
        mergeCommand(),
        importTextCommand(),
        scanCommand(),
        translateCommand(),
        checkCommand(),
        statsCommand(),
        diffCommand(),
        pseudoCommand(),
        pretranslateCommand(),
        restoreCommand(),
    };
    return own;
}

} // namespace

const std::vector<Command>& commands()
{
    static const std::vector<Command> all = [] {
        std::vector<Command> out = ownCommands();
        auto afterStats = out.begin();
        while (afterStats != out.end() && (afterStats++)->name != "stats") {
        }
        const auto heavy = heavyParts().commands();
        out.insert(afterStats, heavy.begin(), heavy.end());
        return out;
    }();
    return all;
}

const Command* findCommand(const std::string& name)
{
    for (const auto& c : isHeavyCommand(name) ? commands() : ownCommands())
        if (c.name == name)
            return &c;
    return nullptr;
}

} // namespace brixo::lng
