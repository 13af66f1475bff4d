/*
 * Builds the command that adds the lines of text files to a word list. The list is read first,
 * then readTextFiles hands the bytes of the text files to a callback that appends rows to the list
 * in memory, and the result is written once at the end. An error thrown on the way therefore
 * leaves OUT unwritten.
 */
#include "tools/brixo-lng/commands.h"
#include "tools/brixo-lng/line_end_args.h"
#include "tools/brixo-lng/list_args.h"

#include "editor/document/import_text.h"

namespace brixo::lng {

Command importTextCommand()
{
    return {
        "import-text",
        "append the lines of a text file as strings",
        "Usage: brixo-lng import-text LIST TEXTFILE... [--lf-ends-lines] -o OUT\n"
        "Appends every line of each TEXTFILE, in order, to LIST as a native\n"
        "string with empty translations, unless a string equal to it ignoring\n"
        "the case of a-z is there already, and writes the result to OUT (which\n"
        "may be LIST).\n"
        "A line ends at CR (an LF right after it belongs to the line end; an\n"
        "LF alone does not end a line); byte 26 ends the text. A file whose lines\n"
        "end with LF alone is named in a warning; --lf-ends-lines counts a lone\n"
        "LF as a line end too.\n",
        [](Args& args, Output& out) {
            const auto a = parseListArgs(args, {kLfEndsLinesOption});
            const LineEnds ends = lineEndsOf(a.parsed);
            if (a.positional.size() < 2)
                throw CliError(a.positional.empty() ? "missing LIST" : "missing TEXTFILE");
            WordList list = readList(a.positional[0]);
            readTextFiles({a.positional.begin() + 1, a.positional.end()}, ends, out, [&](const std::string& bytes) {
                // The list is passed in as grown so far, so rows appended by an earlier call count
                // as present when this one looks for equal strings.
                list.appendRows(importTextLines(list, bytes, ends).rowsToAppend);
            });
            writeList(a.output, list);
        },
    };
}

} // namespace brixo::lng
