/*
 * Fills empty translations of a word list from similar rows that are already translated. The work
 * is split into a plan, which records the cells to fill and where each text comes from, and a step
 * that applies it to the list. The list is written next, and the same plan then feeds the per-cell
 * notes and the summary.
 */
#include "tools/brixo-lng/commands.h"
#include "tools/brixo-lng/file_access.h"
#include "tools/brixo-lng/language_args.h"
#include "tools/brixo-lng/options.h"
#include "tools/brixo-lng/text_cells.h"

#include "editor/document/pretranslation.h"

#include <numeric>

namespace brixo::lng {

namespace {

// Turns the value of --min into a percentage from 1 to 100, or gives the default when the option
// is absent. An option given with an empty value is an error, not the default.
int minimumFrom(const std::optional<std::string>& given)
{
    if (!given)
        return kDefaultPretranslationMinimum;
    const std::string& text = *given;
    int value = 0;
    // Checking for digits first keeps out signs and spaces that std::stoi would accept, such as
    // "+90", and the limit of three keeps the number far below overflow. "090" passes as 90, while
    // "0090" is refused for its length.
    const bool digits = !text.empty() && text.size() <= 3
                        && text.find_first_not_of("0123456789") == std::string::npos;
    if (digits)
        value = std::stoi(text);
    // Three digits still allow 0 and 101 to 999, so the range is checked separately.
    if (!digits || value < 1 || value > 100)
        throw CliError("--min must be a percentage from 1 to 100, not '" + text + "'");
    return value;
}

} // namespace

Command pretranslateCommand()
{
    return {
        "pretranslate",
        "fill empty cells from the most similar translated strings",
        "Usage: brixo-lng pretranslate FILE [--language NAME]... [--min PERCENT] [--verbose] -o OUT\n"
        "Writes FILE to OUT with each empty cell of the chosen languages (default:\n"
        "all; a-z match without case) filled from the row whose native string is\n"
        "most like this row's and which has a translation in that language, if it\n"
        "is at least PERCENT alike (default 90). Likeness counts the runs of three\n"
        "characters two texts share (Dice), ignoring letter case and the '&' of\n"
        "accelerators: texts that differ only in those are 100% alike.\n"
        "A line on standard error tells how many cells were filled per language;\n"
        "--verbose adds one per cell:\n"
        "  FILE:ROW:LANGUAGE: NATIVE <- ROW2 (PERCENT%): TRANSLATION\n"
        "ROW counts from 1.\n",
        [](Args& args, Output& out) {
            const auto a = parseOptions(args, {{"--language", true, true}, {"--min", true}, {"-o", true},
                                               {"--verbose", false}});
            a.expectOperands({"FILE"}, 1);
            if (!a.has("-o"))
                throw UsageError("missing -o OUT");
            const int minimum = minimumFrom(a.value("--min"));
            const std::string& file = a.operands[0];
            WordList list = readList(file);
            const std::vector<int> languages = chooseLanguages(list, a.values("--language"), file);
            const auto encoding = list.textEncoding();
            // Every row of the list is offered to the planner, as the indexes 0 to rowCount() - 1.
            std::vector<int> rows(static_cast<size_t>(list.rowCount()));
            std::iota(rows.begin(), rows.end(), 0);
            SuggestionIndex index;
            const Pretranslation plan = planPretranslation(list, index, rows, languages, minimum, encoding);
            applyPretranslation(list, plan);
            // Writing comes before the notes, so a failed write does not get reported as filled
            // cells.
            writeList(*a.value("-o"), list);
            // The plan counts rows from 0 and the notes from 1, so a fill of row 0 from row 4
            // prints as row 1 and source 5.
            if (a.has("--verbose"))
                for (const auto& f : plan.fills)
                    out.note(file + ":" + std::to_string(f.row + 1) + ":"
                             + escapeCellText(list.languageName(f.language), encoding) + ": "
                             + escapeCellText(list.native(f.row), encoding) + " <- "
                             + std::to_string(f.sourceRow + 1) + " (" + std::to_string(f.percent) + "%): "
                             + escapeCellText(list.translation(f.sourceRow, f.language), encoding));
            std::string summary = file + ": pre-translated " + std::to_string(plan.fills.size()) + " cells";
            // filledPerLanguage is indexed by the language's number in the list, not by its place
            // in the selection: if only language 2 is chosen, its count is at index 2. The first
            // entry follows a colon and later ones a comma, as in "pre-translated 5 cells: German
            // 3, French 2".
            for (size_t i = 0; i < languages.size(); ++i)
                summary += (i ? ", " : ": ") + escapeCellText(list.languageName(languages[i]), encoding) + " "
                           + std::to_string(plan.filledPerLanguage[static_cast<size_t>(languages[i])]);
            out.note(summary);
        },
    };
}

} // namespace brixo::lng
