#include "tools/brixo-lng/commands.h"
#include "tools/brixo-lng/file_access.h"
#include "tools/brixo-lng/language_args.h"
#include "tools/brixo-lng/options.h"
#include "tools/brixo-lng/text_cells.h"

#include "editor/document/checks/cell_checks.h"
#include "editor/document/formats/list_text.h"

namespace brixo::lng {

namespace {

using checks::ProblemKind;

std::vector<OptionSpec> checkOptions()
{
    std::vector<OptionSpec> specs = {{"--language", true, true}, {"--format", true}};
    for (int i = 0; i < checks::kProblemKindCount; ++i)
        specs.push_back({"--no-" + std::string(checks::problemKindName(static_cast<ProblemKind>(i)))});
    return specs;
}

std::string usage()
{
    std::string kinds;
    for (int i = 0; i < checks::kProblemKindCount; ++i)
        kinds += (i ? ", " : "") + std::string(checks::problemKindName(static_cast<ProblemKind>(i)));
    return "Usage: brixo-lng check FILE [--language NAME]... [--format text|json] [--no-KIND]...\n"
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
            a.expectOperands({"FILE"}, 1);
            const std::string format = a.value("--format").value_or("text");
            if (format != "text" && format != "json")
                throw CliError("--format must be text or json, not '" + format + "'");
            auto kinds = checks::KindSet::all();
            for (int i = 0; i < checks::kProblemKindCount; ++i) {
                const auto kind = static_cast<ProblemKind>(i);
                if (a.has("--no-" + std::string(checks::problemKindName(kind))))
                    kinds = kinds.without(kind);
            }
            const std::string& path = a.operands[0];
            const WordList list = readList(path);
            const std::string name = inputName(path);
            const auto languages = chooseLanguages(list, a.values("--language"), name);
            const auto encoding = list.textsAreValidUtf8() ? kevra::TextEncoding::Utf8
                                                           : kevra::TextEncoding::Windows1252;

            const bool json = format == "json";
            std::string& text = out.text;
            if (json)
                text += "{\"file\": " + jsonString(name) + ", \"problems\": [";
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
                            text += "{\"row\": " + std::to_string(j + 1)
                                    + ", \"language\": " + jsonString(formats::cellToUtf8(language, encoding))
                                    + ", \"kind\": \"" + std::string(kind) + "\", \"detail\": "
                                    + jsonString(formats::cellToUtf8(problem.detail, encoding))
                                    + ", \"native\": " + jsonString(formats::cellToUtf8(native, encoding))
                                    + ", \"translation\": " + jsonString(formats::cellToUtf8(translation, encoding))
                                    + "}";
                        } else {
                            text += name + ":" + std::to_string(j + 1) + ":" + escapeCellText(language, encoding)
                                    + ": " + std::string(kind) + ": " + escapeCellText(native, encoding) + " -> "
                                    + escapeCellText(translation, encoding) + "\n";
                        }
                        any = true;
                    }
                }
            }
            if (json)
                text += any ? "\n]}\n" : "]}\n";
            out.exitCode = any ? 1 : 0;
        },
    };
}

} // namespace brixo::lng
