#pragma once

// The find and filter bar above the lists: a text field that narrows the
// strings grid as the user types, its options, and how many rows are shown.
// The bar only gathers what the user asks for; the window applies it.
//
// The bar takes the width the window has and never asks for more: when its
// parts do not fit in one row the options go to a second, and only where
// even that is too narrow are captions cut short with "…" (their tooltips
// then show them whole). So opening it never resizes the window.

#include "editor/ui/filter/row_filter.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace brixo {

class FindBar : public QWidget {
    Q_OBJECT
public:
    explicit FindBar(QWidget* parent = nullptr);

    QLineEdit* FindEdit;
    QCheckBox* MatchCaseBox;
    QCheckBox* NativeOnlyBox;
    QCheckBox* UntranslatedBox;
    QCheckBox* ProblemsBox;
    QLabel* CountLabel;
    QToolButton* CloseButton;

    // What the bar asks for (the ticked languages are the window's).
    FilterCriteria criteria() const;
    // "N of M strings", with `format` holding %1 and %2.
    void showCount(int shown, int total, const QString& format);
    // A word in place of the count, when the count alone would puzzle.
    void showHint(const QString& text);

signals:
    void criteriaChanged();
    void closeRequested();
};

} // namespace brixo
