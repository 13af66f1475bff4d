#include "editor/ui/models/document_change.h"

#include "editor/document/word_list.h"

#include <algorithm>

namespace brixo {

namespace {

// More runs than this are told as one run: a notice per run costs more than
// the repaint the single run asks for.
constexpr size_t MaxRuns = 64;

bool sameRow(const RowTable& a, int i, const RowTable& b, int j)
{
    return a[static_cast<size_t>(i)].get() == b[static_cast<size_t>(j)].get();
}

// The place where `longer` holds one name more than `shorter` and is
// otherwise the same, or -1.
int oneInserted(const std::vector<std::string>& shorter, const std::vector<std::string>& longer)
{
    if (longer.size() != shorter.size() + 1)
        return -1;
    const auto [s, l] = std::mismatch(shorter.begin(), shorter.end(), longer.begin());
    if (!std::equal(s, shorter.end(), l + 1))
        return -1;
    return static_cast<int>(l - longer.begin());
}

} // namespace

DocumentChange compareDocuments(const WordList& before, const WordList& after)
{
    DocumentChange change;
    const auto& oldNames = before.languageNames();
    const auto& newNames = after.languageNames();
    if (oldNames.size() == newNames.size()) {
        for (size_t i = 0; i < newNames.size(); ++i)
            if (oldNames[i] != newNames[i])
                change.renamed.push_back(static_cast<int>(i));
    } else if (const int i = oneInserted(oldNames, newNames); i >= 0) {
        change.languages = DocumentChange::Languages::Inserted;
        change.language = i;
    } else if (const int k = oneInserted(newNames, oldNames); k >= 0) {
        change.languages = DocumentChange::Languages::Removed;
        change.language = k;
    } else {
        change.languages = DocumentChange::Languages::Rebuilt;
        return change;
    }

    // The rows through the lists' shared row tables: a plain look-up per
    // row, which halves the comparison against asking the lists row by row.
    const DocumentSnapshot beforeRows = before.snapshot();
    const DocumentSnapshot afterRows = after.snapshot();
    const RowTable& a = beforeRows.rows;
    const RowTable& b = afterRows.rows;
    const int oldCount = before.rowCount();
    const int newCount = after.rowCount();
    if (oldCount != newCount) {
        // One run of rows in or out, the rest as it was: what one command
        // (new, delete, import, scan) and its undo do. Anything else is told
        // as a rebuild, as is a change of both columns and rows.
        const int common = std::min(oldCount, newCount);
        int prefix = 0;
        while (prefix < common && sameRow(a, prefix, b, prefix))
            ++prefix;
        int suffix = 0;
        while (suffix < common - prefix && sameRow(a, oldCount - 1 - suffix, b, newCount - 1 - suffix))
            ++suffix;
        if (prefix + suffix != common || change.languages != DocumentChange::Languages::Same) {
            change.languages = DocumentChange::Languages::Rebuilt;
            change.renamed.clear();
            return change;
        }
        change.rowsAt = prefix;
        change.rowsInserted = std::max(0, newCount - oldCount);
        change.rowsRemoved = std::max(0, oldCount - newCount);
        return change;
    }

    auto& runs = change.changedRows;
    for (int j = 0; j < newCount; ++j) {
        if (sameRow(a, j, b, j))
            continue;
        if (!runs.empty() && runs.back().second == j - 1)
            runs.back().second = j;
        else
            runs.emplace_back(j, j);
    }
    if (runs.size() > MaxRuns)
        runs = {{runs.front().first, runs.back().second}};
    return change;
}

} // namespace brixo
