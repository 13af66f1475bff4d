/*
 * Builds the find bar's widgets, lays them out in the room given and gathers their state into a
 * FilterCriteria. An edit or a tick raises criteriaChanged, and criteria() reads the widgets
 * afresh; showCount and showHint share one label for the answer. The private layout measures by
 * size hints and may give a caption less than it needs; the eliding classes then shorten it as
 * they paint and remember that they did, which lets their tooltip appear. The layout reads the
 * bar's pointers, so the widgets must exist before it.
 */
#include "editor/ui/widgets/find_bar.h"

#include <QCheckBox>
#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <vector>

namespace brixo {

namespace {

const QString Ellipsis = QStringLiteral("\u2026");

// Shows its whole text as a tooltip while it is cut short.
bool showWholeText(QWidget* widget, QEvent* event, bool cut, const QString& text)
{
    if (event->type() != QEvent::ToolTip || !cut || !widget->toolTip().isEmpty())
        return false;
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, widget);
    return true;
}

// A check box whose caption is cut short with "…" when its room is short.
class ElidingCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

    // The box and "…": the least it shows.
    int shortestWidth() const
    {
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text = Ellipsis;
        return style()->sizeFromContents(QStyle::CT_CheckBox, &option,
                                         QSize(fontMetrics().horizontalAdvance(Ellipsis), fontMetrics().height()),
                                         this).width();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const int room = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).width();
        option.text = fontMetrics().elidedText(text(), Qt::ElideRight, room, Qt::TextShowMnemonic);
        // Set here because painting is where the caption meets its room; event() reads it later.
        cut_ = option.text != text();
        painter.drawControl(QStyle::CE_CheckBox, option);
    }
    bool event(QEvent* event) override
    {
        return showWholeText(this, event, cut_, QString(text()).remove(QLatin1Char('&'))) || QCheckBox::event(event);
    }

private:
    bool cut_ = false;
};

// A label of one line, cut short with "…" when its room is short.
class ElidingLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Only the drawing is shortened: text() and sizeHint() still describe the whole text, so the
    // layout knows the width it wants.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect room = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
        cut_ = shown != text();
        painter.drawText(room, Qt::AlignVCenter | Qt::AlignLeft, shown);
    }
    bool event(QEvent* event) override
    {
        return showWholeText(this, event, cut_, text()) || QLabel::event(event);
    }

private:
    bool cut_ = false;
};

// Lays the bar out in one row when everything fits whole, else in two: the
// search box, the count and the close button, and below them the options.
// Where even that is too narrow, the width goes out by importance: the close
// button, the count, the search box (at least), the options, the longest cut
// first. It asks the window for no width of its own.
class FindBarLayout : public QLayout {
public:
    static constexpr int SearchBoxLeast = 80;
    static constexpr int RowGap = 2;

    FindBarLayout(FindBar* bar, std::vector<ElidingCheckBox*> options) : QLayout(bar), bar_(bar), options_(std::move(options))
    {
        setContentsMargins(6, 3, 6, 3);
        setSpacing(10);
        // Registers the widgets as items for Qt's own bookkeeping; the geometry below works from
        // bar_ and options_, so the order of items_ places nothing.
        for (QWidget* w : parts())
            addWidget(w);
    }
    // The layout owns the items but not the widgets in them, which are the bar's children.
    ~FindBarLayout() override { qDeleteAll(items_); }

    void addItem(QLayoutItem* item) override { items_.push_back(item); }
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override
    {
        return index >= 0 && index < count() ? items_[static_cast<size_t>(index)] : nullptr;
    }
    QLayoutItem* takeAt(int index) override
    {
        if (index < 0 || index >= count())
            return nullptr;
        QLayoutItem* item = items_[static_cast<size_t>(index)];
        items_.erase(items_.begin() + index);
        return item;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

    QSize sizeHint() const override
    {
        int width = searchBoxWidth() + spacing() * (static_cast<int>(parts().size()) - 1);
        int height = 0;
        for (QWidget* w : parts()) {
            // The search box is already counted through searchBoxWidth(), as its own hint does not
            // follow the placeholder's length. Its height still counts.
            if (w != bar_->FindEdit)
                width += w->sizeHint().width();
            height = std::max(height, w->sizeHint().height());
        }
        const QMargins m = contentsMargins();
        return {width + m.left() + m.right(), height + m.top() + m.bottom()};
    }
    QSize minimumSize() const override
    {
        // One row high and one button wide, so the bar can shrink far below its hint; a second row
        // is asked for through heightForWidth().
        const QMargins m = contentsMargins();
        return {m.left() + m.right() + bar_->CloseButton->sizeHint().width(), m.top() + m.bottom() + rowHeight()};
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const QMargins m = contentsMargins();
        const int row = rowHeight();
        // With a row of 24 pixels this gives 3 + 3 + 24 = 30, or 3 + 3 + 48 + 2 = 56 for two rows.
        // setGeometry() must choose by the same test, or the height would not match the rows
        // placed.
        return m.top() + m.bottom() + (fitsOneRow(width - m.left() - m.right()) ? row : 2 * row + RowGap);
    }

    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        const QRect area = rect.marginsRemoved(contentsMargins());
        const int gap = spacing();
        const int row = rowHeight();
        const int close = bar_->CloseButton->sizeHint().width();
        const int countWanted = bar_->CountLabel->sizeHint().width();
        std::vector<int> optionWidths;
        int optionsWidth = 0;
        for (ElidingCheckBox* box : options_) {
            optionWidths.push_back(box->sizeHint().width());
            optionsWidth += optionWidths.back();
        }
        int x = area.left();
        int y = area.top();
        // Centres the widget in its row: 20 pixels high in a row of 24 starts 2 down. x and y are
        // captured by reference, so each call moves on to the next place, and resetting them
        // starts the second row.
        auto place = [&](QWidget* w, int width) {
            const int height = std::min(row, w->sizeHint().height());
            w->setGeometry(x, y + (row - height) / 2, std::max(width, 0), height);
            x += std::max(width, 0) + gap;
        };
        if (fitsOneRow(area.width())) {
            // fitsOneRow() has passed, so at least searchBoxWidth() is left. A new option changes
            // both the 6 gaps here and the 3 of the option row below.
            place(bar_->FindEdit, area.width() - close - countWanted - optionsWidth - 6 * gap);
            for (size_t i = 0; i < options_.size(); ++i)
                place(options_[i], optionWidths[i]);
            place(bar_->CountLabel, countWanted);
            place(bar_->CloseButton, close);
            return;
        }
        const int free = area.width() - close - 2 * gap;
        // With 130 free and a count wanting 90, the count gets 50 and the search box keeps 80.
        // With 60 free the count gets 0 and the box all 60.
        const int count = std::clamp(free - SearchBoxLeast, 0, countWanted);
        place(bar_->FindEdit, free - count);
        place(bar_->CountLabel, count);
        place(bar_->CloseButton, close);
        x = area.left();
        y += row + RowGap;
        shareOut(optionWidths, std::max(area.width() - 3 * gap, 0));
        for (size_t i = 0; i < options_.size(); ++i)
            place(options_[i], optionWidths[i]);
    }

private:
    // The widgets in one-row order, for the totals and the row height.
    std::vector<QWidget*> parts() const
    {
        std::vector<QWidget*> all{bar_->FindEdit};
        all.insert(all.end(), options_.begin(), options_.end());
        all.push_back(bar_->CountLabel);
        all.push_back(bar_->CloseButton);
        return all;
    }

    int rowHeight() const
    {
        int height = 0;
        for (QWidget* w : parts())
            height = std::max(height, w->sizeHint().height());
        return height;
    }
    bool fitsOneRow(int width) const
    {
        const QMargins m = contentsMargins();
        // Takes the margins off again, as `width` is the room inside them. The count's hint is
        // part of the sum, so a longer count can send the options to a second row.
        return sizeHint().width() - m.left() - m.right() <= width;
    }

    // Wide enough for the hint, the clear button and the frame.
    int searchBoxWidth() const
    {
        const QLineEdit* edit = bar_->FindEdit;
        const int hint = edit->fontMetrics().horizontalAdvance(edit->placeholderText());
        return std::max(SearchBoxLeast, hint + edit->sizeHint().height() + 16);
    }

    // Cuts the widest widths down to one cap until they fit `room`, so the
    // short captions stay whole; none below its box and "…".
    void shareOut(std::vector<int>& widths, int room) const
    {
        int total = 0;
        for (int w : widths)
            total += w;
        if (total <= room)
            return;
        std::vector<int> sorted = widths;
        std::sort(sorted.begin(), sorted.end());
        int cap = 0;
        int below = 0; // the sum of the widths under the cap
        // Goes from the narrowest up: a width under an equal share stays whole, and the others
        // divide what is left. Widths 60, 100, 120 and 200 in a room of 380 give caps of 95, 106
        // and then 110, which is under 120, so the result is 60, 100, 110 and 110. As the total
        // exceeds the room, the loop always ends at the break.
        for (size_t i = 0; i < sorted.size(); ++i) {
            const int rest = static_cast<int>(sorted.size() - i);
            cap = (room - below) / rest;
            if (cap <= sorted[i])
                break;
            below += sorted[i];
        }
        // The floor of shortestWidth() can push the sum past the room; the row then runs on beyond
        // the right edge.
        for (size_t i = 0; i < widths.size(); ++i)
            widths[i] = std::max(std::min(widths[i], cap), options_[i]->shortestWidth());
    }

    FindBar* bar_;
    std::vector<ElidingCheckBox*> options_;
    std::vector<QLayoutItem*> items_;
};

} // namespace

FindBar::FindBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FindBar1"));
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindEdit->setPlaceholderText(QStringLiteral("Find in native strings and translations"));
    FindEdit->setClearButtonEnabled(true);
    std::vector<ElidingCheckBox*> options;
    // Options join the vector in the order of these calls, which is their order from left to right
    // in the bar.
    auto box = [&](const char* name, const char* caption) {
        auto* check = new ElidingCheckBox(QString::fromLatin1(caption), this);
        check->setObjectName(QString::fromLatin1(name));
        connect(check, &QCheckBox::toggled, this, &FindBar::criteriaChanged);
        options.push_back(check);
        return check;
    };
    MatchCaseBox = box("MatchCaseBox", "Match case");
    NativeOnlyBox = box("NativeOnlyBox", "Native strings only");
    UntranslatedBox = box("UntranslatedBox", "Untranslated in ticked languages");
    ProblemsBox = box("ProblemsBox", "With problems");
    CountLabel = new ElidingLabel(this);
    CountLabel->setObjectName(QStringLiteral("CountLabel"));
    CloseButton = new QToolButton(this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    CloseButton->setToolTip(QStringLiteral("Close the find bar"));
    CloseButton->setAutoRaise(true);
    new FindBarLayout(this, std::move(options));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    // textChanged also comes from the clear button and from setText(), so the criteria follow the
    // field however it is changed.
    connect(FindEdit, &QLineEdit::textChanged, this, &FindBar::criteriaChanged);
    connect(CloseButton, &QToolButton::clicked, this, &FindBar::closeRequested);
}

FilterCriteria FindBar::criteria() const
{
    FilterCriteria c;
    c.text = FindEdit->text();
    c.matchCase = MatchCaseBox->isChecked();
    c.nativeOnly = NativeOnlyBox->isChecked();
    c.untranslated = UntranslatedBox->isChecked();
    c.withProblems = ProblemsBox->isChecked();
    return c;
}

void FindBar::showCount(int shown, int total, const QString& format)
{
    // The two-argument arg() fills both places in one pass: "%1 of %2" with 3 and 1200 gives "3 of
    // 1,200" where commas group digits.
    const QLocale locale;
    showHint(format.arg(locale.toString(shown), locale.toString(total)));
}

void FindBar::showHint(const QString& text)
{
    CountLabel->setText(text);
}

} // namespace brixo
