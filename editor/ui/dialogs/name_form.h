#pragma once

// The name dialog: one line for a language name or a native string.

#include <QDialog>

class QLineEdit;

namespace brixo {

class FlatButton;
class LongTextEdit;

class TLNameForm : public QDialog {
    Q_OBJECT
public:
    explicit TLNameForm(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    // Stands in for Edit1 when the text is too long for a one-line box to
    // lay out at once: the same place and key rules, the lines wrapped.
    LongTextEdit* LongEdit1;
    FlatButton* SpeedButton1; // OK
    FlatButton* SpeedButton2; // Cancel

    // Client area: width free from this minimum up, height fixed.
    static constexpr int MinClientWidth = 231;
    static constexpr int ClientHeight = 70;

    // The text to edit and the edited text, whichever box holds it.
    void setText(const QString& text);
    QString text() const;

    void Edit1Change();
    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace brixo
