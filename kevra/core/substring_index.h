#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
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
// too little text for anything longer. A few steps per position. Once a walk
// has found an entry, the walks from the next four positions go in turns,
// one step each, so that their cache misses overlap.
//
// Walks from every position cost the text's length times the longest native
// string where the text agrees with native strings far (a long run of one
// letter against a native string of that letter). A lookup whose walks have
// read several times the text's length therefore goes on with failure
// links, in time linear in the text: from the deepest anchor a dying walk
// has passed (a node, or every `kAnchorEvery`-th byte of a long edge) to the
// longest suffix of that anchor's string that starts a native string, with
// the best entry found inside the string that the walks it skips would have
// met. The links are built on the first lookup that needs them (most tables
// never do), under std::call_once.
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
    // The same, found with the failure links alone, as a lookup goes on once
    // its walks have read too much: for the tests and benchmarks.
    int bestContainedByLinks(std::string_view text) const;

    // Bytes held, for the benchmarks (the failure links only once built).
    size_t memoryBytes() const;

    // Whether the failure links were built, for the tests.
    bool linksBuilt() const { return links_ != nullptr; }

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

    // One anchor of the failure links: where a walk that passed it and died
    // goes on. A place on the trie is a node and how many of its edge's
    // bytes are matched (all: at the node; the root is node 0 with none).
    static constexpr uint32_t kAnchorEvery = 32; // bytes a dying walk reads again at most
    static constexpr uint32_t kNoAnchor = UINT32_MAX;
    struct Anchor {
        uint64_t inside = 0;     // best entry found inside the anchor's string
                                 // by the walks its link skips (and on the way to it)
        uint32_t depth = 0;      // of the anchor
        uint32_t failNode = 0;   // the longest proper suffix that starts a
        uint32_t failMatched = 0; // native string, as a place
        uint32_t failAnchor = kNoAnchor; // deepest anchor at or above that place
    };
    struct Links {
        std::vector<uint32_t> firstAnchor; // by node; a node's anchors are in
                                           // sequence, the node itself last
        std::vector<Anchor> anchors;
    };
    // A walk of the linear search: it started at `start`, reads at `pos`.
    struct Cursor {
        size_t start = 0;
        size_t pos = 0;
        uint32_t node = 0;
        uint32_t matched = 0;
        uint32_t last = kNoAnchor; // deepest anchor passed
    };

    template <bool Caseless>
    int walk(std::string_view text) const;
    template <bool Caseless, bool Build>
    void chase(const Links& links, const char* t, size_t m, Cursor& c, uint64_t& found) const;
    template <bool Caseless>
    int searchByLinks(std::string_view text, uint64_t found) const;
    template <bool Caseless>
    std::unique_ptr<Links> buildLinks() const;
    const Links& links() const;
    uint32_t labelLength(uint32_t v) const { return nodes_[v].labelLength & ~kEnds; }
    // Depth of an anchor's failure place: that of the anchor at or above it
    // and the bytes after that one.
    uint32_t failDepth(const Links& links, const Anchor& a) const
    {
        const uint32_t above = a.failAnchor == kNoAnchor ? 0 : links.anchors[a.failAnchor].depth;
        return above + (a.failMatched == labelLength(a.failNode) ? 0 : a.failMatched % kAnchorEvery);
    }
    static uint32_t anchorCount(uint32_t length) { return (length + kAnchorEvery - 1) / kAnchorEvery; }

    bool caseless_;
    size_t slack_ = 0; // most bytes an entry holds after its first zero
    std::vector<Node> nodes_;             // node 0 is the root
    std::vector<Cold> cold_;              // by node, as `nodes_`
    std::vector<unsigned char> firstByte_; // first byte of each node's edge
    std::array<uint32_t, 256> rootChild_{}; // 0: none
    mutable std::once_flag linksOnce_;
    mutable std::unique_ptr<Links> links_;
};

} // namespace kevra
