#include "tools/brixo-lng/commands.h"
#include "tools/brixo-lng/list_args.h"

#include "editor/document/import_text.h"

namespace brixo::lng {

Command importTextCommand()
{
    return {
        "import-text",
        "append the lines of a text file as strings",
        "Usage: brixo-lng import-text LIST TEXTFILE -o OUT\n"
        "Appends every line of TEXTFILE to LIST as a native string with empty\n"
        "translations, unless a string equal to it ignoring the case of a-z is\n"
        "there already, and writes the result to OUT (which may be LIST).\n"
        "A line ends at CR (an LF right after it belongs to the line end; an\n"
        "LF alone does not end a line); byte 26 ends the text.\n",
        [](Args& args, Output&) {
            const auto a = parseListArgs(args);
            if (a.positional.size() < 2)
                throw CliError(a.positional.empty() ? "missing LIST" : "missing TEXTFILE");
            if (a.positional.size() > 2)
                throw CliError("unexpected argument '" + a.positional[2] + "'");
            WordList list = readList(a.positional[0]);
            list.appendRows(importTextLines(list, readInput(a.positional[1])).rowsToAppend);
            writeList(a.output, list);
        },
    };
}

} // namespace brixo::lng
