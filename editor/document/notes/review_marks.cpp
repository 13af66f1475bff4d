/*
 * Applies one review change to each cell of a selection, and sums up the state of the cells per
 * language. The marks live in the WordList; nothing is kept here between calls.
 */
#include "editor/document/notes/review_marks.h"

#include "editor/document/word_list.h"

namespace brixo {

int markForReview(WordList& list, const std::vector<int>& rows, const std::vector<int>& languages,
                  const ReviewMark& mark)
{
    int changed = 0;
    for (const int j : rows)
        for (const int k : languages) {
            const ReviewMark* old = list.reviewMark(j, k);
            // A cell that bears an equal mark is left alone, so the result counts real changes and
            // a second identical call returns 0.
            if (old && *old == mark)
                continue;
            list.setReviewMark(j, k, mark);
            ++changed;
        }
    return changed;
}

int confirmCells(WordList& list, const std::vector<int>& rows, const std::vector<int>& languages)
{
    int confirmed = 0;
    for (const int j : rows)
        for (const int k : languages)
            if (list.reviewMark(j, k)) {
                list.setReviewMark(j, k, std::nullopt);
                ++confirmed;
            }
    return confirmed;
}

// Each language's three counts add up to the number of rows with a native string. The empty text
// is tested first, so a mark there cannot count as needing review.
std::vector<ReviewCounts> reviewCounts(const WordList& list)
{
    std::vector<ReviewCounts> counts(static_cast<size_t>(list.languageCount()));
    for (int j = 0; j < list.rowCount(); ++j) {
        if (list.native(j).empty())
            continue;
        const RowNotes* notes = list.rowNotes(j);
        for (int k = 0; k < list.languageCount(); ++k) {
            ReviewCounts& c = counts[static_cast<size_t>(k)];
            if (list.translation(j, k).empty())
                ++c.untranslated;
            else if (notes && notes->review(list.slotOfLanguage(k)))
                ++c.needsReview;
            else
                ++c.translated;
        }
    }
    return counts;
}

} // namespace brixo
