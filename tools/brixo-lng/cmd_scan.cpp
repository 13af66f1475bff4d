/*
 * Collects the string literals of Pascal sources into a word list. One SourceScanner, made from
 * the list, turns the bytes of the sources into rows, which are appended to the list in memory.
 * The list is written once, after readTextFiles has returned.
 */
#include "tools/brixo-lng/commands.h"
#include "tools/brixo-lng/line_end_args.h"
#include "tools/brixo-lng/list_args.h"

#include "editor/document/pascal_scan.h"

namespace brixo::lng {

Command scanCommand()
{
    return {
        "scan",
        "append the string literals of Pascal sources",
        "Usage: brixo-lng scan LIST SOURCE... [--lf-ends-lines] -o OUT\n"
        "Appends every text between apostrophes in the SOURCE files (in the\n"
        "order given) to LIST as a native string with empty translations,\n"
        "unless exactly that string is there already, and writes the result to\n"
        "OUT (which may be LIST). Comments are not recognised, a doubled\n"
        "apostrophe ends one literal and opens the next, and a literal left\n"
        "open runs to the end of its line. If a SOURCE cannot be read nothing\n"
        "is written.\n"
        "A line ends at CR (an LF right after it belongs to the line end); a file\n"
        "whose lines end with LF alone is named in a warning, since it reads as\n"
        "one line. --lf-ends-lines counts a lone LF as a line end too.\n",
        [](Args& args, Output& out) {
            const auto a = parseListArgs(args, {kLfEndsLinesOption});
            const LineEnds ends = lineEndsOf(a.parsed);
            // The first operand is LIST and the rest are sources, so "scan LIST" alone would have
            // nothing to scan and is refused.
            if (a.positional.size() < 2)
                throw CliError(a.positional.empty() ? "missing LIST" : "missing SOURCE");
            WordList list = readList(a.positional[0]);
            // A single scanner serves all the sources instead of a new one for each. The callback
            // uses it and the list by reference, so both have to live until readTextFiles returns.
            SourceScanner scanner(list);
            readTextFiles({a.positional.begin() + 1, a.positional.end()}, ends, out,
                          [&](const std::string& bytes) { list.appendRows(scanner.scanText(bytes, ends)); });
            // Since this is reached only when no source has failed, an unreadable third file
            // leaves OUT as it was, although rows of the first two may already be in the list in
            // memory.
            writeList(a.output, list);
        },
    };
}

} // namespace brixo::lng
