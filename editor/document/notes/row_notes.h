#pragma once

// What a translator keeps beside the texts: a cell's review mark and note; a
// row's note, context, previous native string and obsolete mark; a
// language's own data. The word list's file has no room for any of it; it is
// saved in the notes file beside the list (notes_file.h).
//
// A row carries its notes (Row::notes), so they go wherever the row goes:
// edits, sorting, undo and redo need no bookkeeping of their own. Cells are
// named by the row's slot, as the row names them.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brixo {

// Why a cell needs a translator's look.
enum class ReviewReason : uint8_t {
    Pretranslated, // filled from a like row's translation
    ImportedFuzzy, // came from a file that marked it unsure
    SourceChanged, // carried over from an earlier native string
    Merged,        // taken over by a merge
    Marked,        // marked by the translator
};

struct ReviewMark {
    ReviewReason reason = ReviewReason::Pretranslated;
    std::string from; // the native string the text came from, when known
    int percent = 0;  // how alike that string was (1-100), 0 when not known

    bool operator==(const ReviewMark&) const = default;
};

struct CellNotes {
    std::optional<ReviewMark> review; // none: confirmed, or never marked
    std::string note;                 // the translator's

    bool empty() const { return !review && note.empty(); }
    bool operator==(const CellNotes&) const = default;
};

struct RowNotes {
    std::string note;                 // for translators: what the text means, where it shows
    std::vector<std::string> context; // where the text was found: "file:line", or a harvest file's name
    std::string previousNative;       // the native string before an update carried the translations over
    bool obsolete = false;            // no source holds the text any more
    std::vector<std::pair<uint32_t, CellNotes>> cells; // by slot, ascending, none empty

    bool empty() const { return note.empty() && context.empty() && previousNative.empty() && !obsolete && cells.empty(); }
    bool operator==(const RowNotes&) const = default;

    const CellNotes* cell(size_t slot) const;
    // Sets the notes of `slot`; empty ones remove its entry.
    void setCell(size_t slot, CellNotes notes);
    const ReviewMark* review(size_t slot) const;
};

using RowNotesPtr = std::shared_ptr<const RowNotes>;

// A language's own data, kept by its name.
struct LanguageNotes {
    std::string tag; // BCP 47 (reserved: nothing sets it yet)

    bool empty() const { return tag.empty(); }
    bool operator==(const LanguageNotes&) const = default;
};

// The notes of the list as a whole.
struct ListNotes {
    std::map<std::string, LanguageNotes> languages; // by language name
    // Entries of the notes file read with the list that matched no row:
    // kept out of the rows, and dropped (and counted) at the next save.
    size_t unmatched = 0;

    bool operator==(const ListNotes&) const = default;
};

// The names the notes file gives the reasons, and back.
const char* reviewReasonName(ReviewReason reason);
std::optional<ReviewReason> reviewReasonFromName(std::string_view name);

} // namespace brixo
