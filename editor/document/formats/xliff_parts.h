#pragma once

// What the XLIFF writer and its two readers share: the note that keeps a
// language's name, the eight-bytes-at-a-time look for bytes that need
// escaping, and the table the readers fill as units come in.

#include "editor/document/formats/row_index.h"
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

    RowIndex rowIndex; // the row of each native string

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
        uint32_t& row = rowIndex.slot(source, [this](size_t j) -> std::string_view { return natives[j]; });
        if (row == RowIndex::kNone) {
            row = static_cast<uint32_t>(natives.size());
            natives.push_back(source);
        }
        return row;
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
