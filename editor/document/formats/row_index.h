#pragma once

// The rows of a table found by their native string: open addressing over
// 8-byte slots (32 bits of the string's hash and a row number), kept at most
// half full so that a search mostly ends in the slot it starts at. Those 32
// bits also place the slot, so growing reads no string again. The strings
// stay with the caller, which gives a row's string when asked.

#include "kevra/core/io_error.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace brixo::formats {

class RowIndex {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    // Room for `expected` strings at once; more make it grow.
    explicit RowIndex(size_t expected = 0) : slots_(std::bit_ceil(2 * expected + 2))
    {
        if (expected >= kNone)
            throw kevra::IoError("too many rows");
    }

    // The row of `key`: kNone when it has none yet, which the caller then
    // sets to the row it gives `key` before it asks again. `nativeOf(row)`
    // gives a row's string.
    template <typename NativeOf>
    uint32_t& slot(std::string_view key, const NativeOf& nativeOf)
    {
        if (2 * (used_ + 1) > slots_.size())
            grow();
        const auto tag = static_cast<uint32_t>(std::hash<std::string_view>{}(key) >> 32);
        const size_t mask = slots_.size() - 1;
        for (size_t i = tag & mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (s.row == kNone) {
                if (used_ + 1 >= kNone)
                    throw kevra::IoError("too many rows");
                ++used_;
                s.tag = tag;
                return s.row;
            }
            if (s.tag == tag && nativeOf(s.row) == key)
                return s.row;
        }
    }

private:
    struct Slot {
        uint32_t tag = 0;
        uint32_t row = kNone;
    };

    void grow()
    {
        std::vector<Slot> wider(2 * slots_.size());
        const size_t mask = wider.size() - 1;
        for (const Slot& s : slots_) {
            if (s.row == kNone)
                continue;
            size_t i = s.tag & mask;
            while (wider[i].row != kNone)
                i = (i + 1) & mask;
            wider[i] = s;
        }
        slots_ = std::move(wider);
    }

    std::vector<Slot> slots_;
    size_t used_ = 0;
};

} // namespace brixo::formats
