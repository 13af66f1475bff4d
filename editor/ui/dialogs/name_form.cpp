#include "editor/ui/dialogs/name_form.h"

#include "editor/ui/widgets/flat_button.h"
#include "editor/ui/widgets/long_text_edit.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <limits>

namespace brixo {

TLNameForm::TLNameForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LNameForm"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setMinimumWidth(MinClientWidth);
    setFixedHeight(ClientHeight);
    resize(MinClientWidth, ClientHeight);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // A name or native string of any length is edited whole (an edit box
    // cuts its text at 32767 characters by default).
    Edit1->setMaxLength(std::numeric_limits<int>::max());
    Edit1->setGeometry(8, 8, 214, 21);
    LongEdit1 = new LongTextEdit(this);
    LongEdit1->setObjectName(QStringLiteral("LongEdit1"));
    LongEdit1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    LongEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LongEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LongEdit1->setGeometry(Edit1->geometry());
    LongEdit1->hide();
    SpeedButton1 = new FlatButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("OK"));
    SpeedButton1->setGeometry(37, 37, 89, 25);
    SpeedButton1->setEnabled(false);
    SpeedButton2 = new FlatButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("Cancel"));
    SpeedButton2->setGeometry(133, 37, 89, 25);

    connect(Edit1, &QLineEdit::textChanged, this, &TLNameForm::Edit1Change);
    connect(LongEdit1, &QPlainTextEdit::textChanged, this, &TLNameForm::Edit1Change);
    connect(SpeedButton1, &QToolButton::clicked, this, &TLNameForm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TLNameForm::SpeedButton2Click);
    Edit1->installEventFilter(this);
    LongEdit1->installEventFilter(this);
    Edit1->setFocus();
}

void TLNameForm::setText(const QString& text)
{
    // A one-line box lays out its whole text at once; a long text goes to
    // the box that lays out only what it shows, when it comes back exactly.
    const bool isLong = text.size() > LongTextEdit::DisplayChars && LongTextEdit::holdsExactly(text);
    if (isLong) {
        Edit1->clear();
        LongEdit1->setText(text);
    } else {
        LongEdit1->clear();
        Edit1->setText(text);
    }
    LongEdit1->setVisible(isLong);
    Edit1->setVisible(!isLong);
    (isLong ? static_cast<QWidget*>(LongEdit1) : Edit1)->setFocus();
    Edit1Change();
}

QString TLNameForm::text() const
{
    return LongEdit1->isVisibleTo(this) ? LongEdit1->text() : Edit1->text();
}

void TLNameForm::Edit1Change()
{
    const bool empty = LongEdit1->isVisibleTo(this) ? LongEdit1->isEmpty() : Edit1->text().isEmpty();
    SpeedButton1->setEnabled(!empty);
}

void TLNameForm::SpeedButton1Click()
{
    done(QDialog::Accepted);
}

void TLNameForm::SpeedButton2Click()
{
    done(QDialog::Rejected);
}

bool TLNameForm::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Edit1 || watched == LongEdit1) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && SpeedButton1->isEnabled()) {
            SpeedButton1->click();
            return true;
        }
        if (key == Qt::Key_Escape) {
            if (SpeedButton2->isEnabled())
                SpeedButton2->click();
            return true; // the dialog itself does not close on Escape
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true; // OK disabled: Enter does nothing
        if (watched == LongEdit1 && (key == Qt::Key_Tab || key == Qt::Key_Backtab))
            return true; // types nothing, as in a one-line box
    }
    return QDialog::eventFilter(watched, event);
}

void TLNameForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Edit1 is anchored left, top and right; the buttons top and right.
    const int w = width();
    Edit1->setGeometry(8, 8, w - 8 - (MinClientWidth - 222), 21);
    LongEdit1->setGeometry(Edit1->geometry());
    SpeedButton1->move(w - (MinClientWidth - 37), 37);
    SpeedButton2->move(w - (MinClientWidth - 133), 37);
}

} // namespace brixo
