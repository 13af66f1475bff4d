#pragma once

// The line-end choice of the commands that read text files (scan,
// import-text): "--lf-ends-lines", and the warning for a file whose lines
// end with LF alone when it is not given.

#include "tools/brixo-lng/cli.h"
#include "tools/brixo-lng/file_access.h"
#include "tools/brixo-lng/options.h"

#include "editor/document/text_lines.h"

#include <string>
#include <string_view>
#include <vector>

namespace brixo::lng {

inline const OptionSpec kLfEndsLinesOption{"--lf-ends-lines"};

inline LineEnds lineEndsOf(const ParsedArgs& args)
{
    return args.has(kLfEndsLinesOption.name) ? LineEnds::CarriageReturnOrLineFeed : LineEnds::CarriageReturn;
}

// Notes a file that the default rule reads as one long line.
inline void warnOfLineFeeds(const std::string& name, std::string_view bytes, LineEnds ends, Output& out)
{
    if (missesLineFeedEnds(bytes, ends))
        out.note("warning: " + name + ": lines end with LF alone, which does not end a line here; "
                 "give --lf-ends-lines to count it");
}

// Reads the text files `names` in order, each noted as above when it needs
// the option, and hands each one's bytes to `take`. A file that cannot be
// read stops it there.
template <typename Take>
void readTextFiles(const std::vector<std::string>& names, LineEnds ends, Output& out, const Take& take)
{
    for (const auto& name : names) {
        const std::string bytes = readInput(name);
        warnOfLineFeeds(inputName(name), bytes, ends, out);
        take(bytes);
    }
}

} // namespace brixo::lng
