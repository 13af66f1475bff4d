/*
 * Compares two word lists in memory and prints one line per difference. Each list is loaded into a
 * Side, which indexes its native strings. Languages are paired first, by equal name and then by
 * how far their translations agree; what stays unpaired is reported as added or removed. Strings
 * are then looked up by their native text, and for those in both lists the translations are
 * compared over the language pairs. The pairs must therefore be complete before the rows are
 * compared.
 */
#include "tools/brixo-lng/commands.h"
#include "tools/brixo-lng/file_access.h"
#include "tools/brixo-lng/options.h"
#include "tools/brixo-lng/text_cells.h"

#include "editor/document/formats/list_text.h"

#include <unordered_map>

namespace brixo::lng {

namespace {

// One of the two lists with what is needed to look things up in it. Members are initialized in the
// order of their declaration, so `list` must stay before `encoding`, which is worked out from it.
struct Side {
    kevra::WordListContents list;
    kevra::TextEncoding encoding;
    std::unordered_map<std::string, size_t> rowOf; // the last row of each native string

    explicit Side(kevra::WordListContents contents) : list(std::move(contents)), encoding(formats::listEncoding(list))
    {
        // A later row overwrites an earlier one with the same native string: with "Yes" in rows 0
        // and 3, rowOf["Yes"] is 3. Each row needs at least its native cell.
        for (size_t j = 0; j < list.rows.size(); ++j)
            rowOf[list.rows[j][0]] = j;
    }
    std::string show(const std::string& text) const { return escapeCellText(text, encoding); }
    int language(const std::string& name) const
    {
        // Searches from the end so that the last language of a repeated name is found, matching
        // rowOf. The test lowers k after comparing it, which lets the unsigned index reach 0 and
        // stop there.
        for (size_t k = list.languages.size(); k-- > 0;)
            if (list.languages[k] == name)
                return static_cast<int>(k);
        return -1;
    }
};

// The share of the strings of both lists, translated in either language,
// whose translations agree: a renamed language keeps most of them.
double agreement(const Side& a, size_t ka, const Side& b, size_t kb)
{
    // `either` counts shared strings with a translation on at least one side, `same` those where
    // both are equal. A string translated on one side only thus counts against the match. With 4
    // such strings, 3 of them equal, the share is 0.75.
    size_t same = 0, either = 0;
    for (const auto& [native, j] : a.rowOf) {
        const auto there = b.rowOf.find(native);
        if (there == b.rowOf.end())
            continue;
        // Cell 0 of a row is the native string, so language ka is in cell ka + 1.
        const auto& x = a.list.rows[j][ka + 1];
        const auto& y = b.list.rows[there->second][kb + 1];
        if (x.empty() && y.empty())
            continue;
        ++either;
        same += x == y;
    }
    // Without a string to compare the share is 0, which avoids dividing by zero and never passes
    // as a rename.
    return either == 0 ? 0 : static_cast<double>(same) / static_cast<double>(either);
}

} // namespace

Command diffCommand()
{
    return {
        "diff",
        "show how two word lists differ",
        "Usage: brixo-lng diff A B\n"
        "Prints what changed from the word list A to B, one line each:\n"
        "  language renamed: OLD -> NEW   (a language of either list only, most\n"
        "                                  of whose translations agree)\n"
        "  language added: NAME / language removed: NAME\n"
        "  string added: TEXT / string removed: TEXT\n"
        "  changed LANGUAGE: NATIVE: OLD -> NEW\n"
        "Names and strings compare exactly; where a list repeats one, its last\n"
        "occurrence counts, as in 'merge'. Texts are shown as by 'check'.\n"
        "Exit status 1 also when the lists differ (0 when they hold the same).\n",
        [](Args& args, Output& out) {
            const auto a = parseOptions(args, {});
            a.expectOperands({"A", "B"}, 2);
            const Side before(readContents(a.operands[0]));
            const Side after(readContents(a.operands[1]));
            std::string& text = out.text;

            // Languages: by name, then the rest of both that mostly agree as renamed.
            std::vector<std::pair<size_t, size_t>> pairs; // language of A, of B
            std::vector<bool> bMatched(after.list.languages.size(), false);
            std::vector<bool> aMatched(before.list.languages.size(), false);
            for (size_t k = 0; k < before.list.languages.size(); ++k) {
                const int m = after.language(before.list.languages[k]);
                // Of a name repeated in A only the last occurrence is paired, since language()
                // returns that one. Earlier occurrences stay unmatched and go on to the rename
                // search.
                if (m >= 0 && !bMatched[static_cast<size_t>(m)] && before.language(before.list.languages[k]) == int(k)) {
                    pairs.emplace_back(k, static_cast<size_t>(m));
                    bMatched[static_cast<size_t>(m)] = aMatched[k] = true;
                }
            }
            for (size_t ka = 0; ka < before.list.languages.size(); ++ka) {
                if (aMatched[ka])
                    continue;
                size_t best = 0;
                // Starting at 0.5 with a strict comparison demands more than half: 2 of 4 equal is
                // no rename, 3 of 5 is. Between equal shares the first language of B wins. A's
                // languages choose in order, and one of B that is taken is not offered again.
                double bestShare = 0.5;
                for (size_t kb = 0; kb < after.list.languages.size(); ++kb) {
                    if (bMatched[kb])
                        continue;
                    if (const double share = agreement(before, ka, after, kb); share > bestShare)
                        best = kb, bestShare = share;
                }
                // `best` is 0 also when nothing was found, so the share is what tells whether
                // there is a candidate.
                if (bestShare > 0.5) {
                    text += "language renamed: " + before.show(before.list.languages[ka]) + " -> "
                            + after.show(after.list.languages[best]) + "\n";
                    pairs.emplace_back(ka, best);
                    aMatched[ka] = bMatched[best] = true;
                }
            }
            for (size_t k = 0; k < after.list.languages.size(); ++k)
                if (!bMatched[k])
                    text += "language added: " + after.show(after.list.languages[k]) + "\n";
            for (size_t k = 0; k < before.list.languages.size(); ++k)
                if (!aMatched[k])
                    text += "language removed: " + before.show(before.list.languages[k]) + "\n";

            // Strings, each once, in the order of the list that has it.
            for (size_t j = 0; j < after.list.rows.size(); ++j) {
                const auto& native = after.list.rows[j][0];
                // A string repeated in the list is reported once, at its last row, because rowOf
                // holds only that row.
                if (!before.rowOf.count(native) && after.rowOf.at(native) == j)
                    text += "string added: " + after.show(native) + "\n";
            }
            for (size_t j = 0; j < before.list.rows.size(); ++j) {
                const auto& native = before.list.rows[j][0];
                if (!after.rowOf.count(native) && before.rowOf.at(native) == j)
                    text += "string removed: " + before.show(native) + "\n";
            }
            for (size_t j = 0; j < before.list.rows.size(); ++j) {
                const auto& native = before.list.rows[j][0];
                const auto there = after.rowOf.find(native);
                if (there == after.rowOf.end() || before.rowOf.at(native) != j)
                    continue;
                const auto& old = before.list.rows[j];
                const auto& now = after.list.rows[there->second];
                // Both sides use the last row of the string. The pairs include renamed languages,
                // so their changed translations are listed too, under the name in B.
                for (const auto& [ka, kb] : pairs)
                    if (old[ka + 1] != now[kb + 1])
                        text += "changed " + after.show(after.list.languages[kb]) + ": " + before.show(native) + ": "
                                + before.show(old[ka + 1]) + " -> " + after.show(now[kb + 1]) + "\n";
            }
            // Each difference adds a line, so an empty text means that none was found.
            out.exitCode = text.empty() ? 0 : 1;
        },
    };
}

} // namespace brixo::lng
