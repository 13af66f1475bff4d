/*
 * Asks for one line of text in a dialog of fixed height and ends with Accepted or Rejected. Each
 * text change updates whether OK is enabled, and that state also decides whether Enter accepts. An
 * event filter on Edit1 takes Enter and Escape before the edit box and the dialog see them, and
 * sends them through the buttons, so keys and mouse share one path.
 */
#include "editor/ui/name_form.h"

#include "editor/ui/flat_button.h"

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
    SpeedButton1 = new FlatButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("OK"));
    SpeedButton1->setGeometry(37, 37, 89, 25);
    // textChanged does not fire for the initial empty text, so OK has to start disabled here.
    SpeedButton1->setEnabled(false);
    SpeedButton2 = new FlatButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("Cancel"));
    SpeedButton2->setGeometry(133, 37, 89, 25);

    connect(Edit1, &QLineEdit::textChanged, this, &TLNameForm::Edit1Change);
    connect(SpeedButton1, &QToolButton::clicked, this, &TLNameForm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TLNameForm::SpeedButton2Click);
    Edit1->installEventFilter(this);
    Edit1->setFocus();
}

void TLNameForm::Edit1Change()
{
    // Only a truly empty text disables OK; a single space counts as text.
    SpeedButton1->setEnabled(!Edit1->text().isEmpty());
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
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && SpeedButton1->isEnabled()) {
            // click() emits clicked, so Enter ends in SpeedButton1Click like a mouse press.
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
    }
    return QDialog::eventFilter(watched, event);
}

void TLNameForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Edit1 is anchored left, top and right; the buttons top and right.
    const int w = width();
    // At the minimum width of 231 this gives 231 - 8 - 9 = 214, the constructor's value; at 300 it
    // gives 283. The buttons then move to 106 and 202, keeping their distance from the right edge.
    Edit1->setGeometry(8, 8, w - 8 - (MinClientWidth - 222), 21);
    SpeedButton1->move(w - (MinClientWidth - 37), 37);
    SpeedButton2->move(w - (MinClientWidth - 133), 37);
}

} // namespace brixo
