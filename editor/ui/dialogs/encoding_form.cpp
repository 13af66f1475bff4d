/*
 * Asks whether to convert a Windows-1252 word list to UTF-8 when characters do not fit it. The
 * constructor builds the fixed texts and the buttons, showCharacters fills in the variable line,
 * and the answer is the dialog's result: accepted to convert, rejected to drop the change. The
 * dialog itself converts nothing.
 */
#include "editor/ui/dialogs/encoding_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace brixo {

TEncodingForm::TEncodingForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EncodingForm"));
    setWindowTitle(QStringLiteral("Text encoding"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("IconLabel"));
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(side, side));
    icon->setAlignment(Qt::AlignTop);

    Label1 = new QLabel(QStringLiteral("Windows-1252, the text encoding of this word list, cannot hold these characters:"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    CharactersLabel = new QLabel(this);
    CharactersLabel->setObjectName(QStringLiteral("CharactersLabel"));
    CharactersLabel->setTextFormat(Qt::PlainText);
    CharactersLabel->setWordWrap(true);
    CharactersLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont big = CharactersLabel->font();
    big.setPointSizeF(big.pointSizeF() * 1.25);
    CharactersLabel->setFont(big);
    Label2 = new QLabel(QStringLiteral("Convert the word list to UTF-8 to keep them, or cancel the change."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);

    ConvertButton = new QPushButton(QStringLiteral("&Convert the word list to UTF-8"), this);
    ConvertButton->setObjectName(QStringLiteral("ConvertButton"));
    // Enter converts, helped by the focus set at the end; Escape rejects, as QDialog does by
    // default.
    ConvertButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(ConvertButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* texts = new QVBoxLayout;
    texts->addWidget(Label1);
    texts->addWidget(CharactersLabel);
    texts->addWidget(Label2);
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ConvertButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // The dialog follows its size hint and cannot be resized by hand, so it grows when
    // showCharacters needs more lines. The fixed width of Label1 gives the wrapped labels a width
    // to break at.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Label1->setFixedWidth(360);
    ConvertButton->setFocus();
}

void TEncodingForm::showCharacters(const std::vector<char32_t>& characters)
{
    QStringList shown;
    // 30 characters give 24 entries and an ellipsis; exactly 24 give no ellipsis.
    for (size_t i = 0; i < characters.size() && i < MaxShownCharacters; ++i) {
        const char32_t c = characters[i];
        // fromUcs4 makes a surrogate pair where one is needed. The code point is hexadecimal with
        // at least four digits: 0x141 gives U+0141, 0x1F600 gives U+1F600. toUpper applies to the
        // digits only, so the character shown keeps its case.
        shown << QString::fromUcs4(&c, 1) + QStringLiteral(" U+")
                     + QStringLiteral("%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
    }
    if (characters.size() > MaxShownCharacters)
        shown << QString(QChar(0x2026));
    CharactersLabel->setText(shown.join(QStringLiteral(",  ")));
}

} // namespace brixo
