#include "tools/brixo-lng/commands.h"

#include "editor/document/document_rules.h"
#include "editor/document/word_list.h"

#include "kevra/core/wordlist_file.h"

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
            WordList list;
            std::string file;
            while (!args.empty()) {
                const std::string a = args.next("argument");
                if (a == "--language" || a == "-l") {
                    std::string name = args.optionValue(a);
                    if (name.empty())
                        throw CliError("a language name must not be empty");
                    if (languageNameTaken(list, name))
                        throw CliError("Language already exists! (" + name + ")");
                    list.addLanguage(std::move(name));
                } else if (a == "-o") {
                    if (!file.empty())
                        throw CliError("-o given twice");
                    file = args.optionValue("-o");
                } else {
                    throw CliError("unexpected argument '" + a + "'");
                }
            }
            if (file.empty())
                throw CliError("missing -o FILE");
            kevra::writeWordList(file, list.toContents());
        },
    };
}

} // namespace brixo::lng
