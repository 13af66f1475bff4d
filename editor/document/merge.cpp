#include "editor/document/merge.h"

#include "editor/document/text_index.h"

#include <string_view>

namespace brixo {

namespace {

const std::string kEmpty;

const std::string& translationOf(const Row& row, size_t language)
{
    return language < row.translations.size() ? row.translations[language] : kEmpty;
}

} // namespace

TState mergeStates(const TState& A, const TState& B)
{
    TState R;
    R.Languages = A.Languages;

    // New languages, in B's order. The views point into A and B, which outlive
    // this function, never into R's growing vectors.
    TextIndex<ExactText> names(A.Languages.size() + B.Languages.size());
    for (const auto& name : A.Languages)
        names.insert(name);
    for (const auto& name : B.Languages)
        if (names.insert(name).second)
            R.Languages.push_back(name);
    const size_t languages = R.Languages.size();

    // New native strings, in B's order, each with empty translations.
    auto nativesOf = [](const std::vector<RowPtr>& rows) {
        std::vector<std::string_view> out;
        out.reserve(rows.size());
        for (const auto& row : rows)
            out.push_back(row->native);
        return out;
    };
    const auto nativesB = nativesOf(B.Rows);
    TextIndex<ExactText> natives(A.Rows.size() + B.Rows.size());
    natives.insertAll(nativesOf(A.Rows), [](size_t) {});
    R.Rows = A.Rows;
    natives.insertAll(nativesB, [&](size_t l) {
        auto added = std::make_shared<Row>();
        added->native = B.Rows[l]->native;
        added->translations.resize(languages);
        R.Rows.push_back(std::move(added));
    });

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
    std::vector<const Row*> source(R.Rows.size(), nullptr);
    if (anyShared) {
        const std::vector<std::string_view> backwards(nativesB.rbegin(), nativesB.rend());
        TextIndex<ExactText> lastRow(B.Rows.size());
        lastRow.insertAll(backwards, [](size_t) {});
        lastRow.findAll(nativesOf(R.Rows), [&](size_t k, const int* position) {
            if (position)
                source[k] = B.Rows[B.Rows.size() - 1 - static_cast<size_t>(*position)].get();
        });
    }

    for (size_t k = 0; k < R.Rows.size(); ++k) {
        const Row& old = *R.Rows[k];
        if (!source[k] && old.translations.size() == languages)
            continue; // unchanged: stays shared with A
        auto row = std::make_shared<Row>();
        row->native = old.native;
        row->translations.reserve(languages);
        for (size_t i = 0; i < languages; ++i) {
            if (source[k] && fromB[i] >= 0)
                row->translations.push_back(translationOf(*source[k], static_cast<size_t>(fromB[i])));
            else
                row->translations.push_back(translationOf(old, i));
        }
        R.Rows[k] = std::move(row);
    }

    R.StringCount = static_cast<int>(R.Rows.size());
    R.LanguageCount = static_cast<int>(languages);
    return R;
}

} // namespace brixo
