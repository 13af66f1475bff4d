#include "editor/document/merge.h"

#include "editor/document/text_index.h"

#include <string_view>

namespace brixo {

namespace {

RowNotesPtr rowOnlyNotes(const Row& row)
{
    if (!row.notes() || row.notes()->cells.empty())
        return row.notesPtr();
    auto notes = std::make_shared<RowNotes>(*row.notes());
    notes->cells.clear();
    return notes;
}

} // namespace

TState mergeStates(const TState& A, const TState& B)
{
    TState R;
    R.Languages = A.Languages;
    // A's rows stay as they are, so R keeps A's slots; new languages take
    // slots that no row of A has a text in.
    R.Slots = A.slotMap();

    // New languages, in B's order. The views point into A and B, which outlive
    // this function, never into R's growing vectors.
    TextIndex<ExactText> names(A.Languages.size() + B.Languages.size());
    for (const auto& name : A.Languages)
        names.insert(name);
    for (const auto& name : B.Languages)
        if (names.insert(name).second) {
            R.Languages.push_back(name);
            R.Slots.slotOfLanguage.push_back(R.Slots.next++);
        }
    const size_t languages = R.Languages.size();

    // New native strings, in B's order, each with empty translations.
    auto nativesOf = [](const std::vector<RowPtr>& rows) {
        std::vector<std::string_view> out;
        out.reserve(rows.size());
        for (const auto& row : rows)
            out.push_back(row->native());
        return out;
    };
    const auto nativesB = nativesOf(B.Rows);
    TextIndex<ExactText> natives(A.Rows.size() + B.Rows.size());
    natives.insertAll(nativesOf(A.Rows), [](size_t) {});
    R.Rows = A.Rows;
    // A new row brings B's notes on the row; B's cells' notes name B's slots
    // and are left behind.
    natives.insertAll(nativesB, [&](size_t l) { R.Rows.push_back(Row::withNotes(Row::make({B.Rows[l]->native()}), rowOnlyNotes(*B.Rows[l]))); });

    // For each language of the result, the last language of B of that name.
    std::vector<int> fromB(languages, -1);
    bool anyShared = false;
    if (!B.Rows.empty()) {
        TextIndex<ExactText> lastLanguage(B.Languages.size());
        for (size_t j = 0; j < B.Languages.size(); ++j)
            *lastLanguage.insert(B.Languages[j]).first = static_cast<int>(j);
        for (size_t i = 0; i < languages; ++i)
            if (const int* j = lastLanguage.find(R.Languages[i])) {
                fromB[i] = *j;
                anyShared = true;
            }
    }

    // For each native string of B, its last row in B: B's strings are entered
    // from the last to the first, so the first entry of a text is its last row.
    std::vector<int> source(R.Rows.size(), -1);
    if (anyShared) {
        const std::vector<std::string_view> backwards(nativesB.rbegin(), nativesB.rend());
        TextIndex<ExactText> lastRow(B.Rows.size());
        lastRow.insertAll(backwards, [](size_t) {});
        lastRow.findAll(nativesOf(R.Rows), [&](size_t k, const int* position) {
            if (position)
                source[k] = static_cast<int>(B.Rows.size() - 1 - static_cast<size_t>(*position));
        });
    }

    std::vector<std::string_view> cells;
    for (size_t k = 0; k < R.Rows.size(); ++k) {
        if (source[k] < 0)
            continue; // unchanged: stays shared with A
        R.Rows[k]->cells(cells, R.Slots.next);
        for (size_t i = 0; i < languages; ++i)
            if (fromB[i] >= 0)
                cells[R.Slots.slotOfLanguage[i]] = B.cell(fromB[i] + 1, source[k]);
        R.Rows[k] = Row::withNotes(Row::make(cells), R.Rows[k]->notesPtr());
    }

    R.StringCount = static_cast<int>(R.Rows.size());
    R.LanguageCount = static_cast<int>(languages);
    return R;
}

} // namespace brixo
