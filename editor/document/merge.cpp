#include "editor/document/merge.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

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
    std::unordered_set<std::string_view> names(A.Languages.begin(), A.Languages.end());
    for (const auto& name : B.Languages)
        if (names.insert(name).second)
            R.Languages.push_back(name);
    const size_t languages = R.Languages.size();

    // New native strings, in B's order, each with empty translations.
    std::unordered_set<std::string_view> natives;
    natives.reserve(A.Rows.size() + B.Rows.size());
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
        std::unordered_map<std::string_view, int> lastLanguage;
        for (size_t j = 0; j < B.Languages.size(); ++j)
            lastLanguage[B.Languages[j]] = static_cast<int>(j);
        for (size_t i = 0; i < languages; ++i)
            if (auto it = lastLanguage.find(R.Languages[i]); it != lastLanguage.end()) {
                fromB[i] = it->second;
                anyShared = true;
            }
    }

    // For each native string of B, its last row in B.
    std::unordered_map<std::string_view, const Row*> lastRow;
    if (anyShared) {
        lastRow.reserve(B.Rows.size());
        for (const auto& row : B.Rows)
            lastRow[row->native] = row.get();
    }

    for (auto& ptr : R.Rows) {
        const Row* source = nullptr;
        if (anyShared)
            if (auto it = lastRow.find(ptr->native); it != lastRow.end())
                source = it->second;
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
