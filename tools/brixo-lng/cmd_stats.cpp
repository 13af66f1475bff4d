/*
 * Reports how far each chosen language of a word list is translated, as JSON or as an aligned text
 * table. Counts are gathered once for the languages of the list, and both outputs draw on the same
 * totals, in the order of the chosen languages. The report is collected in out.text.
 */
#include "tools/brixo-lng/commands.h"
#include "tools/brixo-lng/report_args.h"
#include "tools/brixo-lng/text_cells.h"

#include "editor/document/formats/list_text.h"
#include "editor/document/notes/review_marks.h"

#include <algorithm>
#include <cstdio>

namespace brixo::lng {

namespace {

// Tenths of a percent, rounded down: 100.0 only when all is done. A list
// without strings has nothing left to translate.
std::string percent(int translated, int total)
{
    // The factor 1000LL makes the product a long long; in int it would overflow from about 2.1
    // million translated strings on. With 2 of 3 the division gives 666 tenths, printed as 66.6,
    // and 1999 of 2000 gives 999, so 99.9 and not 100.0.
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
        "many, and the percentage (rounded down, so 100.0 means all), then how\n"
        "many of those translated need review (marked in the list's notes file)\n"
        "and how many are untranslated. A string counts when its native text is\n"
        "not empty; a translation counts when it is not empty.\n",
        [](Args& args, Output& out) {
            const auto [json, list, name, languages, encoding] = readReportInput(parseOptions(args, kReportOptions));

            int total = 0;
            // Each comparison adds 1 or 0, so rows with an empty native text are left out of the
            // total.
            for (int j = 0; j < list.rowCount(); ++j)
                total += !list.native(j).empty();
            const std::vector<ReviewCounts> counts = reviewCounts(list);
            std::vector<int> translated(counts.size());
            // The review counts keep finished translations and those marked for review apart. Both
            // have a text, so they are added here: 7 finished and 2 to review are reported as 9
            // translated, of which 2 need review.
            for (size_t k = 0; k < counts.size(); ++k)
                translated[k] = counts[k].translated + counts[k].needsReview;
            const auto review = [&](int k) { return counts[static_cast<size_t>(k)].needsReview; };
            const auto untranslated = [&](int k) { return counts[static_cast<size_t>(k)].untranslated; };

            if (json) {
                out.text = "{\"file\": " + jsonString(name) + ", \"total\": " + std::to_string(total)
                           + ", \"languages\": [";
                // The entries of languages are language numbers, which index translated and the
                // review counts; i only tells whether a separator is needed.
                for (size_t i = 0; i < languages.size(); ++i) {
                    const int k = languages[i];
                    const int done = translated[static_cast<size_t>(k)];
                    out.text += (i ? ",\n  " : "\n  ");
                    // percent() is written without quotes or a percent sign, so the JSON value is
                    // a number such as 66.6.
                    out.text += "{\"name\": " + jsonString(formats::cellToUtf8(list.languageName(k), encoding))
                                + ", \"translated\": " + std::to_string(done) + ", \"total\": "
                                + std::to_string(total) + ", \"percent\": " + percent(done, total)
                                + ", \"needs_review\": " + std::to_string(review(k))
                                + ", \"untranslated\": " + std::to_string(untranslated(k)) + "}";
                }
                // Without languages the brackets close on the same line, as "[]"; otherwise the
                // closing bracket gets its own line.
                out.text += languages.empty() ? "]}\n" : "\n]}\n";
                return;
            }
            std::vector<std::string> names;
            size_t width = 0;
            // A first pass finds the widest name, measured on the escaped text because that is
            // what gets printed.
            for (const int k : languages) {
                names.push_back(escapeCellText(list.languageName(k), encoding));
                width = std::max(width, names.back().size());
            }
            const std::string totalText = std::to_string(total);
            for (size_t i = 0; i < languages.size(); ++i) {
                const int done = translated[static_cast<size_t>(languages[i])];
                std::string count = std::to_string(done);
                // Pads the count to the width of the total: 7 of 120 becomes "  7 / 120". The
                // std::min keeps the unsigned subtraction from wrapping round to a huge length
                // should the count have more digits.
                count.insert(0, totalText.size() - std::min(totalText.size(), count.size()), ' ');
                std::string pct = percent(done, total) + "%";
                // Six characters hold the longest value, "100.0%", so "66.6%" gets one space and
                // "0.0%" two.
                pct.insert(0, 6 - std::min<size_t>(6, pct.size()), ' ');
                out.text += names[i] + std::string(width - names[i].size(), ' ') + "  " + count + " / " + totalText
                            + "  " + pct + "  (" + std::to_string(review(languages[i])) + " to review, "
                            + std::to_string(untranslated(languages[i])) + " untranslated)\n";
            }
        },
    };
}

} // namespace brixo::lng
