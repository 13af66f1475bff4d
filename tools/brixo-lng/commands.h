#pragma once

#include "tools/brixo-lng/cli.h"

namespace brixo::lng {

// One factory per command, each in its own cmd_*.cpp.
Command dumpCommand();
Command buildCommand();
Command newCommand();
Command mergeCommand();
Command importTextCommand();
Command scanCommand();
Command translateCommand();
Command checkCommand();
Command statsCommand();
Command diffCommand();
Command pseudoCommand();
Command restoreCommand();
Command pretranslateCommand();

} // namespace brixo::lng
