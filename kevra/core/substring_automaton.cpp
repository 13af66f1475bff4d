/*
 * Builds an Aho-Corasick trie from a list of strings and uses it to find the best-ranked one
 * inside a text. The constructor works in an order that matters: rank the entries, grow the trie
 * from sorted keys, lay out the child edges, then set the fail links, which already look children
 * up through child(). Each node ends up with the best rank among the keys that are a suffix of its
 * path, so bestContained only follows transitions and keeps a maximum. Ranks become entry indices
 * again at the very end.
 */
#include "kevra/core/substring_automaton.h"

#include "kevra/core/text.h"

#include <algorithm>
#include <numeric>

namespace kevra {

namespace {

// The part of an entry that SubstringOffset compares.
std::string keyOf(const std::string& entry, bool caseless)
{
    // Without a zero byte, find gives npos and substr takes the whole entry.
    std::string key = entry.substr(0, entry.find('\0'));
    return caseless ? foldAscii(key) : key;
}

} // namespace

// Keeps ranks and indices but no reference to `entries`, so the list may go away afterwards.
SubstringAutomaton::SubstringAutomaton(const std::vector<std::string>& entries, size_t count, bool caseless)
    : caseless_(caseless)
{
    count = std::min(count, entries.size());

    // Rank the entries so that "longer, then higher index" is a plain maximum.
    rankToEntry_.resize(count);
    std::iota(rankToEntry_.begin(), rankToEntry_.end(), 0);
    // Entries of lengths 3, 5, 3 sort as 0, 2, 1, so entry 1 gets the top rank 2 and entry 2 beats
    // entry 0.
    std::sort(rankToEntry_.begin(), rankToEntry_.end(), [&](int32_t a, int32_t b) {
        const size_t la = entries[static_cast<size_t>(a)].size(), lb = entries[static_cast<size_t>(b)].size();
        return la != lb ? la < lb : a < b;
    });
    std::vector<int32_t> rankOf(count);
    for (size_t r = 0; r < count; ++r)
        rankOf[static_cast<size_t>(rankToEntry_[r])] = static_cast<int32_t>(r);

    std::vector<std::string> keys(count);
    std::vector<uint32_t> order;
    for (size_t k = 0; k < count; ++k) {
        keys[k] = keyOf(entries[k], caseless);
        if (!keys[k].empty())
            order.push_back(static_cast<uint32_t>(k));
    }
    // std::string compares bytes as unsigned, the same order child() relies on for its binary
    // search.
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });

    // The trie from the sorted keys: each key shares the path of its common
    // prefix with the previous one. Nodes come out in depth-first order, a
    // node's first (smallest) child right after it, its other children later
    // in ascending byte order.
    std::vector<uint32_t> parent{kNone};
    std::vector<unsigned char> byteIn{0};
    nodes_.assign(1, Node{});
    std::vector<uint32_t> path{0};
    const std::string* previous = nullptr;
    for (uint32_t k : order) {
        const std::string& key = keys[k];
        size_t common = 0;
        if (previous)
            while (common < key.size() && common < previous->size() && key[common] == (*previous)[common])
                ++common;
        // path[d] is the node at depth d of the current key. After "abc", the key "abd" shares 2
        // bytes, keeps three nodes (root, a, ab) and adds one for d.
        path.resize(common + 1);
        for (size_t i = common; i < key.size(); ++i) {
            path.push_back(static_cast<uint32_t>(parent.size()));
            parent.push_back(path[path.size() - 2]);
            byteIn.push_back(static_cast<unsigned char>(key[i]));
            nodes_.emplace_back();
        }
        int32_t& best = nodes_[path.back()].bestRank;
        // Keys that are equal, perhaps only after folding, end at the same node; the higher rank
        // stays.
        best = std::max(best, rankOf[k]);
        previous = &key;
    }
    // `previous` points into keys and must not be used from here on.
    keys.clear();

    // Children: the first one is implied, the others go to edges_ grouped by
    // their parent.
    const size_t n = nodes_.size();
    // Counts are stored one slot up so that the running sum gives start offsets: if node 0 has two
    // further children and node 1 has one, their edges start at 0 and 2.
    std::vector<uint32_t> moreStart(n + 1, 0);
    for (uint32_t v = 1; v < n; ++v) {
        Node& p = nodes_[parent[v]];
        if (v == parent[v] + 1) {
            p.hasChild = 1;
            p.firstByte = byteIn[v];
        } else {
            ++moreStart[parent[v] + 1];
        }
    }
    std::partial_sum(moreStart.begin(), moreStart.end(), moreStart.begin());
    edges_.resize(moreStart[n]);
    for (uint32_t v = 1; v < n; ++v) {
        if (v == parent[v] + 1)
            continue;
        Node& p = nodes_[parent[v]];
        if (p.moreCount == 0)
            p.moreEdges = moreStart[parent[v]];
        // Ascending v keeps each parent's edges in ascending byte order.
        edges_[p.moreEdges + p.moreCount++] = Edge{v, byteIn[v]};
    }
    for (uint32_t v = 1; v < n; ++v)
        if (parent[v] == 0)
            rootNext_[byteIn[v]] = v;

    // Fail links breadth first; a node's fail target is shallower, so its
    // best is final when the node takes it over.
    std::vector<uint32_t> queue;
    queue.reserve(n);
    for (uint32_t v = 1; v < n; ++v)
        if (parent[v] == 0)
            queue.push_back(v);
    for (size_t head = 0; head < queue.size(); ++head) {
        const uint32_t u = queue[head];
        const Node& node = nodes_[u];
        // Starts from the parent's fail node and moves to ever shorter suffixes until one
        // continues with c. With keys "he" and "she", the last node of "she" fails to that of
        // "he". Depth-one nodes skip this and keep fail 0; otherwise they would find themselves.
        auto visit = [&](uint32_t v, unsigned char c) {
            uint32_t f = nodes_[u].fail;
            uint32_t next;
            while ((next = child(f, c)) == kNone && f != 0)
                f = nodes_[f].fail;
            const uint32_t target = next == kNone ? 0 : next;
            nodes_[v].fail = target;
            nodes_[v].bestRank = std::max(nodes_[v].bestRank, nodes_[target].bestRank);
            queue.push_back(v);
        };
        if (node.hasChild)
            visit(u + 1, node.firstByte);
        for (uint32_t e = node.moreEdges; e < node.moreEdges + node.moreCount; ++e)
            visit(edges_[e].target, edges_[e].byte);
    }
}

uint32_t SubstringAutomaton::child(uint32_t node, unsigned char byte) const
{
    if (node == 0) {
        const uint32_t next = rootNext_[byte];
        return next == 0 ? kNone : next;
    }
    const Node& n = nodes_[node];
    if (n.hasChild && byte == n.firstByte)
        return node + 1;
    // The first child has the smallest byte, so a smaller one cannot be among the others.
    if (n.moreCount == 0 || !n.hasChild || byte < n.firstByte)
        return kNone;
    const auto first = edges_.begin() + n.moreEdges;
    const auto last = first + n.moreCount;
    const auto it = std::lower_bound(first, last, byte, [](const Edge& e, unsigned char b) { return e.byte < b; });
    return it != last && it->byte == byte ? it->target : kNone;
}

int SubstringAutomaton::bestContained(std::string_view text) const
{
    // Only the root exists when there were no entries or all keys were empty.
    if (nodes_.size() <= 1)
        return -1;
    int32_t found = -1;
    uint32_t node = 0;
    for (char raw : text) {
        if (raw == '\0')
            break;
        const auto c = static_cast<unsigned char>(caseless_ ? foldAscii(raw) : raw);
        uint32_t next;
        // Each fail step shortens the match, which grows by at most one per byte, so the whole
        // scan stays linear in the text.
        while ((next = child(node, c)) == kNone && node != 0)
            node = nodes_[node].fail;
        node = next == kNone ? 0 : next;
        found = std::max(found, nodes_[node].bestRank);
    }
    return found < 0 ? -1 : rankToEntry_[static_cast<size_t>(found)];
}

} // namespace kevra
