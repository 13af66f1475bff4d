#pragma once

// What the reporting commands (check, stats) read the same way: the FILE
// operand, --language NAME... and --format text|json.

#include "tools/brixo-lng/options.h"

#include "editor/document/word_list.h"

#include "kevra/core/codepage.h"

#include <string>
#include <vector>

namespace brixo::lng {

inline const std::vector<OptionSpec> kReportOptions = {{"--language", true, true}, {"--format", true}};

struct ReportInput {
    bool json = false;
    WordList list;
    std::string name;           // the file as messages name it
    std::vector<int> languages; // as chooseLanguages picks them
    kevra::TextEncoding encoding = kevra::TextEncoding::Utf8;
};

// Throws CliError for a wrong operand count, a --format other than text or
// json, a list that cannot be read or an unknown language.
ReportInput readReportInput(const ParsedArgs& args);

} // namespace brixo::lng
