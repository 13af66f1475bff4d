/*
 * Creates a word list that holds languages but no strings. The list is built in memory from the
 * options and written only after the last name has passed its checks, so a bad name leaves FILE
 * untouched.
 */
#include "tools/brixo-lng/commands.h"
#include "tools/brixo-lng/file_access.h"
#include "tools/brixo-lng/options.h"

#include "editor/document/document_rules.h"
#include "editor/document/word_list.h"


namespace brixo::lng {

Command newCommand()
{
    return {
        "new",
        "write an empty word list with the given languages",
        "Usage: brixo-lng new [--language NAME]... -o FILE\n"
        "Writes FILE as a word list without strings, holding the languages\n"
        "named, in order. Names are stored exactly as given (no upper-casing);\n"
        "an empty name or one given twice is an error.\n",
        [](Args& args, Output&) {
            const auto parsed = parseOptions(args, {{"--language", true, true}, {"-l", true, true}, {"-o", true}});
            parsed.expectOperands({}, 0);
            if (!parsed.has("-o"))
                throw UsageError("missing -o FILE");
            const std::string file = *parsed.value("-o");
            WordList list;
            // Walking the option pairs, instead of asking for the values of one option, takes
            // --language and -l in a single pass; -o is in the same sequence and has to be
            // skipped.
            for (const auto& [option, value] : parsed.options) {
                if (option == "-o")
                    continue;
                if (value.empty())
                    throw CliError("a language name must not be empty");
                // The check runs against the list being built, so "-l German -l German" fails at
                // the second name.
                if (languageNameTaken(list, value))
                    throw CliError("Language already exists! (" + value + ")");
                list.addLanguage(value);
            }
            writeList(file, list);
        },
    };
}

} // namespace brixo::lng
