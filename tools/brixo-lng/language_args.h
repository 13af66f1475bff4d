#pragma once

#include "editor/document/word_list.h"

#include "kevra/core/wordlist_file.h"

#include <string>
#include <vector>

namespace brixo::lng {

// The languages (0 = the first) that --language NAME options pick, in the
// order given; every language when none is given. A name matches exactly, or
// else with a-z compared without case. Throws CliError for an unknown name.
std::vector<int> chooseLanguages(const WordList& list, const std::vector<std::string>& names,
                                 const std::string& fileName);

} // namespace brixo::lng
