#pragma once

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

    uint32_t child(uint32_t node, unsigned char byte) const;
    bool better(int32_t candidate, int32_t current) const;

    bool caseless_;
    std::vector<uint32_t> entryLength_;   // full length of every entry, for ranking
    std::vector<uint32_t> edgeStart_;     // per node, into edgeByte_/edgeTarget_; one extra at the end
    std::vector<unsigned char> edgeByte_; // sorted within a node
    std::vector<uint32_t> edgeTarget_;
    std::vector<uint32_t> rootNext_;      // the root's transitions as a direct table
    std::vector<uint32_t> fail_;
    std::vector<int32_t> best_;           // best entry among the keys ending here or along the fail chain
};

} // namespace kevra
