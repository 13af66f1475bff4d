// Suggestions in the translate dialog, and pre-translation: rows whose native
// strings are like another's lend it their translations (the index and the
// plan are the document's, shared with brixo-lng).

#include "editor/ui/main_form.h"

#include "editor/document/notes/review_marks.h"
#include "editor/document/pretranslation.h"
#include "editor/ui/dialogs/text_form.h"
#include "editor/ui/models/strings_model.h"
#include "editor/ui/widgets/suggestion_list.h"

#include <QAction>
#include <QMenu>

namespace brixo {

namespace {

// The dialog shows rows at least this alike.
constexpr int kSuggestionMinimum = 60;

} // namespace

void TForm1::buildSuggestionItems()
{
    Pretranslate1 = addItem(PopupMenu5, QStringLiteral("Pretranslate1"), QStringLiteral("Pre-translate..."));
    connect(Pretranslate1, &QAction::triggered, this, &TForm1::Pretranslate1Click);
    ConfirmPretranslation1 = addItem(PopupMenu5, QStringLiteral("ConfirmPretranslation1"),
                                     QStringLiteral("Confirm pre-translation"));
    connect(ConfirmPretranslation1, &QAction::triggered, this, &TForm1::ConfirmPretranslation1Click);
    MarkForReview1 = addItem(PopupMenu5, QStringLiteral("MarkForReview1"), QStringLiteral("Mark for review"));
    connect(MarkForReview1, &QAction::triggered, this, &TForm1::MarkForReview1Click);
    Confirm1 = addItem(PopupMenu5, QStringLiteral("Confirm1"), QStringLiteral("Confirm"));
    connect(Confirm1, &QAction::triggered, this, &TForm1::Confirm1Click);
}

void TForm1::offerSuggestions(TTextForm& dialog, int row, const std::vector<int>& ticked)
{
    std::vector<SuggestionEntry> entries;
    for (const Suggestion& s :
         Suggestions.query(Document, Document.native(row), kSuggestionMinimum, 0, row, Encoding)) {
        SuggestionEntry e{s.percent, toSingleLine(decodeShownCell(Document.native(s.row), Encoding)), {}, {}};
        // The text handed over is the one of the last ticked language that
        // has one, as the dialog opens with the last ticked language's.
        for (const int k : ticked) {
            const std::string_view t = Document.translation(s.row, k);
            e.translations << toSingleLine(decodeShownCell(t, Encoding));
            if (!t.empty())
                e.text = toEditText(fromCell(t));
        }
        if (!e.text.isEmpty())
            entries.push_back(std::move(e));
        if (entries.size() == SuggestionList::kMostShown)
            break;
    }
    if (entries.empty())
        return;
    QStringList languages;
    for (const int k : ticked)
        languages << toSingleLine(decodeShownCell(Document.languageName(k), Encoding));
    auto* list = new SuggestionList(&dialog);
    dialog.resize(std::max(dialog.width(), 560), dialog.height());
    list->resize(dialog.width(), list->height());
    list->setEntries(strings_->nativeHeader(), languages, entries);
    dialog.placeBelowText(list);
    list->takeKeysFrom(dialog.Memo1);
    connect(list, &SuggestionList::chosen, &dialog, [&dialog](const QString& text) {
        dialog.Memo1->setText(text);
        dialog.Memo1->moveCursor(QTextCursor::End);
        dialog.Memo1->setFocus();
    });
}

bool TForm1::tickedAndSelected(std::vector<int>& ticked, std::vector<int>& rows)
{
    ticked = tickedLanguages();
    if (ticked.empty()) {
        showError(Translate(QStringLiteral("Select languages first!")));
        return false;
    }
    rows = selectedRows();
    if (rows.empty()) {
        showError(Translate(QStringLiteral("Select strings first!")));
        return false;
    }
    return true;
}

void TForm1::Pretranslate1Click()
{
    std::vector<int> ticked, rows;
    if (!tickedAndSelected(ticked, rows))
        return;
    const Pretranslation plan =
        planPretranslation(Document, Suggestions, rows, ticked, kDefaultPretranslationMinimum, Encoding);
    if (!plan.fills.empty()) {
        // In place, as translate does, so ticks and selection stay; the
        // whole fill is one undo step; the filled cells are marked for review.
        StoreUndo();
        applyPretranslation(Document, plan);
        for (const auto& f : plan.fills)
            strings_->rowChanged(f.row);
        Modified = true;
    }
    QString summary = Translate(QStringLiteral("Pre-translated cells:"));
    for (size_t i = 0; i < ticked.size(); ++i)
        summary += (i ? QStringLiteral(", ") : QStringLiteral(" "))
                   + toSingleLine(decodeShownCell(Document.languageName(ticked[i]), Encoding)) + QLatin1Char(' ')
                   + QString::number(plan.filledPerLanguage[static_cast<size_t>(ticked[i])]);
    ask(MessageKind::Information, summary, MessageButtons::Ok);
}

// Reviewed: the selected rows' cells lose their marks, in every language.
// The marks are saved with the list, so this is an undo step of its own.
void TForm1::ConfirmPretranslation1Click()
{
    std::vector<int> all(static_cast<size_t>(Document.languageCount()));
    for (int k = 0; k < Document.languageCount(); ++k)
        all[static_cast<size_t>(k)] = k;
    changeReviewMarks(selectedRows(), all, false);
}

void TForm1::MarkForReview1Click() { changeTickedReviewMarks(true); }

void TForm1::Confirm1Click() { changeTickedReviewMarks(false); }

void TForm1::changeTickedReviewMarks(bool mark)
{
    std::vector<int> ticked, rows;
    if (tickedAndSelected(ticked, rows))
        changeReviewMarks(rows, ticked, mark);
}

void TForm1::changeReviewMarks(const std::vector<int>& rows, const std::vector<int>& languages, bool mark)
{
    // A step that would change nothing takes none.
    WordList changed = Document;
    const int n = mark ? markForReview(changed, rows, languages, ReviewMark{ReviewReason::Marked, {}, 0})
                       : confirmCells(changed, rows, languages);
    if (n == 0)
        return;
    StoreUndo();
    Document = std::move(changed);
    for (const int j : rows)
        strings_->rowChanged(j);
    Modified = true;
}

} // namespace brixo
