#include "editor/document/undo_ring.h"

namespace brixo {

void UndoRing::StoreUndo(const WordList& document)
{
    UndoStates[static_cast<size_t>(UndoPos)] = document.snapshot();
    UndoPos = next(UndoPos);
    UndoTop = UndoPos;
    if (UndoBottom == UndoPos)
        UndoBottom = next(UndoBottom);
}

bool UndoRing::Undo(WordList& document)
{
    if (UndoPos == UndoBottom)
        return false;
    // From the newest state, keep the present document so Redo can return to it.
    if (UndoPos == UndoTop)
        UndoStates[static_cast<size_t>(UndoPos)] = document.snapshot();
    UndoPos = previous(UndoPos);
    document.restoreSnapshot(UndoStates[static_cast<size_t>(UndoPos)]);
    return true;
}

bool UndoRing::Redo(WordList& document)
{
    if (UndoPos == UndoTop)
        return false;
    UndoPos = next(UndoPos);
    document.restoreSnapshot(UndoStates[static_cast<size_t>(UndoPos)]);
    return true;
}

void UndoRing::reset()
{
    UndoBottom = UndoPos = UndoTop = 0;
}

} // namespace brixo
