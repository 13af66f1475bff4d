#pragma once

// Helpers shared by the commands that change a word list and write it out.

#include "tools/brixo-lng/cli.h"

#include "editor/document/word_list.h"

#include <string>
#include <vector>

namespace brixo::lng {

struct ListArgs {
    std::vector<std::string> positional;
    std::string output; // the value of -o
};

// Positional arguments and a required "-o FILE"; "--" ends the options.
ListArgs parseListArgs(Args& args);

// The word list in a file, read whole with the editor's strict reader.
// A missing file is "File not found " + path.
WordList readList(const std::string& path);

// Writes the list so that `path` is replaced only when complete.
void writeList(const std::string& path, const WordList& list);

} // namespace brixo::lng
