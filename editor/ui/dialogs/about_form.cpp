/*
 * Builds and paints a fixed-size about box: a title band, text lines, an icon, a link and an Ok
 * button, placed by pixel coordinates over a gradient. The constructor fills in the texts from the
 * about constants; after that, events drive everything. The button closes the dialog, while the
 * link is a plain label whose clicks reach Label2Click through eventFilter.
 */
#include "editor/ui/dialogs/about_form.h"

#include "editor/ui/dialogs/about_info.h"
#include "editor/ui/widgets/flat_button.h"
#include "editor/ui/widgets/image_list.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace brixo {

TLMDPanelFill::TLMDPanelFill(QWidget* parent, const QString& name) : QWidget(parent)
{
    setObjectName(name);
}

void TLMDPanelFill::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The Active group is named outright, so the band keeps its colour when the window loses
    // focus.
    p.fillRect(rect(), palette().color(QPalette::Active, QPalette::Highlight));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(21);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    // Caption is read at each paint, but assigning it does not schedule one: a change on a visible
    // band needs update().
    p.drawText(rect(), Qt::AlignCenter, Caption);
}

namespace {

QLabel* textLine(QWidget* parent, const char* name, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->move(x, y);
    // Fits the label to its text as it is now; a caller that wants wrapping has to set the
    // geometry afterwards, as is done for Label1.
    label->adjustSize();
    return label;
}

} // namespace

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("About Brixo Editor"));
    setFixedSize(ClientWidth, ClientHeight);
    // Must be set before Label2 is made, which shows this text; Label2Click opens the same member.
    WebAddress = QString::fromLatin1(about::WebAddress);

    LMDPanelFill1 = new TLMDPanelFill(this, QStringLiteral("LMDPanelFill1"));
    LMDPanelFill1->Caption = QString::fromLatin1(about::Title);
    LMDPanelFill1->setGeometry(0, 0, ClientWidth, 33);

    Label1 = textLine(this, "Label1", QString::fromLatin1(about::ComponentLine), 8, 56);
    Label1->setWordWrap(true);
    Label1->setGeometry(8, 56, 385, 34);
    Label4 = textLine(this, "Label4", QString::fromLatin1(about::Acknowledgement), 8, 96);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAttribute(Qt::WA_TranslucentBackground);
    Image1->setGeometry(8, 184, 32, 32);
    Image1->setPixmap(glyph(QStringLiteral("books")).pixmap(32, 32));

    Label3 = textLine(this, "Label3", QString::fromLatin1(about::MakerNotice), 48, 188);
    Label2 = textLine(this, "Label2", WebAddress, 48, 200);
    QPalette linkPalette = Label2->palette();
    linkPalette.setColor(QPalette::WindowText, Qt::blue);
    Label2->setPalette(linkPalette);
    QFont linkFont = Label2->font();
    linkFont.setUnderline(true);
    Label2->setFont(linkFont);
    Label2->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so the dialog watches the label's mouse events itself.
    Label2->installEventFilter(this);

    SpeedButton1 = new FlatButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("Ok"));
    SpeedButton1->setGeometry(288, 192, 105, 25);
    connect(SpeedButton1, &QToolButton::clicked, this, &TAboutForm::SpeedButton1Click);
}

void TAboutForm::SpeedButton1Click()
{
    done(QDialog::Accepted);
}

void TAboutForm::Label2Click()
{
    // Whether a browser opened is not ours to report.
    QDesktopServices::openUrl(QUrl(WebAddress));
}

void TAboutForm::paintEvent(QPaintEvent*)
{
    // A vertical gradient in as many bands as the original fill had steps.
    QPainter p(this);
    const QColor top = palette().color(QPalette::Light);
    const QColor bottom = palette().color(QPalette::Button);
    QLinearGradient gradient(0, 0, 0, height());
    for (int i = 0; i < GradientSteps; ++i) {
        // t reaches exactly 1 in the last band, which so gets the full bottom colour: with 236
        // steps, i = 235 gives 235/235.
        const qreal t = GradientSteps > 1 ? qreal(i) / (GradientSteps - 1) : 0;
        const QColor c = QColor::fromRgbF(top.redF() + (bottom.redF() - top.redF()) * t,
                                          top.greenF() + (bottom.greenF() - top.greenF()) * t,
                                          top.blueF() + (bottom.blueF() - top.blueF()) * t);
        // Two stops of one colour make a flat band. The 1e-6 keeps its end off the next band's
        // start, where that band's stop would replace it and the colours would blend.
        gradient.setColorAt(qreal(i) / GradientSteps, c);
        gradient.setColorAt(qreal(i + 1) / GradientSteps - 1e-6, c);
    }
    p.fillRect(rect(), gradient);
}

bool TAboutForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label2 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Label2Click();
        // Ends the event here, so the label itself does not see the release.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace brixo
