// The Tools menu's additions: whether a lone LF ends a line when strings are
// imported or sources scanned, and filling a language with pseudo-translations
// to try layouts before the real translations exist.

#include "editor/ui/main_form.h"

#include "editor/document/document_rules.h"
#include "editor/document/pseudo_translation.h"
#include "editor/document/utf8_conversion.h"
#include "editor/ui/dialogs/name_form.h"
#include "editor/ui/interface_translation.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace brixo {

void TForm1::buildToolsItems()
{
    PopupMenu5->addSeparator();
    LfEndsLines1 = addItem(PopupMenu5, QStringLiteral("LfEndsLines1"), QStringLiteral("Lines end at LF too"));
    LfEndsLines1->setCheckable(true);
    LfEndsLines1->setChecked(Settings.LfEndsLines);
    connect(LfEndsLines1, &QAction::toggled, this, [this](bool on) { Settings.LfEndsLines = on; });
    Pseudotranslation1 = addItem(PopupMenu5, QStringLiteral("Pseudotranslation1"),
                                 QStringLiteral("Pseudo-translation..."));
    connect(Pseudotranslation1, &QAction::triggered, this, &TForm1::Pseudotranslation1Click);
}

LineEnds TForm1::lineEnds() const
{
    return Settings.LfEndsLines ? LineEnds::CarriageReturnOrLineFeed : LineEnds::CarriageReturn;
}

void TForm1::Pseudotranslation1Click()
{
    TLNameForm dialog;
    TranslateFromNative(*Kevra1, &dialog);
    dialog.setWindowTitle(Translate(QStringLiteral("Language name")));
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    const TypedText typed = checkTyped(dialog.Edit1->text());
    if (typed == TypedText::Cancelled)
        return;
    const CellEncoding encoding = typed == TypedText::ConvertFirst ? CellEncoding::Utf8 : Encoding;
    const std::string name = languageNameFromInput(encodeCell(dialog.Edit1->text(), encoding));
    if (name.empty())
        return;
    // Filled on a copy, so the views hear of a new column and changed rows
    // the way they do after an undo; the whole fill (with the conversion the
    // name asked for) is one undo step.
    WordList filled = Document;
    if (typed == TypedText::ConvertFirst)
        convertToUtf8(filled);
    fillPseudoLanguage(filled, name, encoding);
    StoreUndo();
    setEncoding(encoding);
    documentRestored(std::move(filled));
    Modified = true;
    UpdateList();
}

} // namespace brixo
