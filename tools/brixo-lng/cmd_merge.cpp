/*
 * Folds one word list into another by way of their saved states: both lists are read, mergeStates
 * combines the two states, and the result replaces the state of the first list, which is then
 * written.
 */
#include "tools/brixo-lng/commands.h"
#include "tools/brixo-lng/list_args.h"

#include "editor/document/merge.h"

namespace brixo::lng {

Command mergeCommand()
{
    return {
        "merge",
        "fold another word list into a word list",
        "Usage: brixo-lng merge LIST OTHER -o OUT\n"
        "Merges the word list OTHER into LIST as the editor's Merge does and\n"
        "writes the result to OUT (which may be LIST itself). OTHER's languages\n"
        "and strings that LIST lacks are appended in OTHER's order; every\n"
        "translation into a language of both, of a string of both, takes\n"
        "OTHER's value, even an empty one. Names and strings compare exactly;\n"
        "where OTHER repeats one, its last occurrence decides.\n",
        [](Args& args, Output&) {
            const auto a = parseListArgs(args);
            if (a.positional.size() < 2)
                throw CliError(a.positional.empty() ? "missing LIST" : "missing OTHER");
            // A third operand is refused rather than dropped, so "merge A B C" stops at C before a
            // list is read.
            if (a.positional.size() > 2)
                throw UsageError("unexpected argument '" + a.positional[2] + "'");
            WordList list = readList(a.positional[0]);
            const WordList other = readList(a.positional[1]);
            // The argument order decides the outcome: the first state is the one extended, the
            // second the one whose translations win.
            list.restoreState(mergeStates(list.saveState(), other.saveState()));
            writeList(a.output, list);
        },
    };
}

} // namespace brixo::lng
