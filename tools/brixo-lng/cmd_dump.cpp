#include "tools/brixo-lng/commands.h"
#include "tools/brixo-lng/tsv_format.h"

#include "kevra/core/io_error.h"
#include "kevra/core/wordlist_file.h"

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
            const std::string file = args.next("FILE");
            if (!args.empty())
                throw CliError("unexpected argument '" + args.peek() + "'");
            requireExistingFile(file);
            // The cells are escaped where they stand in the file's bytes,
            // into one buffer of about the file's size.
            kevra::ByteBuffer bytes;
            kevra::WordListLayout layout;
            if (!kevra::readWordListLayout(file, bytes, layout) || !layout.complete)
                throw kevra::IoError(kevra::io_text::ReadBeyondEnd);
            out.text.reserve(bytes.size() + bytes.size() / 8);
            appendTsv(out.text, layout);
        },
    };
}

} // namespace brixo::lng
