#pragma once

// The parts of brixo-lng that need large libraries: the PO and XLIFF formats
// (libxml2, libunistring) and spelling (hunspell, Qt). They live in a module
// of their own, loaded only by the commands that use them, so that `dump`,
// `translate` and the other small commands start without those libraries.
// A program that links them in (the tests) hands them over with
// setHeavyParts instead.

#include "tools/brixo-lng/cli.h"
#include "tools/brixo-lng/options.h"

#include "editor/document/word_list.h"

#include "kevra/core/codepage.h"

#include <memory>
#include <string>
#include <vector>

namespace brixo::lng {

// The misspelt words of the cells of a list, for `check --spelling`.
class SpellingCheck {
public:
    virtual ~SpellingCheck() = default;
    // The words of the translation (row j, language k) that its dictionary does not know, in UTF-8.
    virtual std::vector<std::string> misspelt(const WordList& list, int j, int k) = 0;
};

struct HeavyParts {
    std::vector<Command> (*commands)(); // import, export
    // The dictionaries of `languages` from --dictionary (else guessed); a
    // language without one is noted on `out`. Throws CliError for a bad choice.
    std::unique_ptr<SpellingCheck> (*spelling)(const ParsedArgs& a, const WordList& list,
                                               const std::vector<int>& languages, kevra::TextEncoding encoding,
                                               Output& out);
};

// The heavy parts: those handed over, else the module's, loaded on first use
// from beside the program (the build folder) or from its library folder.
// Throws std::runtime_error (exit 1) when the module cannot be loaded.
const HeavyParts& heavyParts();
void setHeavyParts(const HeavyParts* parts);

// The names of the commands the module holds, in the place `--help` lists them.
bool isHeavyCommand(const std::string& name);

} // namespace brixo::lng

// The module's one entry. `note` is the program's noteWhileRunning (none
// when the parts are linked into the program itself).
extern "C" const brixo::lng::HeavyParts* brixo_lng_heavy_parts(void (*note)(const std::string& line));
