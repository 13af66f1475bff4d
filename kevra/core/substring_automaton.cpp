#include "kevra/core/substring_automaton.h"

#include "kevra/core/text.h"

#include <algorithm>
#include <numeric>

namespace kevra {

namespace {

// The part of an entry that SubstringOffset compares.
std::string keyOf(const std::string& entry, bool caseless)
{
    std::string key = entry.substr(0, entry.find('\0'));
    return caseless ? foldAscii(key) : key;
}

} // namespace

SubstringAutomaton::SubstringAutomaton(const std::vector<std::string>& entries, size_t count, bool caseless)
    : caseless_(caseless)
{
    count = std::min(count, entries.size());
    entryLength_.resize(count);
    std::vector<std::string> keys(count);
    std::vector<uint32_t> order;
    for (size_t k = 0; k < count; ++k) {
        entryLength_[k] = static_cast<uint32_t>(entries[k].size());
        keys[k] = keyOf(entries[k], caseless);
        if (!keys[k].empty())
            order.push_back(static_cast<uint32_t>(k));
    }
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });

    // Build the trie from the sorted keys: each key shares the path of its
    // common prefix with the previous one, so nodes are created in depth-first
    // order and the children of a node in ascending byte order.
    std::vector<uint32_t> parent{kNone};
    std::vector<unsigned char> byteIn{0};
    std::vector<int32_t> own{-1};
    std::vector<uint32_t> path{0};
    const std::string* previous = nullptr;
    for (uint32_t k : order) {
        const std::string& key = keys[k];
        size_t common = 0;
        if (previous)
            while (common < key.size() && common < previous->size() && key[common] == (*previous)[common])
                ++common;
        path.resize(common + 1);
        for (size_t i = common; i < key.size(); ++i) {
            const auto node = static_cast<uint32_t>(parent.size());
            parent.push_back(path.back());
            byteIn.push_back(static_cast<unsigned char>(key[i]));
            own.push_back(-1);
            path.push_back(node);
        }
        int32_t& here = own[path.back()];
        if (better(static_cast<int32_t>(k), here))
            here = static_cast<int32_t>(k);
        previous = &key;
    }

    const size_t nodes = parent.size();
    edgeStart_.assign(nodes + 1, 0);
    for (size_t v = 1; v < nodes; ++v)
        ++edgeStart_[parent[v] + 1];
    std::partial_sum(edgeStart_.begin(), edgeStart_.end(), edgeStart_.begin());
    edgeByte_.resize(nodes ? nodes - 1 : 0);
    edgeTarget_.resize(edgeByte_.size());
    {
        std::vector<uint32_t> fill(edgeStart_.begin(), edgeStart_.end() - 1);
        for (size_t v = 1; v < nodes; ++v) {
            const uint32_t slot = fill[parent[v]]++;
            edgeByte_[slot] = byteIn[v];
            edgeTarget_[slot] = static_cast<uint32_t>(v);
        }
    }
    rootNext_.assign(256, 0);
    for (uint32_t e = edgeStart_[0]; e < edgeStart_[1]; ++e)
        rootNext_[edgeByte_[e]] = edgeTarget_[e];

    // Fail links and the best entry of each output chain, breadth first so
    // that a node's fail target is done before the node.
    fail_.assign(nodes, 0);
    best_ = std::move(own);
    std::vector<uint32_t> queue;
    queue.reserve(nodes);
    for (uint32_t e = edgeStart_[0]; e < edgeStart_[1]; ++e)
        queue.push_back(edgeTarget_[e]);
    for (size_t head = 0; head < queue.size(); ++head) {
        const uint32_t u = queue[head];
        if (better(best_[fail_[u]], best_[u]))
            best_[u] = best_[fail_[u]];
        for (uint32_t e = edgeStart_[u]; e < edgeStart_[u + 1]; ++e) {
            const uint32_t v = edgeTarget_[e];
            const unsigned char c = edgeByte_[e];
            uint32_t f = fail_[u];
            uint32_t next;
            while ((next = child(f, c)) == kNone && f != 0)
                f = fail_[f];
            fail_[v] = next == kNone ? 0 : next;
            queue.push_back(v);
        }
    }
}

bool SubstringAutomaton::better(int32_t candidate, int32_t current) const
{
    if (candidate < 0)
        return false;
    if (current < 0)
        return true;
    const uint32_t a = entryLength_[static_cast<size_t>(candidate)];
    const uint32_t b = entryLength_[static_cast<size_t>(current)];
    return a != b ? a > b : candidate > current;
}

uint32_t SubstringAutomaton::child(uint32_t node, unsigned char byte) const
{
    if (node == 0) {
        const uint32_t next = rootNext_[byte];
        return next == 0 ? kNone : next;
    }
    const auto first = edgeByte_.begin() + edgeStart_[node];
    const auto last = edgeByte_.begin() + edgeStart_[node + 1];
    const auto it = std::lower_bound(first, last, byte);
    return it != last && *it == byte ? edgeTarget_[static_cast<size_t>(it - edgeByte_.begin())] : kNone;
}

int SubstringAutomaton::bestContained(std::string_view text) const
{
    if (rootNext_.empty())
        return -1;
    int32_t found = -1;
    uint32_t node = 0;
    for (char raw : text) {
        if (raw == '\0')
            break;
        const auto c = static_cast<unsigned char>(caseless_ ? foldAscii(raw) : raw);
        uint32_t next;
        while ((next = child(node, c)) == kNone && node != 0)
            node = fail_[node];
        node = next == kNone ? 0 : next;
        if (better(best_[node], found))
            found = best_[node];
    }
    return found;
}

} // namespace kevra
