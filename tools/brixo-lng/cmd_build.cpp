#include "tools/brixo-lng/commands.h"
#include "tools/brixo-lng/tsv_format.h"

#include "kevra/core/file_bytes.h"

namespace brixo::lng {

Command buildCommand()
{
    return {
        "build",
        "write a word list from the TSV form of 'dump'",
        "Usage: brixo-lng build TSV -o FILE\n"
        "Reads the escaped TSV that 'brixo-lng dump' prints (a final LF is\n"
        "optional) and writes it as the word list FILE. A line with the wrong\n"
        "number of cells or a bad escape is an error that names the line.\n",
        [](Args& args, Output&) {
            std::string tsv, file;
            while (!args.empty()) {
                const std::string a = args.next("argument");
                if (a == "-o")
                    file = args.optionValue("-o");
                else if (tsv.empty())
                    tsv = a;
                else
                    throw CliError("unexpected argument '" + a + "'");
            }
            if (tsv.empty())
                throw CliError("missing TSV");
            if (file.empty())
                throw CliError("missing -o FILE");
            requireExistingFile(tsv);
            const auto contents = wordListFromTsv(kevra::readFileBytes(tsv));
            kevra::writeWordList(file, contents);
        },
    };
}

} // namespace brixo::lng
