/*
 * Counts the filled cells of each language in one pass over the rows; a list without rows gives a
 * zero for every language.
 */
#include "editor/document/translation_progress.h"

#include "editor/document/word_list.h"

namespace brixo {

std::vector<int> translatedCounts(const WordList& words)
{
    const int languages = words.languageCount();
    std::vector<int> counts(static_cast<size_t>(languages), 0);
    for (int j = 0; j < words.rowCount(); ++j)
        for (int k = 0; k < languages; ++k)
            counts[static_cast<size_t>(k)] += words.translation(j, k).empty() ? 0 : 1;
    return counts;
}

} // namespace brixo
