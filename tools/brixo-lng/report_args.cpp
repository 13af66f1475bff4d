/*
 * Checks the operand count and the format before reading the list, so a usage mistake fails
 * without touching the file, then fills the input from the loaded list.
 */
#include "tools/brixo-lng/report_args.h"

#include "tools/brixo-lng/file_access.h"
#include "tools/brixo-lng/language_args.h"

namespace brixo::lng {

ReportInput readReportInput(const ParsedArgs& args)
{
    args.expectOperands({"FILE"}, 1);
    const std::string format = args.value("--format").value_or("text");
    if (format != "text" && format != "json")
        throw CliError("--format must be text or json, not '" + format + "'");
    ReportInput in;
    in.json = format == "json";
    const std::string& path = args.operands[0];
    in.list = readList(path);
    in.name = inputName(path);
    // Needs the list loaded and the name set, since both are passed on here.
    in.languages = chooseLanguages(in.list, args.values("--language"), in.name);
    in.encoding = in.list.textEncoding();
    return in;
}

} // namespace brixo::lng
