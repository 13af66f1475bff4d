/*
 * Gives the tool its own form of the shared escape reader, with failures turned into CliError, and
 * splits text at a separator.
 */
#include "tools/brixo-lng/cell_escape.h"

#include "tools/brixo-lng/cli.h"

namespace brixo::lng {

size_t readEscape(std::string_view text, size_t at, std::string& out)
{
    try {
        return brixo::readEscape(text, at, out);
    } catch (const CellTextError& e) {
        throw CliError(e.what());
    }
}

std::vector<std::string_view> splitOn(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    size_t from = 0;
    for (;;) {
        // Adjacent separators yield empty parts: "a,,b" gives three, and empty text gives one.
        const size_t at = text.find(separator, from);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(from));
            return parts;
        }
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
}

} // namespace brixo::lng
