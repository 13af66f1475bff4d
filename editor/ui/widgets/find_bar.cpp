#include "editor/ui/widgets/find_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QToolButton>

namespace brixo {

FindBar::FindBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FindBar1"));
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindEdit->setPlaceholderText(QStringLiteral("Find in native strings and translations"));
    FindEdit->setClearButtonEnabled(true);
    FindEdit->setMinimumWidth(140);
    auto box = [this](const char* name, const char* caption) {
        auto* check = new QCheckBox(QString::fromLatin1(caption), this);
        check->setObjectName(QString::fromLatin1(name));
        connect(check, &QCheckBox::toggled, this, &FindBar::criteriaChanged);
        return check;
    };
    MatchCaseBox = box("MatchCaseBox", "Match case");
    NativeOnlyBox = box("NativeOnlyBox", "Native strings only");
    UntranslatedBox = box("UntranslatedBox", "Untranslated in ticked languages");
    ProblemsBox = box("ProblemsBox", "With problems");
    CountLabel = new QLabel(this);
    CountLabel->setObjectName(QStringLiteral("CountLabel"));
    CloseButton = new QToolButton(this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    CloseButton->setToolTip(QStringLiteral("Close the find bar"));
    CloseButton->setAutoRaise(true);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    row->setSpacing(10);
    row->addWidget(FindEdit, 1);
    for (QWidget* w : {static_cast<QWidget*>(MatchCaseBox), static_cast<QWidget*>(NativeOnlyBox),
                       static_cast<QWidget*>(UntranslatedBox), static_cast<QWidget*>(ProblemsBox)})
        row->addWidget(w);
    row->addWidget(CountLabel);
    row->addWidget(CloseButton);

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
    const QLocale locale;
    CountLabel->setText(format.arg(locale.toString(shown), locale.toString(total)));
}

void FindBar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        emit closeRequested();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace brixo
