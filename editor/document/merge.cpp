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
    TextIndex<ExactText> natives(A.Rows.size() + B.Rows.size());
    for (const auto& row : A.Rows)
        natives.insert(row->native);
    R.Rows = A.Rows;
    for (const auto& row : B.Rows)
        if (natives.insert(row->native).second) {
            auto added = std::make_shared<Row>();
            added->native = row->native;
            added->translations.resize(languages);
            R.Rows.push_back(std::move(added));
        }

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

    // For each native string of B, its last row in B.
    TextIndex<ExactText> lastRow(anyShared ? B.Rows.size() : 0);
    if (anyShared)
        for (size_t l = 0; l < B.Rows.size(); ++l)
            *lastRow.insert(B.Rows[l]->native).first = static_cast<int>(l);

    for (auto& ptr : R.Rows) {
        const Row* source = nullptr;
        if (anyShared)
            if (const int* l = lastRow.find(ptr->native))
                source = B.Rows[static_cast<size_t>(*l)].get();
        if (!source && ptr->translations.size() == languages)
            continue; // unchanged: stays shared with A
        auto row = std::make_shared<Row>(*ptr);
        row->translations.resize(languages);
        if (source)
            for (size_t i = 0; i < languages; ++i)
                if (fromB[i] >= 0)
                    row->translations[i] = translationOf(*source, static_cast<size_t>(fromB[i]));
        ptr = std::move(row);
    }

    R.StringCount = static_cast<int>(R.Rows.size());
    R.LanguageCount = static_cast<int>(languages);
    return R;
}

} // namespace brixo
