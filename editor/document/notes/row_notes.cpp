/*
 * Looks up and changes the notes of a row's cells, and maps review reasons to their names in the
 * notes file. The lookups are binary searches, so they rely on setCell keeping the cells ascending
 * by slot.
 */
#include "editor/document/notes/row_notes.h"

#include <algorithm>
#include <array>

namespace brixo {

namespace {

// These names are stored in files: after renaming one, readNotesText would refuse files that hold
// the old name.
constexpr std::array<std::pair<ReviewReason, const char*>, 5> kReasonNames{{
    {ReviewReason::Pretranslated, "pretranslated"},
    {ReviewReason::ImportedFuzzy, "fuzzy"},
    {ReviewReason::SourceChanged, "source-changed"},
    {ReviewReason::Merged, "merged"},
    {ReviewReason::Marked, "marked"},
}};

} // namespace

const CellNotes* RowNotes::cell(size_t slot) const
{
    const auto it = std::lower_bound(cells.begin(), cells.end(), slot,
                                     [](const auto& entry, size_t s) { return entry.first < s; });
    return it != cells.end() && it->first == slot ? &it->second : nullptr;
}

// With slots 1 and 4 present, slot 3 finds the place of 4 and is inserted before it, which keeps
// the order. Empty notes for an absent slot change nothing.
void RowNotes::setCell(size_t slot, CellNotes notes)
{
    const auto it = std::lower_bound(cells.begin(), cells.end(), slot,
                                     [](const auto& entry, size_t s) { return entry.first < s; });
    const bool there = it != cells.end() && it->first == slot;
    if (notes.empty()) {
        if (there)
            cells.erase(it);
    } else if (there) {
        it->second = std::move(notes);
    } else {
        cells.insert(it, {static_cast<uint32_t>(slot), std::move(notes)});
    }
}

// Null both for a cell without notes and for one with only a note.
const ReviewMark* RowNotes::review(size_t slot) const
{
    const CellNotes* c = cell(slot);
    return c && c->review ? &*c->review : nullptr;
}

const char* reviewReasonName(ReviewReason reason)
{
    for (const auto& [r, name] : kReasonNames)
        if (r == reason)
            return name;
    return "pretranslated";
}

std::optional<ReviewReason> reviewReasonFromName(std::string_view name)
{
    for (const auto& [r, n] : kReasonNames)
        if (name == n)
            return r;
    return std::nullopt;
}

} // namespace brixo
