#include "kevra/core/substring_index.h"

#include "kevra/core/text.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kevra {

// Bytes after the last block of first bytes, for childWith's 16-byte reads.
constexpr size_t kChildSearchSlack = 16;

namespace {

// Walks taken in turns: their cache misses overlap. Four did best on tables
// of 10,000 and 100,000 strings; two and six cost more.
constexpr int kWalks = 4;

// Bytes the walks from every position may read, per byte of the text and
// once, before a lookup goes on in linear time. Ordinary texts read about one
// per byte (1.2 at most in the benchmarks); a text that runs along native
// strings far reads up to their length per byte.
constexpr size_t kWalkBytesPerByte = 4;
constexpr size_t kWalkBytesFirst = 4096;

// A key as the build sees it: everything it needs in one place, so that the
// passes in sorted order seldom go back to the key's bytes (they lie all over
// memory): only where two keys agree on their first sixteen.
struct Item {
    uint64_t prefix[2]; // bytes 0-7 and 8-15, folded, big-endian, zero-padded
    const char* key;
    uint64_t rank;      // entry length << 32 | entry index
    uint32_t length;    // of the key
};

unsigned char folded(char c, bool caseless)
{
    return static_cast<unsigned char>(caseless ? foldAscii(c) : c);
}

Item itemOf(std::string_view key, uint64_t rank, bool caseless)
{
    Item item{{0, 0}, key.data(), rank, static_cast<uint32_t>(key.size())};
    for (size_t i = 0; i < 16; ++i)
        item.prefix[i / 8] = item.prefix[i / 8] << 8 | (i < key.size() ? folded(key[i], caseless) : 0u);
    return item;
}

// Byte `at` of a key, folded; from its prefix while it lies there.
unsigned char byteAt(const Item& item, size_t at, bool caseless)
{
    return at < 16 ? static_cast<unsigned char>(item.prefix[at / 8] >> (56 - 8 * (at % 8)))
                   : folded(item.key[at], caseless);
}

// How many bytes two keys share from the start. A key holds no zero byte, so
// the zero padding of a shorter one differs where it ends.
size_t commonPrefix(const Item& a, const Item& b, bool caseless)
{
    for (size_t w = 0; w < 2; ++w)
        if (const uint64_t differ = a.prefix[w] ^ b.prefix[w])
            return 8 * w + static_cast<size_t>(std::countl_zero(differ) / 8);
    const size_t most = std::min(a.length, b.length);
    size_t common = std::min<size_t>(16, most);
    while (common < most && folded(a.key[common], caseless) == folded(b.key[common], caseless))
        ++common;
    return common;
}

// One stable counting pass by the byte at `shift` of the first prefix word;
// false when all share it (nothing moves).
bool radixPass(const Item* from, Item* to, size_t n, int shift)
{
    size_t counts[257] = {};
    for (size_t i = 0; i < n; ++i)
        ++counts[(from[i].prefix[0] >> shift & 0xFF) + 1];
    if (std::find(counts + 1, counts + 257, n) != counts + 257)
        return false;
    for (int d = 0; d < 256; ++d)
        counts[d + 1] += counts[d];
    for (size_t i = 0; i < n; ++i)
        to[counts[from[i].prefix[0] >> shift & 0xFF]++] = from[i];
    return true;
}

// Sorts the keys. One pass by the first byte splits them into runs small
// enough to stay in cache, each then radix sorted by its next seven bytes;
// the rare runs that agree on all eight are sorted by the rest.
void sortKeys(std::vector<Item>& items, bool caseless)
{
    const size_t n = items.size();
    std::vector<Item> other(n);
    size_t start[257] = {};
    for (const Item& it : items)
        ++start[(it.prefix[0] >> 56) + 1];
    for (int d = 0; d < 256; ++d)
        start[d + 1] += start[d];
    {
        size_t fill[256];
        std::copy(start, start + 256, fill);
        for (const Item& it : items)
            other[fill[it.prefix[0] >> 56]++] = it;
    }
    items.swap(other);
    for (int d = 0; d < 256; ++d) {
        Item* run = items.data() + start[d];
        Item* scratch = other.data() + start[d];
        const size_t length = start[d + 1] - start[d];
        bool inScratch = false;
        for (int shift = 0; shift < 56 && length > 1; shift += 8)
            if (radixPass(inScratch ? scratch : run, inScratch ? run : scratch, length, shift))
                inScratch = !inScratch;
        if (inScratch)
            std::copy(scratch, scratch + length, run);
    }
    const auto less = [&](const Item& a, const Item& b) {
        const size_t common = commonPrefix(a, b, caseless);
        return common < b.length && (common == a.length || byteAt(a, common, caseless) < byteAt(b, common, caseless));
    };
    for (size_t from = 0; from < n;) {
        size_t to = from + 1;
        while (to < n && items[to].prefix[0] == items[from].prefix[0])
            ++to;
        if (to - from > 1)
            std::sort(items.begin() + static_cast<std::ptrdiff_t>(from), items.begin() + static_cast<std::ptrdiff_t>(to),
                      less);
        from = to;
    }
}

} // namespace

SubstringIndex::SubstringIndex(const std::vector<std::string_view>& entries, bool caseless) : caseless_(caseless)
{
    static_assert(sizeof(Node) == 16, "four nodes to a cache line");
    // The keys: each entry up to its first zero byte, read in place and
    // compared with a-z folded when caseless.
    std::vector<Item> items;
    items.reserve(entries.size());
    for (size_t k = 0; k < entries.size(); ++k) {
        // The entries may lie far apart: ask for a later one's bytes early.
        if (k + 16 < entries.size())
            __builtin_prefetch(entries[k + 16].data());
        const std::string_view key = entries[k].substr(0, entries[k].find('\0'));
        if (key.empty())
            continue;
        items.push_back(itemOf(key, static_cast<uint64_t>(entries[k].size()) << 32 | k, caseless));
        slack_ = std::max(slack_, entries[k].size() - key.size());
    }
    sortKeys(items, caseless);

    // The trie follows from the sorted keys and how far each agrees with the
    // one before: a stack holds the path to the last key, each key leaves it
    // where it parts from the previous one, splitting an edge there if no node
    // stands at that depth. A first pass counts the nodes.
    std::vector<uint32_t> common(items.size());
    size_t count = 1;
    {
        std::vector<uint32_t> depths{0};
        for (size_t i = 0; i < items.size(); ++i) {
            common[i] = i == 0 ? 0 : static_cast<uint32_t>(commonPrefix(items[i], items[i - 1], caseless));
            while (depths.back() > common[i])
                depths.pop_back();
            if (depths.back() < common[i])
                depths.push_back(common[i]), ++count;
            if (items[i].length > common[i])
                depths.push_back(items[i].length), ++count;
        }
    }

    // The second pass lays the nodes out as their subtrees are finished: when
    // a node leaves the stack its children, which wait in `pending` in
    // ascending order of first byte, are written as one block. The nodes are
    // written in sequence; nothing is looked up far away.
    nodes_.assign(count, Node{});
    cold_.assign(count, Cold{});
    firstByte_.assign(count + kChildSearchSlack, 0); // a search may read a block's 16 bytes past its end
    struct Pending {
        const Item* item = nullptr; // a key through the node
        uint64_t best = 0;
        uint32_t depth = 0;
        uint32_t firstChild = 0;
        uint16_t childCount = 0;
        uint32_t longest = 0; // the longest entry at or below
    };
    struct Frame {
        Pending node;
        size_t pendingStart = 0; // where its children begin in `pending`
    };
    std::vector<Frame> stack{Frame{}};
    std::vector<Pending> pending;
    uint32_t next = 1; // node 0 is the root
    const auto finish = [&] {
        Frame frame = stack.back();
        stack.pop_back();
        const uint32_t parentDepth = frame.node.depth;
        frame.node.firstChild = next;
        frame.node.childCount = static_cast<uint16_t>(pending.size() - frame.pendingStart);
        frame.node.longest = static_cast<uint32_t>(frame.node.best >> 32);
        for (size_t c = frame.pendingStart; c < pending.size(); ++c, ++next) {
            const Pending& child = pending[c];
            Node& node = nodes_[next];
            cold_[next] = {child.item->key + parentDepth, child.best};
            node.labelLength = (child.depth - parentDepth) | (child.best != 0 ? kEnds : 0);
            node.firstChild = child.firstChild;
            node.childCount = child.childCount;
            node.longest = child.longest;
            frame.node.longest = std::max(frame.node.longest, child.longest);
            firstByte_[next] = byteAt(*child.item, parentDepth, caseless);
            for (uint32_t j = 1; j < child.depth - parentDepth && j <= sizeof node.head; ++j)
                node.head[j - 1] = static_cast<char>(byteAt(*child.item, parentDepth + j, caseless));
        }
        pending.resize(frame.pendingStart);
        return frame.node;
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        while (stack.back().node.depth > common[i])
            pending.push_back(finish());
        if (stack.back().node.depth < common[i])
            stack.push_back({{pending.back().item, 0, common[i], 0, 0}, pending.size() - 1});
        if (item.length == common[i])
            stack.back().node.best = std::max(stack.back().node.best, item.rank);
        else
            stack.push_back({{&item, item.rank, item.length, 0, 0}, pending.size()});
    }
    while (stack.size() > 1)
        pending.push_back(finish());
    const Pending root = finish();
    nodes_[0].firstChild = root.firstChild;
    nodes_[0].childCount = root.childCount;
    for (uint32_t c = root.firstChild; c < root.firstChild + root.childCount; ++c)
        rootChild_[firstByte_[c]] = c;
}

namespace {

// Which of a node's `count` children starts with `byte`, or -1: sixteen
// first bytes compared at a time (the array has room to read past the last
// block). Most nodes have fewer than sixteen; those near the root of a large
// table have a few dozen.
int childWith(const unsigned char* bytes, size_t count, unsigned char byte)
{
#ifdef __SSE2__
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(byte));
    for (size_t at = 0; at < count; at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        unsigned same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, wanted)));
        if (count - at < 16)
            same &= (1u << (count - at)) - 1;
        if (same != 0)
            return static_cast<int>(at) + std::countr_zero(same);
    }
    return -1;
#else
    const void* hit = std::memchr(bytes, byte, count);
    return hit == nullptr ? -1 : static_cast<int>(static_cast<const unsigned char*>(hit) - bytes);
#endif
}

} // namespace

template <bool Caseless>
int SubstringIndex::walk(std::string_view text) const
{
    const auto fold = [](char c) { return static_cast<unsigned char>(Caseless ? foldAscii(c) : c); };
    const char* t = text.data();
    const size_t m = text.size();
    uint64_t found = 0;
    // Bytes the walks may still read before the linear search takes over.
    const size_t budget = kWalkBytesFirst + kWalkBytesPerByte * m;
    size_t spent = 0;
    // One step of a walk: through node `v` from text position `pos`; false
    // where the walk ends. The next node is asked for at once, so that its
    // fetch overlaps the other walk's step.
    const auto step = [&](uint32_t& v, size_t& pos) {
        const Node& node = nodes_[v];
        const size_t length = node.labelLength & ~kEnds;
        if (m - pos < length || node.longest < (found >> 32))
            return false; // no room, or nothing below that could better what was found
        // The first byte chose this node; the next few are held in it, the
        // rest read where the entry stands.
        const size_t held = std::min(length, sizeof node.head + 1);
        size_t j = 1;
        while (j < held && fold(t[pos + j]) == static_cast<unsigned char>(node.head[j - 1]))
            ++j;
        if (j < held)
            return false;
        if (j < length) {
            const char* label = cold_[v].label;
            while (j < length && fold(t[pos + j]) == fold(label[j]))
                ++j;
            if (j < length) {
                spent += j;
                return false;
            }
        }
        pos += length;
        spent += length;
        if (node.labelLength & kEnds)
            found = std::max(found, cold_[v].best);
        if (pos == m || node.childCount == 0)
            return false;
        const int child = childWith(firstByte_.data() + node.firstChild, node.childCount, fold(t[pos]));
        if (child < 0)
            return false;
        v = node.firstChild + static_cast<uint32_t>(child);
        __builtin_prefetch(&nodes_[v]);
        return true;
    };
    // Walks from the text's positions in order, `kWalks` at a time. A start that
    // leaves too little text for an entry as long as the one found cannot
    // better it, nor can any later start. What is found does not depend on
    // the order: it only cuts walks short that could not better it.
    size_t i = 0;
    const auto start = [&](uint32_t& v, size_t& pos) {
        for (; i < m && m - i + slack_ >= (found >> 32); ++i)
            if ((v = rootChild_[fold(t[i])]) != 0) {
                pos = i++;
                return true;
            }
        return false;
    };
    uint32_t v[kWalks];
    size_t pos[kWalks];
    for (int live = 0;;) {
        // One walk at a time until one finds something: a text that holds
        // a whole entry then needs no other walk, and others started beside
        // it would be spent in vain.
        while (live < (found == 0 ? 1 : kWalks) && start(v[live], pos[live]))
            ++live;
        if (live == 0)
            break;
        if (spent > budget) // the walks run along native strings far
            return searchByLinks<Caseless>(text, found);
        for (int w = 0; w < live;) {
            if (step(v[w], pos[w])) {
                ++w;
            } else { // the last walk takes this one's place
                --live;
                v[w] = v[live];
                pos[w] = pos[live];
            }
        }
    }
    return found == 0 ? -1 : static_cast<int>(found & 0xFFFFFFFFu);
}

// The linear search. Walks run in order of their start, one at a time; a walk
// goes on while the text agrees with the trie and dies where it does not (or,
// when searching, where nothing below could better what was found). A walk
// that dies having passed anchor `a` at text position p, its failure place
// f bytes deep, needs no walk from a start between its own and p - f: those
// end before p, inside the anchor's string, and `a.inside` holds the best
// they find. The walk from p - f has matched the failure place up to p and
// reads on from there, so at most `kAnchorEvery` bytes of the text are read
// again per start.
//
// When building (`Build`), `t` is a string of the trie and the search ends
// where the walk alive at its end stands; nothing is cut short.
template <bool Caseless, bool Build>
void SubstringIndex::chase(const Links& links, const char* t, size_t m, Cursor& c, uint64_t& found) const
{
    const auto fold = [](char ch) { return static_cast<unsigned char>(Caseless ? foldAscii(ch) : ch); };
    for (;;) {
        while (c.pos < m) {
            const unsigned char byte = fold(t[c.pos]);
            const uint32_t v = c.node;
            if (c.matched == labelLength(v)) { // at a node (or the root): choose a child
                uint32_t child;
                if (v == 0) {
                    child = rootChild_[byte];
                    if (child == 0)
                        break;
                } else {
                    const Node& node = nodes_[v];
                    const int k = node.childCount == 0
                                      ? -1
                                      : childWith(firstByte_.data() + node.firstChild, node.childCount, byte);
                    if (k < 0)
                        break;
                    child = node.firstChild + static_cast<uint32_t>(k);
                }
                if (!Build && nodes_[child].longest < (found >> 32))
                    break; // nothing below could better what was found
                c.node = child;
                c.matched = 1;
                ++c.pos;
            } else {
                // Along the edge up to its next anchor, a byte at a time.
                const uint32_t length = labelLength(v);
                const uint32_t stop = std::min(length, (c.matched / kAnchorEvery + 1) * kAnchorEvery);
                const char* label = cold_[v].label;
                uint32_t j = c.matched;
                const char* text = t + c.pos - j;
                const uint32_t most = static_cast<uint32_t>(std::min<size_t>(stop, j + (m - c.pos)));
                for (; j + 8 <= most; j += 8) { // eight bytes at once
                    uint64_t x, y;
                    std::memcpy(&x, text + j, 8);
                    std::memcpy(&y, label + j, 8);
                    if (const uint64_t differ = Caseless ? foldAsciiWord(x) ^ foldAsciiWord(y) : x ^ y) {
                        if constexpr (std::endian::native == std::endian::little)
                            j += static_cast<uint32_t>(std::countr_zero(differ) / 8);
                        break;
                    }
                }
                while (j < most && fold(text[j]) == fold(label[j]))
                    ++j;
                c.pos += j - c.matched;
                c.matched = j;
                if (j != stop)
                    break; // a byte that differs, or the text's end
            }
            const uint32_t length = labelLength(c.node);
            if (c.matched == length) {
                c.last = links.firstAnchor[c.node] + anchorCount(length) - 1;
                if (nodes_[c.node].labelLength & kEnds)
                    found = std::max(found, cold_[c.node].best);
            } else if (c.matched % kAnchorEvery == 0) {
                c.last = links.firstAnchor[c.node] + c.matched / kAnchorEvery - 1;
            }
        }
        if (Build && c.pos == m)
            return; // the walk alive at the end
        // The walk dies: the next one to run.
        if (c.last == kNoAnchor) {
            ++c.start;
            c.pos = c.start;
            c.node = 0;
            c.matched = 0;
        } else {
            const Anchor& a = links.anchors[c.last];
            found = std::max(found, a.inside);
            c.pos = c.start + a.depth;
            c.start = c.pos - failDepth(links, a);
            c.node = a.failNode;
            c.matched = a.failMatched;
            c.last = a.failAnchor;
        }
        if (!Build && (c.start >= m || m - c.start + slack_ < (found >> 32)))
            return; // no later start can better what was found
    }
}

// The failure links of every anchor, in order of depth: an anchor's link is
// where the search over its string, resumed from the anchor before it on its
// path, stands at the end, and what that search finds is its `inside`. Each
// string of the trie is read once along its path (and again at most
// `kAnchorEvery` bytes per skipped start), so the build is linear in the
// native strings.
template <bool Caseless>
std::unique_ptr<SubstringIndex::Links> SubstringIndex::buildLinks() const
{
    auto links = std::make_unique<Links>();
    const auto n = static_cast<uint32_t>(nodes_.size());
    // Depths and parents: a node's children are written before it, so going
    // down from the highest number meets every parent before its children
    // (the root's children come last).
    std::vector<uint32_t> depth(n, 0), parent(n, 0);
    const auto visit = [&](uint32_t v) {
        for (uint32_t c = nodes_[v].firstChild; c < nodes_[v].firstChild + nodes_[v].childCount; ++c) {
            depth[c] = depth[v] + labelLength(c);
            parent[c] = v;
        }
    };
    visit(0);
    for (uint32_t v = n; v-- > 1;)
        visit(v);
    links->firstAnchor.assign(n, 0);
    size_t count = 0;
    for (uint32_t v = 1; v < n; ++v) {
        links->firstAnchor[v] = static_cast<uint32_t>(count);
        count += anchorCount(labelLength(v));
    }
    links->anchors.resize(count);
    std::vector<uint32_t> anchorNode(count);
    uint32_t deepest = 0;
    for (uint32_t v = 1; v < n; ++v) {
        const uint32_t length = labelLength(v), anchors = anchorCount(length);
        for (uint32_t k = 0; k < anchors; ++k) {
            const uint32_t a = links->firstAnchor[v] + k;
            links->anchors[a].depth = depth[v] - length + std::min(length, (k + 1) * kAnchorEvery);
            anchorNode[a] = v;
            deepest = std::max(deepest, links->anchors[a].depth);
        }
    }
    // In order of depth: every link leads to a shallower place. A counting
    // sort, unless one native string is far longer than all anchors together.
    std::vector<uint32_t> order(count);
    if (deepest <= 4 * count + 4096) {
        std::vector<uint32_t> starts(static_cast<size_t>(deepest) + 2, 0);
        for (const Anchor& a : links->anchors)
            ++starts[a.depth + 1];
        for (size_t d = 1; d < starts.size(); ++d)
            starts[d] += starts[d - 1];
        for (uint32_t a = 0; a < count; ++a)
            order[starts[links->anchors[a].depth]++] = a;
    } else {
        std::iota(order.begin(), order.end(), 0u);
        std::sort(order.begin(), order.end(),
                  [&](uint32_t a, uint32_t b) { return links->anchors[a].depth < links->anchors[b].depth; });
    }

    for (const uint32_t a : order) {
        Anchor& anchor = links->anchors[a];
        const uint32_t v = anchorNode[a];
        const uint32_t above = depth[v] - labelLength(v); // the parent's depth
        // The anchor's string lies whole where the node's edge starts in a key.
        const char* string = cold_[v].label - above;
        uint32_t before = kNoAnchor; // the anchor before it on its path
        if (a > links->firstAnchor[v])
            before = a - 1;
        else if (parent[v] != 0)
            before = links->firstAnchor[parent[v]] + anchorCount(labelLength(parent[v])) - 1;
        Cursor c;
        uint64_t found = 0;
        if (before == kNoAnchor) {
            c.start = c.pos = 1;
        } else {
            const Anchor& b = links->anchors[before];
            c.pos = b.depth;
            c.start = b.depth - failDepth(*links, b);
            c.node = b.failNode;
            c.matched = b.failMatched;
            c.last = b.failAnchor;
            found = b.inside;
        }
        chase<Caseless, true>(*links, string, anchor.depth, c, found);
        anchor.failNode = c.node;
        anchor.failMatched = c.matched;
        anchor.failAnchor = c.last;
        if (a == links->firstAnchor[v] + anchorCount(labelLength(v)) - 1 && (nodes_[v].labelLength & kEnds))
            found = std::max(found, cold_[v].best);
        anchor.inside = found;
    }
    return links;
}

const SubstringIndex::Links& SubstringIndex::links() const
{
    std::call_once(linksOnce_, [&] { links_ = caseless_ ? buildLinks<true>() : buildLinks<false>(); });
    return *links_;
}

// The linear search over the whole text; `found` (from walks cut short) only
// cuts walks short.
template <bool Caseless>
int SubstringIndex::searchByLinks(std::string_view text, uint64_t found) const
{
    Cursor c;
    if (!text.empty())
        chase<Caseless, false>(links(), text.data(), text.size(), c, found);
    return found == 0 ? -1 : static_cast<int>(found & 0xFFFFFFFFu);
}

int SubstringIndex::bestContainedByLinks(std::string_view text) const
{
    text = text.substr(0, text.find('\0'));
    return caseless_ ? searchByLinks<true>(text, 0) : searchByLinks<false>(text, 0);
}

int SubstringIndex::bestContained(std::string_view text) const
{
    text = text.substr(0, text.find('\0'));
    return caseless_ ? walk<true>(text) : walk<false>(text);
}

size_t SubstringIndex::memoryBytes() const
{
    size_t links = 0;
    if (links_)
        links = links_->firstAnchor.capacity() * sizeof(uint32_t) + links_->anchors.capacity() * sizeof(Anchor);
    return sizeof *this + nodes_.capacity() * sizeof(Node) + cold_.capacity() * sizeof(Cold)
           + firstByte_.capacity() + links;
}

} // namespace kevra
