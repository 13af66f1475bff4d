#pragma once

// Suggestions: the rows whose native strings are most like a given text.
//
// Similarity is the Dice coefficient over character trigrams, in percent:
// both texts are reduced to a key (letter case folded, the "&" that marks an
// accelerator dropped, "&&" read as one "&"), the key is framed by a start and
// an end mark, and every run of three characters of it is a trigram. With
// the trigrams of each text counted as multisets A and B,
//
//     similarity = floor(200 * |A ∩ B| / (|A| + |B|)),
//
// capped at 99 unless the two keys are equal, which alone is 100. So texts
// that differ only in case or accelerator are 100%, one changed letter in a
// twenty-letter text costs about 15%, and swapped words keep most of their
// trigrams. Empty texts are like nothing.
//
// The index maps each trigram to the rows that hold it. A query scores only
// the rows that share one of the query's rarest trigrams (enough of them that
// a row sharing none cannot reach the threshold) and of a length the threshold
// allows, then counts their common trigrams exactly. It is built at the first
// query, not when a list is opened, and brought up to date at each query:
// rows whose native string changed and rows appended are re-indexed; any
// other change (rows removed, a sort) builds it again.

#include "editor/document/row_table.h"

#include "kevra/core/codepage.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brixo {

class WordList;

struct Suggestion {
    int row = 0;     // in the list
    int percent = 0; // 0..100

    bool operator==(const Suggestion&) const = default;
};

// The key two texts are compared by: case folded, accelerator marks dropped,
// as code points (a UTF-8 list's stray bytes as kevra::kStrayByteUnit + byte).
std::u32string suggestionKey(std::string_view text, kevra::TextEncoding encoding);

// The similarity of two texts as defined above.
int textSimilarity(std::string_view a, std::string_view b, kevra::TextEncoding encoding);

class SuggestionIndex {
public:
    // The rows of `list` whose native strings are at least `minPercent` like
    // `text`, best first (ties in list order), at most `limit` of them (0:
    // all), leaving out `excludeRow`. The index follows `list` (see above).
    std::vector<Suggestion> query(const WordList& list, std::string_view text, int minPercent, size_t limit = 0,
                                  int excludeRow = -1, kevra::TextEncoding encoding = kevra::TextEncoding::Utf8);

    // The same on the list as last followed, for many questions about an
    // unchanged list (pre-translation): follow() once, then ask.
    std::vector<Suggestion> queryFollowed(std::string_view text, int minPercent, size_t limit = 0,
                                          int excludeRow = -1);

    bool built() const { return built_; }
    // Forgets everything; the next query builds anew.
    void clear();

    // Brings the index up to date with `list` (query() does this first).
    void follow(const WordList& list, kevra::TextEncoding encoding);

private:
    using Trigram = uint64_t;

    // Where a row's trigram ids lie in pool_: sorted, repeats kept.
    struct Span {
        uint32_t first = 0;
        uint32_t size = 0;
    };

    void build(const WordList& list);
    void indexRow(size_t j);
    void unindexRow(size_t j);
    void trigramIds(const std::u32string& key, bool addNew, std::vector<uint32_t>& out, size_t& total);

    kevra::TextEncoding encoding_ = kevra::TextEncoding::Utf8;
    bool built_ = false;
    RowTable rows_;                               // the rows indexed, sharing the list's blocks
    std::vector<uint32_t> pool_;                  // every row's trigram ids; a re-indexed row's go to the end
    size_t unused_ = 0;                           // ids in the pool that no row has now
    std::vector<Span> profiles_;                  // per row
    std::vector<std::vector<uint32_t>> postings_; // per trigram id: the rows holding it, once each
    // Trigram -> id, open addressing in one flat array: the build looks up
    // every trigram of every row, and a node-based map costs a cache miss
    // or more for each.
    class TrigramIds {
    public:
        // The id of `t`, or `fresh` stored for it when it has none (-1: none).
        int64_t find(Trigram t) const;
        uint32_t findOrAdd(Trigram t, uint32_t fresh, bool& added);
        void clear() { slots_.clear(), used_ = 0; }
        void reserve(size_t n);

    private:
        struct Slot {
            Trigram key = kFree;
            uint32_t id = 0;
        };
        static constexpr Trigram kFree = ~Trigram(0); // no trigram is all ones
        size_t slotOf(Trigram t) const { return (t * 0x9E3779B97F4A7C15ull) >> shift_; }
        std::vector<Slot> slots_;
        size_t used_ = 0;
        int shift_ = 64;
    };
    TrigramIds ids_;
    std::vector<uint32_t> seen_;                  // per row: the question that last looked at it
    uint32_t stamp_ = 0;
    std::vector<uint32_t> scratch_;
};

} // namespace brixo
