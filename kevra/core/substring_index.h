#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kevra {

// Finds the longest native string of one language that occurs in a text
// (among equally long ones the highest index). Occurrence is that of
// SubstringOffset: text and native string both end at their first zero byte,
// and an empty one never occurs; the length that ranks a candidate is that of
// the whole entry.
//
// A path-compressed trie of the native strings in flat arrays: one node per
// branch or end of a string (fewer than two per string), its edge's bytes
// read where they stand in the table's bytes, its first few also held in the
// node. Built in linear time: the strings are sorted by a radix sort of their
// first eight bytes (runs alike in all eight by comparison), then the nodes
// are written in one pass from the common prefixes of neighbours, each node's
// children in one block.
//
// A lookup walks the trie from each position of the text as far as the text
// agrees with some native string. It enters no node whose entries are all
// shorter than the one found, and stops at the first position that leaves
// too little text for anything longer. A few steps per position; at most the
// text's length times the longest native string. Once a walk has found an
// entry, the walks from the next four positions go in turns, one step each,
// so that their cache misses overlap.
//
// Who builds it: TranslationTable builds one per source language and case
// mode, under std::call_once, on the first lookup that searches substrings
// (TranslationTable::Translate or lookup with searchSubStrings: TKevra's
// Translate, TranslateTStrings, TranslateStrs and TranslateComponent once
// SetSearchSubStrings(true) is on). After that, lookups from any number of
// threads only read it.
class SubstringIndex {
public:
    // The entries' bytes are read in place: they must outlive the index.
    // `caseless` folds a-z to A-Z on both sides.
    SubstringIndex(const std::vector<std::string_view>& entries, bool caseless);

    // Index of the best entry contained in `text`, or -1.
    int bestContained(std::string_view text) const;

    // Bytes held, for the benchmarks.
    size_t memoryBytes() const;

private:
    // What a walk reads at every step, four nodes to a cache line: the
    // nodes a walk from any start meets in its first steps then stay in
    // cache. The rest of a node is read only where its label runs past
    // `head` or an entry ends in it.
    struct Node {
        uint32_t firstChild = 0;     // children are numbered in sequence,
        uint16_t childCount = 0;     // in ascending order of first byte
        char head[2] = {};           // the label's bytes after the first,
                                     // folded: most walks end in them
        uint32_t labelLength = 0;    // top bit: an entry ends here
        uint32_t longest = 0;        // length of the longest entry at or
                                     // below: a walk stops where it cannot
                                     // better what it found
    };
    struct Cold {
        const char* label = nullptr; // the edge's bytes from the parent
        uint64_t best = 0;           // entry length << 32 | index of the best
                                     // entry ending here; 0: none
    };
    static constexpr uint32_t kEnds = 0x80000000u;

    template <bool Caseless>
    int walk(std::string_view text) const;

    bool caseless_;
    size_t slack_ = 0; // most bytes an entry holds after its first zero
    std::vector<Node> nodes_;             // node 0 is the root
    std::vector<Cold> cold_;              // by node, as `nodes_`
    std::vector<unsigned char> firstByte_; // first byte of each node's edge
    std::array<uint32_t, 256> rootChild_{}; // 0: none
};

} // namespace kevra
