#include "tools/brixo-lng/commands.h"
#include "tools/brixo-lng/file_access.h"
#include "tools/brixo-lng/options.h"
#include "tools/brixo-lng/tsv_format.h"

namespace brixo::lng {

Command dumpCommand()
{
    return {
        "dump",
        "print a word list as escaped TSV",
        "Usage: brixo-lng dump FILE\n"
        "Reads FILE with the editor's strict reader and prints it as TSV:\n"
        "line 1 is '#' and, per language, a TAB and its name; then one line per\n"
        "string: the native string and a TAB plus the translation per language.\n"
        "Cells escape backslash, TAB, CR and LF as \\\\ \\t \\r \\n and other control\n"
        "bytes and bytes from 0x80 as \\xHH.\n",
        [](Args& args, Output& out) {
            const auto a = parseOptions(args, {});
            a.expectOperands({"FILE"}, 1);
            out.text = wordListToTsv(readContents(a.operands[0]));
        },
    };
}

} // namespace brixo::lng
