#pragma once

// The options and operands of one command, parsed the same way everywhere:
// options may come before, between or after the operands, "--name=value" is
// "--name value", "--" ends the options, and "-" is an operand (standard
// input or output).

#include "tools/brixo-lng/cli.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brixo::lng {

struct OptionSpec {
    std::string name;       // "--language", "-o"
    bool takesValue = false;
    bool repeatable = false;
};

struct ParsedArgs {
    std::vector<std::string> operands;
    std::vector<std::pair<std::string, std::string>> options; // in the order given

    bool has(const std::string& name) const;
    std::optional<std::string> value(const std::string& name) const;
    std::vector<std::string> values(const std::string& name) const;
    // The operands, checked against the names the command expects
    // ("missing LIST", "unexpected argument 'x'"); names after the
    // required ones are optional.
    void expectOperands(const std::vector<std::string>& names, size_t required) const;
};

// Throws CliError on an unknown option, a missing value or an option given
// twice that may be given once.
ParsedArgs parseOptions(Args& args, const std::vector<OptionSpec>& specs);

} // namespace brixo::lng
