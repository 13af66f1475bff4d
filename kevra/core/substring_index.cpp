#include "kevra/core/substring_index.h"

#include "kevra/core/text.h"

#include <algorithm>
#include <cstring>

namespace kevra {

namespace {

struct Item {
    uint64_t prefix; // the first eight bytes, big-endian, zero-padded
    uint32_t index;
};

unsigned char folded(char c, bool caseless)
{
    return static_cast<unsigned char>(caseless ? foldAscii(c) : c);
}

uint64_t prefixOf(std::string_view key, bool caseless)
{
    uint64_t prefix = 0;
    for (size_t i = 0; i < 8; ++i)
        prefix = prefix << 8 | (i < key.size() ? folded(key[i], caseless) : 0u);
    return prefix;
}

// Sorts the keys: a stable radix sort of their first eight bytes (a key holds
// no zero byte, so zero-padding sorts a prefix first), then the rare runs
// that agree on all eight by the rest.
void sortKeys(std::vector<Item>& items, const std::vector<std::string_view>& keys, bool caseless)
{
    std::vector<Item> other(items.size());
    for (int shift = 0; shift < 64; shift += 8) {
        size_t counts[257] = {};
        for (const Item& it : items)
            ++counts[(it.prefix >> shift & 0xFF) + 1];
        if (std::find(counts + 1, counts + 257, items.size()) != counts + 257)
            continue; // one digit for all: nothing moves
        for (int d = 0; d < 256; ++d)
            counts[d + 1] += counts[d];
        for (const Item& it : items)
            other[counts[it.prefix >> shift & 0xFF]++] = it;
        items.swap(other);
    }
    for (size_t from = 0; from < items.size();) {
        size_t to = from + 1;
        while (to < items.size() && items[to].prefix == items[from].prefix)
            ++to;
        if (to - from > 1)
            std::sort(items.begin() + static_cast<std::ptrdiff_t>(from), items.begin() + static_cast<std::ptrdiff_t>(to),
                      [&](const Item& a, const Item& b) {
                          const std::string_view x = keys[a.index], y = keys[b.index];
                          return std::lexicographical_compare(
                              x.begin(), x.end(), y.begin(), y.end(),
                              [&](char p, char q) { return folded(p, caseless) < folded(q, caseless); });
                      });
        from = to;
    }
}

} // namespace

SubstringIndex::SubstringIndex(const std::vector<std::string_view>& entries, bool caseless) : caseless_(caseless)
{
    // The keys: each entry up to its first zero byte, read in place and
    // compared with a-z folded when caseless.
    std::vector<std::string_view> keys(entries.size());
    for (size_t k = 0; k < entries.size(); ++k)
        keys[k] = entries[k].substr(0, entries[k].find('\0'));
    std::vector<Item> items;
    items.reserve(keys.size());
    for (size_t k = 0; k < keys.size(); ++k)
        if (!keys[k].empty())
            items.push_back({prefixOf(keys[k], caseless), static_cast<uint32_t>(k)});
    sortKeys(items, keys, caseless);

    // The trie from the sorted keys: a stack holds the path to the last key;
    // each key leaves it where it parts from the previous one, splitting an
    // edge there if no node stands at that depth.
    // Each node's first edge byte is kept as it is made, so that ordering
    // the children never reads the keys again (they lie all over memory).
    std::vector<uint32_t> parent{0}, depth{0};
    std::vector<const char*> keyStart{nullptr};
    std::vector<uint64_t> best{0};
    std::vector<unsigned char> edgeByte{0};
    const auto addNode = [&](uint32_t p, uint32_t d, const char* key, uint64_t b, unsigned char byte) {
        parent.push_back(p), depth.push_back(d), keyStart.push_back(key), best.push_back(b), edgeByte.push_back(byte);
        return static_cast<uint32_t>(parent.size() - 1);
    };
    std::vector<uint32_t> stack{0};
    std::string_view previous;
    for (const Item& item : items) {
        const std::string_view key = keys[item.index];
        const uint64_t rank = static_cast<uint64_t>(entries[item.index].size()) << 32 | item.index;
        size_t common = 0;
        const size_t most = std::min(key.size(), previous.size());
        while (common < most && folded(key[common], caseless) == folded(previous[common], caseless))
            ++common;
        uint32_t last = 0;
        while (depth[stack.back()] > common) {
            last = stack.back();
            stack.pop_back();
        }
        if (depth[stack.back()] < common) {
            const uint32_t split = addNode(stack.back(), static_cast<uint32_t>(common), keyStart[last], 0,
                                           edgeByte[last]);
            parent[last] = split;
            edgeByte[last] = folded(previous[common], caseless);
            stack.push_back(split);
        }
        if (key.size() == common)
            best[stack.back()] = std::max(best[stack.back()], rank);
        else
            stack.push_back(addNode(stack.back(), static_cast<uint32_t>(key.size()), key.data(), rank,
                                    folded(key[common], caseless)));
        previous = key;
    }

    // Children grouped by parent in ascending first byte, then the nodes
    // numbered breadth first so that each node's children lie in sequence.
    const size_t n = parent.size();
    std::vector<uint32_t> childStart(n + 1, 0), children(n > 0 ? n - 1 : 0);
    for (uint32_t v = 1; v < n; ++v)
        ++childStart[parent[v] + 1];
    for (size_t v = 0; v < n; ++v)
        childStart[v + 1] += childStart[v];
    {
        std::vector<uint32_t> fill(childStart.begin(), childStart.end() - 1);
        for (uint32_t v = 1; v < n; ++v)
            children[fill[parent[v]]++] = v;
    }
    nodes_.resize(n);
    firstByte_.resize(n);
    std::vector<uint32_t> order{0};
    order.reserve(n);
    for (size_t head = 0; head < order.size(); ++head) {
        const uint32_t u = order[head];
        auto first = children.begin() + childStart[u], last = children.begin() + childStart[u + 1];
        if (!std::is_sorted(first, last, [&](uint32_t a, uint32_t b) { return edgeByte[a] < edgeByte[b]; }))
            std::sort(first, last, [&](uint32_t a, uint32_t b) { return edgeByte[a] < edgeByte[b]; });
        Node& node = nodes_[head];
        node.best = best[u];
        node.firstChild = static_cast<uint32_t>(order.size());
        node.childCount = static_cast<uint32_t>(last - first);
        if (u != 0) {
            node.label = keyStart[u] + depth[parent[u]];
            node.labelLength = depth[u] - depth[parent[u]];
            firstByte_[head] = edgeByte[u];
        }
        order.insert(order.end(), first, last);
    }
    for (uint32_t c = nodes_[0].firstChild; c < nodes_[0].firstChild + nodes_[0].childCount; ++c)
        rootChild_[firstByte_[c]] = c;
}

template <bool Caseless>
int SubstringIndex::walk(std::string_view text) const
{
    const auto fold = [](char c) { return static_cast<unsigned char>(Caseless ? foldAscii(c) : c); };
    const char* t = text.data();
    const size_t m = text.size();
    uint64_t found = 0;
    for (size_t i = 0; i < m; ++i) {
        uint32_t v = rootChild_[fold(t[i])];
        size_t pos = i;
        while (v != 0) {
            const Node& node = nodes_[v];
            if (m - pos < node.labelLength)
                break;
            size_t j = 1; // the first byte chose this node
            while (j < node.labelLength && fold(t[pos + j]) == fold(node.label[j]))
                ++j;
            if (j < node.labelLength)
                break;
            pos += node.labelLength;
            found = std::max(found, node.best);
            if (pos == m || node.childCount == 0)
                break;
            const unsigned char* bytes = firstByte_.data() + node.firstChild;
            const void* hit = std::memchr(bytes, fold(t[pos]), node.childCount);
            v = hit ? node.firstChild + static_cast<uint32_t>(static_cast<const unsigned char*>(hit) - bytes) : 0;
        }
    }
    return found == 0 ? -1 : static_cast<int>(found & 0xFFFFFFFFu);
}

int SubstringIndex::bestContained(std::string_view text) const
{
    text = text.substr(0, text.find('\0'));
    return caseless_ ? walk<true>(text) : walk<false>(text);
}

size_t SubstringIndex::memoryBytes() const
{
    return sizeof *this + nodes_.capacity() * sizeof(Node) + firstByte_.capacity();
}

} // namespace kevra
