/*
 * Fills empty cells in two steps joined only by the plan. planPretranslation() reads the list,
 * asks the index for similar rows and records row numbers and percentages; applyPretranslation()
 * turns those into texts and review marks. The plan names rows by position, so it must be applied
 * to the same list before its rows move.
 */
#include "editor/document/pretranslation.h"

#include "editor/document/word_list.h"

#include <string>

namespace brixo {

Pretranslation planPretranslation(const WordList& list, SuggestionIndex& index, const std::vector<int>& rows,
                                  const std::vector<int>& languages, int minPercent,
                                  kevra::TextEncoding encoding)
{
    Pretranslation plan;
    // Indexed by language number, so the entries of `languages` must lie in 0 to languageCount() -
    // 1.
    plan.filledPerLanguage.assign(static_cast<size_t>(list.languageCount()), 0);
    // One follow() serves all the queries below, as planning doesn't change the list.
    index.follow(list, encoding);
    std::vector<int> empty;
    for (const int j : rows) {
        empty.clear();
        for (const int k : languages)
            if (list.translation(j, k).empty())
                empty.push_back(k);
        if (empty.empty() || list.native(j).empty())
            continue;
        // Limit 0 asks for all matches, since the best one may lack a text in the wanted language.
        const auto found = index.queryFollowed(list.native(j), minPercent, 0, j);
        // Matches come best first, so the first with a text wins: given row 7 at 96 and row 3 at
        // 92, a language that row 7 lacks is filled from row 3 at 92.
        for (const int k : empty)
            for (const Suggestion& s : found)
                if (!list.translation(s.row, k).empty()) {
                    plan.fills.push_back({j, k, s.row, s.percent});
                    ++plan.filledPerLanguage[static_cast<size_t>(k)];
                    break;
                }
    }
    return plan;
}

void applyPretranslation(WordList& list, const Pretranslation& plan)
{
    // The sources are read before any cell is written: a filled cell may be
    // another fill's source row, never its text.
    std::vector<std::string> texts, sources;
    texts.reserve(plan.fills.size());
    sources.reserve(plan.fills.size());
    for (const auto& f : plan.fills) {
        texts.emplace_back(list.translation(f.sourceRow, f.language));
        sources.emplace_back(list.native(f.sourceRow));
    }
    // Each filled cell needs a translator's look, and says where it came from.
    for (size_t i = 0; i < plan.fills.size(); ++i) {
        const auto& f = plan.fills[i];
        list.setTranslation(f.row, f.language, texts[i]);
        list.setReviewMark(f.row, f.language, ReviewMark{ReviewReason::Pretranslated, std::move(sources[i]), f.percent});
    }
}

} // namespace brixo
