/*
 * Turns an argument list into operands and name-value pairs in one left-to-right pass that
 * consumes the arguments; the lookups then scan those pairs by exact name. The specs matter only
 * while parsing, so asking for an undeclared name just finds nothing, and an option that takes no
 * value is stored with an empty string.
 */
#include "tools/brixo-lng/options.h"

#include <algorithm>

namespace brixo::lng {

bool ParsedArgs::has(const std::string& name) const
{
    return std::any_of(options.begin(), options.end(), [&](const auto& o) { return o.first == name; });
}

std::optional<std::string> ParsedArgs::value(const std::string& name) const
{
    for (const auto& o : options)
        if (o.first == name)
            return o.second;
    return std::nullopt;
}

std::vector<std::string> ParsedArgs::values(const std::string& name) const
{
    std::vector<std::string> out;
    for (const auto& o : options)
        if (o.first == name)
            out.push_back(o.second);
    return out;
}

void ParsedArgs::expectOperands(const std::vector<std::string>& names, size_t required) const
{
    // `names` needs at least `required` entries: with one operand given and two required, the
    // message takes names[1], the first one absent.
    if (operands.size() < required)
        throw UsageError("missing " + names.at(operands.size()));
    if (operands.size() > names.size())
        throw UsageError("unexpected argument '" + operands[names.size()] + "'");
}

ParsedArgs parseOptions(Args& args, const std::vector<OptionSpec>& specs)
{
    ParsedArgs out;
    bool optionsEnded = false;
    while (!args.empty()) {
        const std::string a = args.next("argument");
        if (optionsEnded || a.size() < 2 || a[0] != '-') {
            out.operands.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        // "--name=value" is "--name value" in one argument.
        const size_t equals = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
        // Only a double dash splits at '=': "--format=json" gives "--format", while "-o=x" is
        // looked up whole.
        const std::string name = a.substr(0, equals);
        const auto known = std::find_if(specs.begin(), specs.end(), [&](const OptionSpec& s) { return s.name == name; });
        if (known == specs.end())
            throw UsageError("unknown option '" + name + "'");
        if (!known->repeatable && out.has(name))
            throw UsageError(name + " given twice");
        if (equals != std::string::npos && !known->takesValue)
            throw UsageError(name + " takes no value");
        std::string value;
        // "--name=" gives an empty value and leaves the next argument alone.
        if (equals != std::string::npos)
            value = a.substr(equals + 1);
        else if (known->takesValue)
            value = args.optionValue(name);
        out.options.emplace_back(name, value);
    }
    return out;
}

} // namespace brixo::lng
