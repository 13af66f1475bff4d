/*
 * Settles the copy that an interrupted save left behind, either by putting its bytes back into the
 * file or by removing the copy. The copy is looked up first, and what was found is handed on to
 * the discard or the restore. When there is nothing to act on, the command fails instead of ending
 * quietly.
 */
#include "tools/brixo-lng/commands.h"
#include "tools/brixo-lng/file_access.h"
#include "tools/brixo-lng/options.h"

#include "kevra/core/interrupted_save.h"

namespace brixo::lng {

Command restoreCommand()
{
    return {
        "restore",
        "put back a file that an interrupted save left unfinished",
        "Usage: brixo-lng restore FILE [--discard]\n"
        "A save that writes into the file itself (a file with hard links, or in a\n"
        "folder you cannot write) first keeps a copy of the old bytes, beside the\n"
        "file or under $XDG_STATE_HOME/brixo-editor/. When the save is killed, the\n"
        "copy stays and every command that reads or writes FILE warns of it.\n"
        "This puts the copy's bytes back into FILE and removes the copy.\n"
        "A copy is kept only while FILE is in that save's unfinished state; one\n"
        "whose save had finished, or whose file was written since, is removed\n"
        "with a note.\n"
        "  --discard  remove the copy and leave FILE as it is\n",
        [](Args& args, Output& out) {
            const auto a = parseOptions(args, {{"--discard"}});
            a.expectOperands({"FILE"}, 1);
            const std::string& file = a.operands[0];
            const auto save = kevra::findInterruptedSave(file, noteStaleCopies(file));
            // This also holds with --discard: removing a copy that does not exist is an error.
            if (!save)
                throw FileError(file + ": no interrupted save left a copy of it");
            aboutFile(file, [&] {
                // The discard branch comes first and excludes the restore, so FILE is not written
                // when the option is given.
                if (a.has("--discard")) {
                    kevra::discardInterruptedSave(*save);
                    out.note(file + ": the copy of the interrupted save is removed");
                } else if (kevra::restoreInterruptedSave(file, *save, noteStaleCopies(file))) {
                    // A false result from the restore means that nothing was put back, even though
                    // a copy was found above. It is reported with the same words as a failed
                    // lookup, and the success note is left out.
                    out.note(file + ": the old bytes are back");
                } else {
                    throw FileError(file + ": no interrupted save left a copy of it");
                }
            });
        },
    };
}

} // namespace brixo::lng
