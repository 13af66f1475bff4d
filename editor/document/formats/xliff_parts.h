#pragma once

// What the XLIFF writer and its two readers share: the note that keeps a
// language's name, the eight-bytes-at-a-time look for bytes that need
// escaping, and the table the readers fill as units come in.

#include "kevra/core/wordlist_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <algorithm>
#include <functional>
#include <vector>

namespace brixo::formats::xliff_parts {

// The <note> of a <file>'s <header> that keeps the language's name as the
// list has it: target-language must be a language tag, a list's name need not.
constexpr const char* kLanguageNote = "brixo-lng language";

// Eight bytes at a time: whether any of them needs a look of its own, being
// markup (& < > "), a control character, or 0xEF (which starts U+FFFE and
// U+FFFF). Most texts have none and are copied whole.
constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;

constexpr uint64_t zeroByte(uint64_t v) { return (v - kOnes) & ~v & kHighs; }

constexpr uint64_t mayNeedLook(uint64_t v)
{
    return ((v - kOnes * 0x20) & ~v & kHighs) | zeroByte(v ^ (kOnes * '&')) | zeroByte(v ^ (kOnes * '<'))
           | zeroByte(v ^ (kOnes * '>')) | zeroByte(v ^ (kOnes * '"')) | zeroByte(v ^ (kOnes * 0xEF));
}

// The table as the units of the <file>s come in, one <file> per language.
// The index of rows holds row numbers, the strings themselves stay in
// `natives`; the translations are kept per language, one vector each,
// until the rows are put together.
struct Units {
    std::vector<std::string> languages;
    std::vector<std::string> natives;
    std::vector<std::vector<std::string>> columns; // per language, per row so far
    size_t next = 0; // the row the next unit most likely belongs to

    // The row of each native string, by open addressing: slots of the row
    // and its string's hash, at most half full; one allocation in all
    // rather than one a string.
    struct Slot {
        size_t rowPlusOne = 0; // 0: empty
        size_t hash = 0;
    };
    std::vector<Slot> slots;

    void startFile(std::string language)
    {
        languages.push_back(std::move(language));
        columns.emplace_back().reserve(natives.size());
        next = 0;
    }

    void add(const std::string& source, std::string&& target)
    {
        // The files of one list hold the same units in the same order: try
        // the row after the last one first.
        size_t row = next;
        if (row >= natives.size() || natives[row] != source) {
            row = rowOf(source);
        }
        auto& column = columns.back();
        if (column.size() <= row)
            column.resize(row + 1);
        column[row] = std::move(target);
        next = row + 1;
    }

    // The row of `source`, a new one at the end if it has none yet.
    size_t rowOf(const std::string& source)
    {
        if (2 * (natives.size() + 1) > slots.size())
            grow();
        const size_t hash = std::hash<std::string_view>()(source);
        const size_t mask = slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots[i];
            if (slot.rowPlusOne == 0) {
                natives.push_back(source);
                slot = {natives.size(), hash};
                return natives.size() - 1;
            }
            if (slot.hash == hash && natives[slot.rowPlusOne - 1] == source)
                return slot.rowPlusOne - 1;
        }
    }

    void grow()
    {
        std::vector<Slot> wider(std::max<size_t>(64, 2 * slots.size()));
        const size_t mask = wider.size() - 1;
        for (const Slot& slot : slots) {
            if (slot.rowPlusOne == 0)
                continue;
            size_t i = slot.hash & mask;
            while (wider[i].rowPlusOne != 0)
                i = (i + 1) & mask;
            wider[i] = slot;
        }
        slots = std::move(wider);
    }

    kevra::WordListContents table() &&
    {
        kevra::WordListContents out;
        out.languages = std::move(languages);
        out.rows.reserve(natives.size());
        for (size_t j = 0; j < natives.size(); ++j) {
            auto& cells = out.rows.emplace_back();
            cells.reserve(columns.size() + 1);
            cells.push_back(std::move(natives[j]));
            for (auto& column : columns)
                cells.push_back(j < column.size() ? std::move(column[j]) : std::string());
        }
        return out;
    }
};

// A file laid out exactly as writeXliff writes it, read without a general
// parser; nothing (std::nullopt) for anything else, which is left to libxml2.
std::optional<kevra::WordListContents> readOwnLayout(std::string_view bytes);

} // namespace brixo::formats::xliff_parts
