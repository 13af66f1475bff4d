/*
 * A dialog around one wrapping text box, with an optional source line above it and an optional
 * widget below it. resizeEvent places all of these by hand, without a Qt layout. showSource and
 * placeBelowText change the room it has to share out, so they call it themselves with a null
 * event. Memo1Change ties the OK button to the text, and both buttons close the dialog through
 * done().
 */
#include "editor/ui/dialogs/text_form.h"

#include "editor/ui/widgets/flat_button.h"
#include "editor/ui/widgets/long_text_edit.h"

#include <QKeyEvent>
#include <QLabel>

namespace brixo {

TTextForm::TTextForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TextForm"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    setWindowTitle(QStringLiteral("String translation"));
    resize(ClientWidth, ClientHeight);

    Memo1 = new LongTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    SpeedButton1 = new FlatButton(Panel1, QStringLiteral("SpeedButton1"), QStringLiteral("&OK"));
    // The memo starts empty; Memo1Change enables the button once there is text.
    SpeedButton1->setEnabled(false);
    SpeedButton2 = new FlatButton(Panel1, QStringLiteral("SpeedButton2"), QStringLiteral("&Cancel"));

    connect(Memo1, &QPlainTextEdit::textChanged, this, &TTextForm::Memo1Change);
    connect(SpeedButton1, &QToolButton::clicked, this, &TTextForm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TTextForm::SpeedButton2Click);
    Memo1->setFocus();
}

void TTextForm::showSource(const QString& text)
{
    // Made on the first call and reused by later ones.
    if (!SourceLabel) {
        SourceLabel = new QLabel(this);
        SourceLabel->setObjectName(QStringLiteral("SourceLabel"));
        SourceLabel->setTextFormat(Qt::PlainText);
        SourceLabel->setContentsMargins(6, 4, 6, 4);
    }
    SourceLabel->setToolTip(text);
    // The label shows one shortened line, the tooltip the whole text. The 12 is the label's left
    // and right margin of 6 each, which leaves 324 pixels for the text.
    SourceLabel->setText(SourceLabel->fontMetrics().elidedText(text, Qt::ElideRight, ClientWidth - 12));
    // Must come before the layout, which gives a hidden label no room.
    SourceLabel->show();
    resizeEvent(nullptr);
}

void TTextForm::placeBelowText(QWidget* widget)
{
    BelowText = widget;
    widget->setParent(this);
    resize(width(), height() + widget->height());
    resizeEvent(nullptr);
}

void TTextForm::Memo1Change()
{
    SpeedButton1->setEnabled(!Memo1->isEmpty());
}

void TTextForm::SpeedButton1Click()
{
    done(QDialog::Accepted);
}

void TTextForm::SpeedButton2Click()
{
    done(QDialog::Rejected);
}

void TTextForm::keyPressEvent(QKeyEvent* event)
{
    // Escape is Cancel, as in every dialog; what was typed is not kept.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Going through the button keeps Escape and Cancel on one path.
        SpeedButton2->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TTextForm::resizeEvent(QResizeEvent* event)
{
    // A null event only asks for a new layout; the base class must not be given it.
    if (event)
        QDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    constexpr int strip = 32;
    // Tests isHidden() and not isVisible(), since children of a dialog not yet on screen are never
    // visible but already need their place.
    const int top = SourceLabel && !SourceLabel->isHidden() ? SourceLabel->sizeHint().height() : 0;
    if (top > 0)
        SourceLabel->setGeometry(0, 0, w, top);
    const int below = BelowText && !BelowText->isHidden() ? BelowText->height() : 0;
    // The memo gets what the strips leave: 242 - 32 = 210 at the starting size. With a widget 60
    // high shown below and the dialog grown to 302, it is still 210.
    Memo1->setGeometry(0, top, w, h - strip - top - below);
    if (below > 0)
        BelowText->setGeometry(0, h - strip - below, w, below);
    Panel1->setGeometry(0, h - strip, w, strip);
    // Both buttons keep their distance from the right edge.
    SpeedButton1->setGeometry(w - (ClientWidth - 149), 5, 89, 25);
    // At the starting width of 336 the buttons stand at x 149 and 245; at 436 both are 100 further
    // right, and Cancel still ends 2 pixels before the edge.
    SpeedButton2->setGeometry(w - (ClientWidth - 245), 5, 89, 25);
}

} // namespace brixo
