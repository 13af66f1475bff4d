#include "tools/brixo-lng/commands.h"
#include "tools/brixo-lng/file_access.h"
#include "tools/brixo-lng/options.h"
#include "tools/brixo-lng/tsv_format.h"
#include "tools/brixo-lng/tsv_text.h"

#include "kevra/core/io_error.h"
#include "kevra/core/wordlist_file.h"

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
            const std::string& file = a.operands[0];
            if (a.has("--utf8") || file == "-") {
                const auto contents = readContents(file);
                out.text = a.has("--utf8") ? wordListToTextTsv(contents) : wordListToTsv(contents);
                return;
            }
            // The cells are escaped where they stand in the file's bytes,
            // into one buffer of about the file's size.
            warnOfInterruptedSave(file);
            aboutFile(inputName(file), [&] {
                kevra::ByteBuffer bytes;
                kevra::WordListLayout layout;
                if (!kevra::readWordListLayout(file, bytes, layout) || !layout.complete)
                    throw kevra::IoError(kevra::io_text::ReadBeyondEnd);
                out.text.reserve(bytes.size() + bytes.size() / 8);
                appendTsv(out.text, layout);
            });
        },
    };
}

} // namespace brixo::lng
