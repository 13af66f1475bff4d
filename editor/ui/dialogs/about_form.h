#pragma once

// The about box: made once, hidden when closed.

#include <QDialog>

class QLabel;

namespace brixo {

class FlatButton;

// The title band: a solid band in the active-caption colour with a centred
// white caption.
class TLMDPanelFill : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER Caption)
public:
    TLMDPanelFill(QWidget* parent, const QString& name);
    QString Caption;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);

    TLMDPanelFill* LMDPanelFill1;
    QLabel* Label1;
    QLabel* Label2; // the link
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Image1;
    FlatButton* SpeedButton1;

    QString WebAddress;

    static constexpr int ClientWidth = 401;
    static constexpr int ClientHeight = 226;
    static constexpr int GradientSteps = 236;

    void SpeedButton1Click();
    void Label2Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace brixo
