#pragma once

// A word list keeps one translation per native string and no context. When
// a foreign file tells entries apart only by their context (PO's msgctxt,
// XLIFF's resname), one translation of each string stands and the others are
// left out. PO and XLIFF readers choose alike, so that the routes of one
// catalog through either format give the same list.

#include <cstddef>
#include <string_view>

namespace brixo::formats {

// Among `count` translations of one string, in file order (`translation(i)`
// gives the i-th): the index of the one most of them give, empty ones aside,
// the first of those given as often; `count` when all are empty. Tools write
// one catalog's entries in different orders (by context, by text), so the
// most common translation decides, and file order only breaks a tie.
template <class Translation>
size_t standingTranslation(size_t count, Translation translation)
{
    size_t best = count, bestVotes = 0;
    for (size_t i = 0; i < count; ++i) {
        const std::string_view text = translation(i);
        if (text.empty())
            continue;
        size_t votes = 0;
        bool seenBefore = false;
        for (size_t k = 0; k < count && !seenBefore; ++k) {
            if (translation(k) == text) {
                seenBefore = k < i;
                ++votes;
            }
        }
        if (!seenBefore && votes > bestVotes)
            best = i, bestVotes = votes;
    }
    return best;
}

} // namespace brixo::formats
