#pragma once

// A hash index from texts to numbers for the duplicate tests and lookups of
// merge and harvest. Open addressing in one flat array keeps every lookup to
// about one cache miss, which matters on lists of 100,000 rows or more; a
// node-based set costs several. The index stores views: the texts it holds
// must outlive it and stay unchanged.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace brixo {

// Exact comparison, byte for byte.
struct ExactText {
    static uint64_t hash(std::string_view text) { return std::hash<std::string_view>{}(text); }
    static bool equal(std::string_view a, std::string_view b) { return a == b; }
};

// a-z counted as A-Z; every other byte must match.
struct CaseAzText {
    static uint64_t hash(std::string_view text);
    static bool equal(std::string_view a, std::string_view b);
};

template <typename Rule>
class TextIndex {
public:
    explicit TextIndex(size_t expected = 0)
    {
        texts_.reserve(expected);
        values_.reserve(expected);
        rehash(capacityFor(expected));
    }

    // The number stored under `text`, or nullptr. The pointer is good until
    // the next insert.
    int* find(std::string_view text) { return findHashed(text, hash32(text)); }
    bool contains(std::string_view text) { return find(text) != nullptr; }

    // Adds `text` with `value` unless it is there. Returns the stored number
    // (good until the next insert) and whether the text was added.
    std::pair<int*, bool> insert(std::string_view text, int value = 0)
    {
        if ((texts_.size() + 1) * 2 > slots_.size())
            rehash(slots_.size() * 2);
        return insertHashed(text, hash32(text), value);
    }

    // insert() of every text in order, each with its position as the value;
    // calls added(position) for each text that was not there. On a large
    // table this is several times faster than one insert() after the other:
    // the slots are fetched from memory ahead of their turn.
    template <typename Added>
    void insertAll(const std::vector<std::string_view>& texts, Added&& added)
    {
        if ((texts_.size() + texts.size()) * 2 > slots_.size())
            rehash(capacityFor(texts_.size() + texts.size()));
        forEachPrefetched(texts, [&](size_t i, uint32_t hash) {
            if (insertHashed(texts[i], hash, static_cast<int>(i)).second)
                added(i);
        });
    }

    // find() of every text in order: calls found(position, number or nullptr),
    // fetching slots from memory ahead of their turn like insertAll.
    template <typename Found>
    void findAll(const std::vector<std::string_view>& texts, Found&& found)
    {
        forEachPrefetched(texts, [&](size_t i, uint32_t hash) { found(i, findHashed(texts[i], hash)); });
    }

    size_t size() const { return texts_.size(); }

private:
    // Calls step(position, hash) for every text in order, with the slot of the
    // text sixteen places on already requested from memory.
    template <typename Step>
    void forEachPrefetched(const std::vector<std::string_view>& texts, Step&& step)
    {
        constexpr size_t ahead = 16;
        std::vector<uint32_t> hashes(texts.size());
        for (size_t i = 0; i < texts.size(); ++i)
            hashes[i] = hash32(texts[i]);
        for (size_t i = 0; i < texts.size(); ++i) {
            if (i + ahead < texts.size())
                prefetch(&slots_[hashes[i + ahead] & mask_]);
            step(i, hashes[i]);
        }
    }

    static void prefetch(const void* address)
    {
#if defined(__GNUC__) || defined(__clang__)
        __builtin_prefetch(address);
#else
        (void)address;
#endif
    }

    int* findHashed(std::string_view text, uint32_t h)
    {
        for (size_t i = h & mask_;; i = (i + 1) & mask_) {
            const Slot s = slots_[i];
            if (s.entry == 0)
                return nullptr;
            if (s.hash == h && Rule::equal(texts_[s.entry - 1], text))
                return &values_[s.entry - 1];
        }
    }

    std::pair<int*, bool> insertHashed(std::string_view text, uint32_t h, int value)
    {
        for (size_t i = h & mask_;; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.entry == 0) {
                texts_.push_back(text);
                values_.push_back(value);
                s = {h, static_cast<uint32_t>(texts_.size())};
                return {&values_.back(), true};
            }
            if (s.hash == h && Rule::equal(texts_[s.entry - 1], text))
                return {&values_[s.entry - 1], false};
        }
    }

    // Eight bytes a slot, so the table stays small in the caches; the texts
    // and numbers live in insertion order beside it.
    struct Slot {
        uint32_t hash = 0;
        uint32_t entry = 0; // 1 + index into texts_ and values_; 0 = free
    };

    static uint32_t hash32(std::string_view text)
    {
        const uint64_t h = Rule::hash(text);
        return static_cast<uint32_t>(h ^ (h >> 32));
    }

    static size_t capacityFor(size_t expected)
    {
        size_t c = 16;
        while (c < expected * 2)
            c *= 2;
        return c;
    }

    void rehash(size_t capacity)
    {
        std::vector<Slot> old(capacity);
        old.swap(slots_);
        mask_ = capacity - 1;
        for (const Slot& s : old)
            if (s.entry != 0) {
                size_t i = s.hash & mask_;
                while (slots_[i].entry != 0)
                    i = (i + 1) & mask_;
                slots_[i] = s;
            }
    }

    std::vector<Slot> slots_;
    std::vector<std::string_view> texts_;
    std::vector<int> values_;
    size_t mask_ = 0;
};

} // namespace brixo
