#pragma once

// What the XLIFF writer and its two readers share: the note that keeps a
// language's name, the eight-bytes-at-a-time look for bytes that need
// escaping, and the table the readers fill as units come in.

#include "editor/document/formats/context_merge.h"
#include "editor/document/formats/import_counts.h"
#include "editor/document/formats/row_index.h"
#include "kevra/core/io_error.h"
#include "kevra/core/wordlist_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <algorithm>
#include <functional>
#include <tuple>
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
// `natives`; the translations are kept per language, one vector each, until
// the rows are put together.
//
// A source given again in one <file> is a clash, settled when the rows are
// put together as PO's reader settles msgctxt: where any unit of the file
// names a context (a resname of its own or of a group around it), units are
// told apart by that context alone, so the first translation stands (an empty
// one gives way to the next) and a different later one is left out, counted;
// without any context the last one decides, counted as a string given twice.
struct Units {
    std::vector<std::string> languages; // per <file>: the name our note keeps, or empty
    std::vector<std::string> tags;      // per <file>: its target-language, or empty
    std::vector<std::string> natives;
    std::vector<std::vector<std::string>> columns; // per language, per row so far
    size_t next = 0;    // the row the next unit most likely belongs to
    size_t current = 0; // the column of the present <file>

    RowIndex rowIndex; // the row of each native string

    ImportCounts counts;
    std::vector<std::string> notes;

    // A unit whose source was given before in its file, settled at the end.
    struct Again {
        size_t column, row, line;
        std::string target;
    };
    std::vector<std::vector<uint32_t>> lines; // per column, per row: the line of the unit that set it; 0 none
    std::vector<Again> again;
    std::vector<bool> withContext; // per column: whether any unit names a context

    // The table has a cell per string and language, even where no unit gives
    // one: a file of many <file>s, each with a unit of a new string, would
    // ask for a table far larger than itself. The reader sets the most from
    // the file's size; a file or string past it sets `overLimit`, and the
    // reader stops.
    static constexpr size_t kBytesPerCell = 4;
    static constexpr size_t kCellsAnyway = size_t{1} << 20;
    size_t maxCells = static_cast<size_t>(-1);
    bool overLimit = false;

    void limitCellsTo(size_t fileSize) { maxCells = std::max(fileSize / kBytesPerCell, kCellsAnyway); }

    void checkCells(size_t strings, size_t files)
    {
        if (strings > 0 && files > 0 && strings > maxCells / files)
            overLimit = true;
    }

    // What the reader says when `overLimit`.
    std::string overLimitMessage() const
    {
        return "strings and <file>s would make a table of more than " + std::to_string(maxCells)
               + " cells (one for each " + std::to_string(kBytesPerCell) + " bytes of the file, at least "
               + std::to_string(kCellsAnyway) + ")";
    }

    void startFile(std::string language, std::string tag)
    {
        checkCells(natives.size(), languages.size() + 1);
        next = 0;
        current = languages.size();
        languages.push_back(std::move(language));
        tags.push_back(std::move(tag));
        columns.emplace_back().reserve(natives.size());
        lines.emplace_back().reserve(natives.size());
        withContext.push_back(false);
    }

    // A unit of the present file; `line` 1 and up, `context` empty when it names none.
    void add(const std::string& source, std::string&& target, size_t line = 1, std::string_view context = {})
    {
        ++counts.entries;
        counts.emptyNative += source.empty();
        // The files of one list hold the same units in the same order: try
        // the row after the last one first.
        size_t row = next;
        if (row >= natives.size() || natives[row] != source) {
            row = rowOf(source);
        }
        next = row + 1;
        if (!context.empty())
            withContext[current] = true;
        auto& column = columns[current];
        auto& setBy = lines[current];
        if (column.size() <= row) {
            column.resize(row + 1);
            setBy.resize(row + 1);
        }
        if (setBy[row] != 0) {
            again.push_back({current, row, line, std::move(target)});
            return;
        }
        column[row] = std::move(target);
        setBy[row] = static_cast<uint32_t>(line);
    }

    // A unit left out: counted under `kind`, with a note.
    void leave(size_t& kind, std::string note)
    {
        ++counts.entries;
        ++kind;
        notes.push_back(std::move(note));
    }

    // The row of `source`, a new one at the end if it has none yet.
    size_t rowOf(const std::string& source)
    {
        uint32_t& row = rowIndex.slot(source, [this](size_t j) -> std::string_view { return natives[j]; });
        if (row == RowIndex::kNone) {
            checkCells(natives.size() + 1, languages.size());
            row = static_cast<uint32_t>(natives.size());
            natives.push_back(source);
        }
        return row;
    }

    // For a reader that gave byte offsets in `bytes` as the units' lines:
    // the lines they lie on, for the units given again and those they
    // repeat (the only ones a note names), in one pass.
    void offsetsToLines(std::string_view bytes)
    {
        std::vector<size_t> offsets;
        for (const auto& a : again)
            offsets.insert(offsets.end(), {a.line, lines[a.column][a.row]});
        std::sort(offsets.begin(), offsets.end());
        offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
        std::vector<size_t> lineOf(offsets.size());
        size_t line = 1, at = 0;
        for (size_t k = 0; k < offsets.size(); ++k) {
            line += static_cast<size_t>(std::count(bytes.begin() + static_cast<ptrdiff_t>(at),
                                                   bytes.begin() + static_cast<ptrdiff_t>(offsets[k]), '\n'));
            at = offsets[k];
            lineOf[k] = line;
        }
        const auto toLine = [&](size_t offset) {
            return lineOf[static_cast<size_t>(std::lower_bound(offsets.begin(), offsets.end(), offset) - offsets.begin())];
        };
        std::vector<std::pair<size_t, size_t>> repeated; // (column, row), each once
        for (auto& a : again) {
            repeated.emplace_back(a.column, a.row);
            a.line = toLine(a.line);
        }
        std::sort(repeated.begin(), repeated.end());
        repeated.erase(std::unique(repeated.begin(), repeated.end()), repeated.end());
        for (const auto& [column, row] : repeated)
            lines[column][row] = static_cast<uint32_t>(toLine(lines[column][row]));
    }

    // The units given again, settled as said above; notes in file order.
    void settleAgain()
    {
        std::stable_sort(again.begin(), again.end(),
                         [](const Again& x, const Again& y) { return std::tie(x.column, x.row) < std::tie(y.column, y.row); });
        std::vector<std::pair<size_t, std::string>> found; // (line, note)
        for (size_t from = 0, to; from < again.size(); from = to) {
            const size_t c = again[from].column, row = again[from].row;
            for (to = from + 1; to < again.size() && again[to].column == c && again[to].row == row;)
                ++to;
            std::string& cell = columns[c][row];
            if (!withContext[c]) {
                // The last one decides.
                for (size_t k = from; k < to; ++k) {
                    if (!cell.empty() && again[k].target != cell) {
                        ++counts.repeated;
                        found.emplace_back(again[k].line, "line " + std::to_string(again[k].line) + ": " + natives[row]
                                                              + " given again with another translation, which replaces line "
                                                              + std::to_string(lines[c][row]) + "'s");
                    }
                    cell = std::move(again[k].target);
                    lines[c][row] = static_cast<uint32_t>(again[k].line);
                }
                continue;
            }
            // Told apart by context: the first unit (in the cell) and the others, in file order.
            const auto text = [&](size_t k) -> std::string_view { return k == 0 ? cell : again[from + k - 1].target; };
            const auto line = [&](size_t k) -> size_t { return k == 0 ? lines[c][row] : again[from + k - 1].line; };
            const size_t count = to - from + 1;
            size_t chosen = standingTranslation(count, text);
            if (chosen == count)
                chosen = 0;
            const std::string standing(text(chosen));
            for (size_t k = 0; k < count; ++k)
                if (k != chosen && !text(k).empty() && text(k) != standing) {
                    ++counts.contextClashes;
                    found.emplace_back(line(k), "line " + std::to_string(line(k)) + ": another translation of "
                                                    + natives[row] + " left out; line " + std::to_string(line(chosen))
                                                    + "'s kept");
                }
            lines[c][row] = static_cast<uint32_t>(line(chosen));
            cell = standing;
        }
        std::stable_sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        for (auto& [line, note] : found)
            notes.push_back(std::move(note));
        again.clear();
    }

    // Throws kevra::IoError on a language name of control characters alone.
    ImportRead read() &&
    {
        settleAgain();
        for (size_t k = 0; k < languages.size(); ++k)
            for (std::string* given : {&languages[k], &tags[k]}) {
                if (given->empty())
                    continue; // a <file> may name no language
                *given = cleanLanguageName(*given, counts);
                if (given->empty())
                    throw kevra::IoError("a <file> whose language name is control characters alone");
            }
        ImportRead out;
        out.counts = counts;
        out.notes = std::move(notes);
        for (size_t k = 0; k < languages.size(); ++k)
            out.languages.push_back({languages[k], tags[k]});
        out.table.languages = std::move(languages);
        for (size_t k = 0; k < tags.size(); ++k)
            if (out.table.languages[k].empty())
                out.table.languages[k] = std::move(tags[k]);
        out.table.rows.reserve(natives.size());
        for (size_t j = 0; j < natives.size(); ++j) {
            auto& cells = out.table.rows.emplace_back();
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
std::optional<ImportRead> readOwnLayout(std::string_view bytes);

} // namespace brixo::formats::xliff_parts
