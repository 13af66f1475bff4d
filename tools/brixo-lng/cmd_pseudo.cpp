/*
 * Fills one language of a word list with pseudo-translated text. The arguments are checked before
 * the file is read; fillPseudoLanguage then changes the list in memory, and the list is written to
 * OUT.
 */
#include "tools/brixo-lng/commands.h"
#include "tools/brixo-lng/file_access.h"
#include "tools/brixo-lng/options.h"

#include "editor/document/pseudo_translation.h"

namespace brixo::lng {

Command pseudoCommand()
{
    return {
        "pseudo",
        "fill a language with pseudo-translations for testing layouts",
        "Usage: brixo-lng pseudo FILE --language NAME -o OUT\n"
        "Writes FILE to OUT with the language NAME (added when FILE lacks it,\n"
        "else refilled; a-z match without case) holding each native string\n"
        "pseudo-translated: \"Open file\" becomes\n"
        "\"[\xC3\x96p\xC3\xA9\xC3\xB1 f\xC3\xAD\xC4\xBC\xC3\xA9\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7]\": accented letters, 30% longer plus two\n"
        "dots, in brackets; '&' and its key, placeholders (%s, %1, {0}) and line\n"
        "breaks stay. A Windows-1252 list gets only the accents it can hold.\n",
        [](Args& args, Output&) {
            const auto a = parseOptions(args, {{"--language", true}, {"-o", true}});
            a.expectOperands({"FILE"}, 1);
            // The test for presence has to come first, since value() gives an optional that must
            // not be dereferenced when the option is missing. An empty name is treated like a
            // missing one.
            if (!a.has("--language") || a.value("--language")->empty())
                throw UsageError("missing --language NAME");
            if (!a.has("-o"))
                throw UsageError("missing -o OUT");
            WordList list = readList(a.operands[0]);
            // The encoding is taken before the fill, so the accented letters about to be added
            // have no part in it.
            const auto encoding = list.textEncoding();
            fillPseudoLanguage(list, *a.value("--language"), encoding);
            writeList(*a.value("-o"), list);
        },
    };
}

} // namespace brixo::lng
