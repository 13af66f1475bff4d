#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kevra {

// Aho-Corasick over the native strings of one language: finds, in one pass
// over a text, the longest native string that occurs in it (among equally
// long ones the highest index). Occurrence is that of SubstringOffset: text
// and native string both end at their first zero byte, and an empty one never
// occurs; the length that ranks a candidate is that of the whole entry.
class SubstringAutomaton {
public:
    // `caseless` folds a-z to A-Z on both sides.
    SubstringAutomaton(const std::vector<std::string>& entries, size_t count, bool caseless);

    // Index of the best entry contained in `text`, or -1.
    int bestContained(std::string_view text) const;

private:
    static constexpr uint32_t kNone = UINT32_MAX;

    // Nodes are numbered depth first, so a node's first child is the next
    // node and the long single-child chains of a trie lie in sequence: a walk
    // along a native string reads memory in order. One node fits 16 bytes.
    struct Node {
        uint32_t fail = 0;
        int32_t bestRank = -1;   // best entry ending here or along the fail chain
        uint32_t moreEdges = 0;  // the children after the first, in edges_
        uint16_t moreCount = 0;
        uint8_t firstByte = 0;
        uint8_t hasChild = 0;
    };
    struct Edge {
        uint32_t target;
        unsigned char byte;
    };

    uint32_t child(uint32_t node, unsigned char byte) const;

    bool caseless_;
    std::vector<Node> nodes_;
    std::vector<Edge> edges_;
    std::vector<int32_t> rankToEntry_;    // entries ordered by length, then index
    std::array<uint32_t, 256> rootNext_{}; // the root's transitions; 0 for none
};

} // namespace kevra
