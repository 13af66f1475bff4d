/*
 * Parses a command's own options together with a required -o, then copies the operands and the
 * output path out of the result.
 */
#include "tools/brixo-lng/list_args.h"

namespace brixo::lng {

ListArgs parseListArgs(Args& args, const std::vector<OptionSpec>& extra)
{
    std::vector<OptionSpec> specs = extra;
    specs.push_back({"-o", true});
    ListArgs out;
    out.parsed = parseOptions(args, specs);
    out.positional = out.parsed.operands;
    // An empty value counts as missing too.
    out.output = out.parsed.value("-o").value_or("");
    if (out.output.empty())
        throw UsageError("missing -o FILE");
    return out;
}

} // namespace brixo::lng
