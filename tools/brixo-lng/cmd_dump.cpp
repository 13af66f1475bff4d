/*
 * Prints a word list as TSV, in an escaped or a text form. The command itself only reads the list
 * and sets the output's stream to a function that writes the rows; that function runs after the
 * command has returned. A list that cannot be read therefore fails before any output is made.
 */
#include "tools/brixo-lng/commands.h"
#include "tools/brixo-lng/list_rows.h"
#include "tools/brixo-lng/options.h"
#include "tools/brixo-lng/tsv_format.h"
#include "tools/brixo-lng/tsv_text.h"

#include "kevra/core/wordlist_file.h"

#include <memory>

namespace brixo::lng {

Command dumpCommand()
{
    return {
        "dump",
        "print a word list as escaped TSV",
        "Usage: brixo-lng dump FILE [--utf8]\n"
        "Reads FILE with the editor's strict reader and prints it as TSV:\n"
        "line 1 is '#' and, per language, a TAB and its name; then one line per\n"
        "string: the native string and a TAB plus the translation per language.\n"
        "Cells escape backslash, TAB, CR and LF as \\\\ \\t \\r \\n and other control\n"
        "bytes and bytes from 0x80 as \\xHH.\n"
        "  --utf8  cells as text: UTF-8 (a Windows-1252 list's cells converted, the\n"
        "          first line then starting '#windows-1252'), escaping only \\\\ \\t\n"
        "          \\r \\n and control characters; 'build --utf8' reads it back\n",
        [](Args& args, Output& out) {
            const auto a = parseOptions(args, {{"--utf8"}});
            a.expectOperands({"FILE"}, 1);
            // The list is laid out whole first (a damaged one prints
            // nothing); its rows are then escaped and written a piece at a time.
            auto list = std::make_shared<ListRows>(a.operands[0]);
            // Each lambda holds its own shared pointer to the rows, which keeps them alive after
            // this function's `list` is gone. Capturing by reference would leave the writer with a
            // dangling one.
            if (a.has("--utf8"))
                out.stream = [list](kevra::ByteSink& sink) { writeTextTsv(*list, sink); };
            else
                out.stream = [list](kevra::ByteSink& sink) { writeTsv(*list, sink); };
        },
    };
}

} // namespace brixo::lng
