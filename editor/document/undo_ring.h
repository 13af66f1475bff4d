#pragma once

// The ten-slot undo ring. Each slot holds a whole-document snapshot; undoing
// replaces the document by an earlier one. Snapshots share unchanged rows with
// the document, so a step costs one pointer per row.
//
// The history runs from UndoBottom forward to UndoTop (wrapping after slot 9),
// with UndoPos, the present document's place, inside it. At most nine steps
// can be undone: ten slots hold nine earlier states and the present one.
//
// Each slot also keeps the encoding the editor read that state's bytes in:
// a step may convert the list from Windows-1252 to UTF-8, and the states on
// either side of it are only shown right in their own encoding.

#include "editor/document/word_list.h"

#include <array>

namespace brixo {

class UndoRing {
public:
    static constexpr int Slots = 10;

    int UndoBottom = 0;
    int UndoPos = 0;
    int UndoTop = 0;

    // Called once a command is confirmed, before it changes the document.
    // Gives up the redo steps and, when the ring is full, the oldest snapshot.
    void StoreUndo(const WordList& document, kevra::TextEncoding encoding = kevra::TextEncoding::Utf8);

    // Replace the document by the previous / next state. They return false and
    // leave everything alone when there is nothing to undo / redo. Neither
    // touches the document's modified flag; that is the caller's business.
    // `encoding`, when given, is the present state's on the way in and the
    // restored state's on the way out.
    bool Undo(WordList& document, kevra::TextEncoding* encoding = nullptr);
    bool Redo(WordList& document, kevra::TextEncoding* encoding = nullptr);

    // After load, save and New: nothing to undo or redo. The slots keep their
    // contents but can no longer be reached.
    void reset();

    bool canUndo() const { return UndoPos != UndoBottom; }
    bool canRedo() const { return UndoPos != UndoTop; }

    // The contents of slot i (for tests and diagnostics).
    TState slot(int i) const { return UndoStates.at(static_cast<size_t>(i)).toState(); }

private:
    static int next(int i) { return (i + 1) % Slots; }
    static int previous(int i) { return (i + Slots - 1) % Slots; }
    void restore(WordList& document, kevra::TextEncoding* encoding) const;

    std::array<DocumentSnapshot, Slots> UndoStates;
    std::array<kevra::TextEncoding, Slots> encodings_{};
};

} // namespace brixo
