#pragma once

// Helpers shared by the commands that change a word list and write it out.

#include "tools/brixo-lng/cli.h"
#include "tools/brixo-lng/file_access.h"
#include "tools/brixo-lng/options.h"

#include <string>
#include <vector>

namespace brixo::lng {

struct ListArgs {
    std::vector<std::string> positional;
    std::string output; // the value of -o
    ParsedArgs parsed;  // every option, for the command's own ones
};

// Operands and a required "-o FILE", with any of `extra` options; "--" ends
// the options.
ListArgs parseListArgs(Args& args, const std::vector<OptionSpec>& extra = {});

} // namespace brixo::lng
