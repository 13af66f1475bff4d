// Texts the user types into the word list. A Windows-1252 list cannot hold
// every character: rather than store '?' in place of what it lacks, the
// editor asks to convert the list to UTF-8 first, in the edit's undo step.

#include "editor/ui/main_form.h"

#include "editor/document/utf8_conversion.h"
#include "editor/ui/dialogs/encoding_form.h"
#include "editor/ui/interface_translation.h"

namespace brixo {

TForm1::TypedText TForm1::checkTyped(const QString& text)
{
    const std::vector<char32_t> missing = charactersNotHeld(text, Encoding);
    if (missing.empty())
        return TypedText::Fits;
    TEncodingForm dialog;
    TranslateFromNative(*Kevra1, &dialog);
    dialog.showCharacters(missing);
    return runDialog(dialog) == QDialog::Accepted ? TypedText::ConvertFirst : TypedText::Cancelled;
}

void TForm1::StoreUndoFor(TypedText typed)
{
    StoreUndo();
    if (typed == TypedText::ConvertFirst)
        convertListToUtf8();
}

void TForm1::convertListToUtf8()
{
    // Every text reads the same before and after, so the views keep their
    // rows, ticks and selection; only the bytes behind them change.
    convertToUtf8(Document);
    setEncoding(CellEncoding::Utf8);
}

} // namespace brixo
