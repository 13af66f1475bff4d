#include "tools/brixo-lng/list_args.h"

#include "kevra/core/file_bytes.h"
#include "kevra/core/wordlist_file.h"

namespace brixo::lng {

ListArgs parseListArgs(Args& args)
{
    ListArgs out;
    bool optionsEnded = false;
    while (!args.empty()) {
        const std::string a = args.next("argument");
        if (!optionsEnded && a == "-o") {
            if (!out.output.empty())
                throw CliError("-o given twice");
            out.output = args.optionValue("-o");
        } else if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && a.size() > 1 && a[0] == '-') {
            throw CliError("unknown option '" + a + "'");
        } else {
            out.positional.push_back(a);
        }
    }
    if (out.output.empty())
        throw CliError("missing -o FILE");
    return out;
}

WordList readList(const std::string& path)
{
    requireExistingFile(path);
    return WordList::readFile(path);
}

void writeList(const std::string& path, const WordList& list)
{
    kevra::writeFileAtomically(path, list.toFileBytes());
}

} // namespace brixo::lng
