/*
 * Turns the TSV text back into a word list file. The command reads the whole input, parses it into
 * contents held in memory, serializes those and hands the result to writeOutput. Because parsing
 * ends before writing begins, input that fails to parse never reaches the output file.
 */
#include "tools/brixo-lng/commands.h"
#include "tools/brixo-lng/tsv_format.h"
#include "tools/brixo-lng/tsv_text.h"

#include "tools/brixo-lng/file_access.h"
#include "tools/brixo-lng/options.h"

namespace brixo::lng {

Command buildCommand()
{
    return {
        "build",
        "write a word list from the TSV form of 'dump'",
        "Usage: brixo-lng build TSV [--utf8] -o FILE\n"
        "Reads the escaped TSV that 'brixo-lng dump' prints (a final LF is\n"
        "optional) and writes it as the word list FILE. A line with the wrong\n"
        "number of cells or a bad escape is an error that names the line.\n"
        "  --utf8  read the text form of 'dump --utf8'\n",
        [](Args& args, Output&) {
            const auto a = parseOptions(args, {{"-o", true}, {"--utf8"}});
            a.expectOperands({"TSV"}, 1);
            if (!a.has("-o"))
                throw UsageError("missing -o FILE");
            const std::string& tsv = a.operands[0];
            const std::string text = readInput(tsv);
            kevra::WordListContents contents;
            try {
                contents = a.has("--utf8") ? wordListFromTextTsv(text) : wordListFromTsv(text);
            } catch (const CliError& e) {
                // The parsers see only the text, so the input's name is put in front of their
                // message here.
                throw FileError(inputName(tsv) + ": " + e.what());
            }
            writeOutput(*a.value("-o"), kevra::serializeWordList(contents));
        },
    };
}

} // namespace brixo::lng
