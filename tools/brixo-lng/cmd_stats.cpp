#include "tools/brixo-lng/commands.h"
#include "tools/brixo-lng/report_args.h"
#include "tools/brixo-lng/text_cells.h"

#include "editor/document/formats/list_text.h"

#include <algorithm>
#include <cstdio>

namespace brixo::lng {

namespace {

// Tenths of a percent, rounded down: 100.0 only when all is done. A list
// without strings has nothing left to translate.
std::string percent(int translated, int total)
{
    const long long tenths = total == 0 ? 1000 : 1000LL * translated / total;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

} // namespace

Command statsCommand()
{
    return {
        "stats",
        "print how much of each language is translated",
        "Usage: brixo-lng stats FILE [--language NAME]... [--format text|json]\n"
        "Prints, per language, how many of the strings are translated, of how\n"
        "many, and the percentage (rounded down, so 100.0 means all). A string\n"
        "counts when its native text is not empty; a translation counts when it\n"
        "is not empty.\n",
        [](Args& args, Output& out) {
            const auto [json, list, name, languages, encoding] = readReportInput(parseOptions(args, kReportOptions));

            int total = 0;
            std::vector<int> translated(static_cast<size_t>(list.languageCount()), 0);
            for (int j = 0; j < list.rowCount(); ++j) {
                if (list.native(j).empty())
                    continue;
                ++total;
                for (const int k : languages)
                    translated[static_cast<size_t>(k)] += !list.translation(j, k).empty();
            }

            if (json) {
                out.text = "{\"file\": " + jsonString(name) + ", \"total\": " + std::to_string(total)
                           + ", \"languages\": [";
                for (size_t i = 0; i < languages.size(); ++i) {
                    const int k = languages[i];
                    const int done = translated[static_cast<size_t>(k)];
                    out.text += (i ? ",\n  " : "\n  ");
                    out.text += "{\"name\": " + jsonString(formats::cellToUtf8(list.languageName(k), encoding))
                                + ", \"translated\": " + std::to_string(done) + ", \"total\": "
                                + std::to_string(total) + ", \"percent\": " + percent(done, total) + "}";
                }
                out.text += languages.empty() ? "]}\n" : "\n]}\n";
                return;
            }
            std::vector<std::string> names;
            size_t width = 0;
            for (const int k : languages) {
                names.push_back(escapeCellText(list.languageName(k), encoding));
                width = std::max(width, names.back().size());
            }
            const std::string totalText = std::to_string(total);
            for (size_t i = 0; i < languages.size(); ++i) {
                const int done = translated[static_cast<size_t>(languages[i])];
                std::string count = std::to_string(done);
                count.insert(0, totalText.size() - std::min(totalText.size(), count.size()), ' ');
                std::string pct = percent(done, total) + "%";
                pct.insert(0, 6 - std::min<size_t>(6, pct.size()), ' ');
                out.text += names[i] + std::string(width - names[i].size(), ' ') + "  " + count + " / " + totalText
                            + "  " + pct + "\n";
            }
        },
    };
}

} // namespace brixo::lng
