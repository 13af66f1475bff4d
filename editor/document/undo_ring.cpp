/*
 * Moves a document back and forth through a ring of snapshots. StoreUndo puts the state before a
 * change in the slot at UndoPos and steps on; Undo and Redo shift UndoPos by one and load the
 * snapshot found there.
 */
#include "editor/document/undo_ring.h"

namespace brixo {

void UndoRing::StoreUndo(const WordList& document, kevra::TextEncoding encoding)
{
    UndoStates[static_cast<size_t>(UndoPos)] = document.snapshot();
    encodings_[static_cast<size_t>(UndoPos)] = encoding;
    UndoPos = next(UndoPos);
    UndoTop = UndoPos;
    // UndoBottom equal to UndoPos means nothing to undo, so a full ring must give up its oldest
    // slot: the tenth store brings UndoPos back to 0, and UndoBottom moves to 1.
    if (UndoBottom == UndoPos)
        UndoBottom = next(UndoBottom);
}

bool UndoRing::Undo(WordList& document, kevra::TextEncoding* encoding)
{
    if (UndoPos == UndoBottom)
        return false;
    // From the newest state, keep the present document so Redo can return to it.
    if (UndoPos == UndoTop) {
        UndoStates[static_cast<size_t>(UndoPos)] = document.snapshot();
        if (encoding)
            encodings_[static_cast<size_t>(UndoPos)] = *encoding;
    }
    UndoPos = previous(UndoPos);
    restore(document, encoding);
    return true;
}

bool UndoRing::Redo(WordList& document, kevra::TextEncoding* encoding)
{
    if (UndoPos == UndoTop)
        return false;
    UndoPos = next(UndoPos);
    restore(document, encoding);
    return true;
}

void UndoRing::restore(WordList& document, kevra::TextEncoding* encoding) const
{
    document.restoreSnapshot(UndoStates[static_cast<size_t>(UndoPos)]);
    if (encoding)
        *encoding = encodings_[static_cast<size_t>(UndoPos)];
}

void UndoRing::reset()
{
    UndoBottom = UndoPos = UndoTop = 0;
}

} // namespace brixo
