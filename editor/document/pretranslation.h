#pragma once

// Pre-translation: empty cells filled from the most similar row that has a
// translation in that language, for a translator to review. One routine for
// the editor's Tools menu and `brixo-lng pretranslate`.

#include "editor/document/suggestion_index.h"

#include "kevra/core/codepage.h"

#include <vector>

namespace brixo {

class WordList;

struct PretranslationFill {
    int row = 0;
    int language = 0;  // 0 = the first
    int sourceRow = 0; // the row the text comes from
    int percent = 0;

    bool operator==(const PretranslationFill&) const = default;
};

struct Pretranslation {
    std::vector<PretranslationFill> fills; // by row, then language as given
    std::vector<int> filledPerLanguage;    // per language of the list
};

inline constexpr int kDefaultPretranslationMinimum = 90;

// What to fill: for each of `rows` and each of `languages` whose cell is
// empty, the row (not itself) with a translation in that language whose
// native string is most like this row's, at `minPercent` or above (ties: the
// first in the list). Every source is taken from the list as it is: a cell
// filled here feeds no other. Rows with an empty native string get nothing.
Pretranslation planPretranslation(const WordList& list, SuggestionIndex& index, const std::vector<int>& rows,
                                  const std::vector<int>& languages, int minPercent,
                                  kevra::TextEncoding encoding);

// Writes the planned texts into the list, each cell marked for review.
void applyPretranslation(WordList& list, const Pretranslation& plan);

} // namespace brixo
