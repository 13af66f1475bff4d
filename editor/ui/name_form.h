#pragma once

// The name dialog: one line for a language name or a native string.

#include <QDialog>

class QLineEdit;

namespace brixo {

class FlatButton;

class TLNameForm : public QDialog {
    Q_OBJECT
public:
    explicit TLNameForm(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    FlatButton* SpeedButton1; // OK
    FlatButton* SpeedButton2; // Cancel

    // Client area: width free from this minimum up, height fixed.
    static constexpr int MinClientWidth = 231;
    static constexpr int ClientHeight = 70;

    void Edit1Change();
    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace brixo
