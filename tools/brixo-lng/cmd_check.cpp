/*
 * Reports problems in translations, row by row and, within a row, language by language. For each
 * cell the problems from checkCell come first, then, if asked for, the misspelt words. Both kinds
 * of finding are appended to the output text as lines or as JSON records and share one flag, which
 * places the commas and decides the exit status. The names in the --no-KIND options, the help text
 * and the report all come from problemKindName, so they agree.
 */
#include "tools/brixo-lng/commands.h"
#include "tools/brixo-lng/heavy_parts.h"
#include "tools/brixo-lng/report_args.h"
#include "tools/brixo-lng/text_cells.h"

#include "editor/document/checks/cell_checks.h"
#include "editor/document/formats/list_text.h"

#include <memory>

namespace brixo::lng {

namespace {

using checks::ProblemKind;

// The kinds checkCell finds; spelling is asked for with --spelling.
constexpr int kCellKinds = static_cast<int>(ProblemKind::Spelling);

// The loop casts 0 up to kCellKinds - 1 to ProblemKind, which relies on the enum numbering its
// cell kinds from 0 without gaps and placing Spelling right after them. A kind added before
// Spelling gets its --no- option, its place in the help and its handling in the command without
// further changes here.
std::vector<OptionSpec> checkOptions()
{
    std::vector<OptionSpec> specs = kReportOptions;
    for (int i = 0; i < kCellKinds; ++i)
        specs.push_back({"--no-" + std::string(checks::problemKindName(static_cast<ProblemKind>(i)))});
    specs.push_back({"--spelling"});
    specs.push_back({"--dictionary", true, true});
    return specs;
}

// Joins the kind names with ", ", the first without a separator, so the help lists exactly the
// kinds that checkOptions accepts.
std::string usage()
{
    std::string kinds;
    for (int i = 0; i < kCellKinds; ++i)
        kinds += (i ? ", " : "") + std::string(checks::problemKindName(static_cast<ProblemKind>(i)));
    return "Usage: brixo-lng check FILE [--language NAME]... [--format text|json] [--no-KIND]...\n"
           "                       [--spelling [--dictionary LANGUAGE=DICTIONARY]...]\n"
           "Checks every translation against its native string, as the editor's\n"
           "markers do, and prints one line per problem:\n"
           "  FILE:ROW:LANGUAGE: KIND: NATIVE -> TRANSLATION\n"
           "ROW counts from 1. The texts are UTF-8 (a Windows-1252 list's converted);\n"
           "backslash, TAB, CR and LF show as \\\\ \\t \\r \\n, other control characters\n"
           "as \\xHH of their bytes.\n"
           "  --language NAME  check this language only (may be repeated)\n"
           "  --format json    one JSON object with a list of the problems\n"
           "  --no-KIND        leave out one kind of problem: "
        + kinds + "\n"
                  "  --spelling       also look the words of every translation up in its\n"
                  "                   language's hunspell dictionary, one line per word:\n"
                  "                     FILE:ROW:LANGUAGE: spelling: WORD\n"
                  "                   The dictionary is guessed from the language's English\n"
                  "                   name (GERMAN: de_DE) among those in $DICPATH and\n"
                  "                   /usr/share/hunspell; a language without one is named\n"
                  "                   on standard error and not checked.\n"
                  "  --dictionary LANGUAGE=DICTIONARY\n"
                  "                   check LANGUAGE with that dictionary (de_AT), or with\n"
                  "                   none (LANGUAGE=none)\n"
                  "Exit status 1 also when a problem was found (and 0 when none was).\n";
}

} // namespace

Command checkCommand()
{
    return {
        "check",
        "report translations with problems (placeholders, accelerators, ...)",
        usage(),
        [](Args& args, Output& out) {
            const auto a = parseOptions(args, checkOptions());
            // The parts are bound by position, so the names here must keep the order of the
            // members that readReportInput returns.
            const auto [json, list, name, languages, encoding] = readReportInput(a);
            // Starts from the full set and takes out one kind per --no- option given. The option
            // name is built the same way as in checkOptions; a difference between the two would
            // leave an accepted option without effect.
            auto kinds = checks::KindSet::all();
            for (int i = 0; i < kCellKinds; ++i) {
                const auto kind = static_cast<ProblemKind>(i);
                if (a.has("--no-" + std::string(checks::problemKindName(kind))))
                    kinds = kinds.without(kind);
            }

            // Stays null without --spelling, and the loop below takes that as the sign to skip the
            // word check. A --dictionary without --spelling would have nothing to act on, so it is
            // refused instead of ignored.
            std::unique_ptr<SpellingCheck> spelling;
            if (a.has("--spelling"))
                spelling = heavyParts().spelling(a, list, languages, encoding, out);
            else if (a.has("--dictionary"))
                throw UsageError("--dictionary needs --spelling");

            std::string& text = out.text;
            // The JSON object is put together by hand: this opens the list, each finding adds a
            // record, and the end of the command closes it. No newline follows the bracket, so
            // that a list without findings prints as "problems": [] on one line.
            if (json)
                text += "{\"file\": " + jsonString(name) + ", \"problems\": [";
            // True once anything was found, by either check. A record looks at it before setting
            // it: the first one starts with a newline only, later ones with a comma and a newline,
            // so no comma is left before the closing bracket.
            bool any = false;
            for (int j = 0; j < list.rowCount(); ++j) {
                const auto native = list.native(j);
                for (const int k : languages) {
                    const auto translation = list.translation(j, k);
                    for (const auto& problem : checks::checkCell(native, translation, encoding, kinds)) {
                        const std::string_view kind = checks::problemKindName(problem.kind);
                        const std::string& language = list.languageName(k);
                        if (json) {
                            text += any ? ",\n  " : "\n  ";
                            // Rows are counted from 0 inside and from 1 in the report, so j = 0
                            // prints as row 1. Names and texts are converted from the list's
                            // encoding before jsonString quotes them; the kind is one of the fixed
                            // names and goes in as it is.
                            text += "{\"row\": " + std::to_string(j + 1)
                                    + ", \"language\": " + jsonString(formats::cellToUtf8(language, encoding))
                                    + ", \"kind\": \"" + std::string(kind) + "\", \"detail\": "
                                    + jsonString(formats::cellToUtf8(problem.detail, encoding))
                                    + ", \"native\": " + jsonString(formats::cellToUtf8(native, encoding))
                                    + ", \"translation\": " + jsonString(formats::cellToUtf8(translation, encoding))
                                    + "}";
                        } else {
                            // Native string, translation and language name are escaped, so a line
                            // break inside a cell shows as \n and each problem stays on one line.
                            text += name + ":" + std::to_string(j + 1) + ":" + escapeCellText(language, encoding)
                                    + ": " + std::string(kind) + ": " + escapeCellText(native, encoding) + " -> "
                                    + escapeCellText(translation, encoding) + "\n";
                        }
                        any = true;
                    }
                    if (!spelling)
                        continue;
                    // The words come back in UTF-8 whatever the list's encoding is. They are
                    // therefore quoted without conversion in JSON and escaped as Utf8 in the text
                    // form, while the language name and the cells still go through the list's
                    // encoding.
                    for (const std::string& utf8 : spelling->misspelt(list, j, k)) {
                        const std::string& language = list.languageName(k);
                        if (json) {
                            text += any ? ",\n  " : "\n  ";
                            text += "{\"row\": " + std::to_string(j + 1)
                                    + ", \"language\": " + jsonString(formats::cellToUtf8(language, encoding))
                                    + ", \"kind\": \"spelling\", \"detail\": " + jsonString("misspelt: " + utf8)
                                    + ", \"word\": " + jsonString(utf8)
                                    + ", \"native\": " + jsonString(formats::cellToUtf8(native, encoding))
                                    + ", \"translation\": " + jsonString(formats::cellToUtf8(translation, encoding))
                                    + "}";
                        } else {
                            text += name + ":" + std::to_string(j + 1) + ":" + escapeCellText(language, encoding)
                                    + ": spelling: " + escapeCellText(utf8, kevra::TextEncoding::Utf8) + "\n";
                        }
                        any = true;
                    }
                }
            }
            // With records the bracket goes on a line of its own; without any it directly follows
            // the opening one.
            if (json)
                text += any ? "\n]}\n" : "]}\n";
            out.exitCode = any ? 1 : 0;
        },
    };
}

} // namespace brixo::lng
