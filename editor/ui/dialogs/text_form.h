#pragma once

// The text dialog: several lines for a native string or a translation.

#include "editor/ui/widgets/long_text_edit.h"

#include <QDialog>

class QLabel;

namespace brixo {

class FlatButton;

class TTextForm : public QDialog {
    Q_OBJECT
public:
    explicit TTextForm(QWidget* parent = nullptr);

    LongTextEdit* Memo1;
    QWidget* Panel1;
    FlatButton* SpeedButton1; // &OK
    FlatButton* SpeedButton2; // &Cancel

    static constexpr int ClientWidth = 336;
    static constexpr int ClientHeight = 242;

    // Shows, above the text, the string being translated.
    void showSource(const QString& text);
    QLabel* SourceLabel = nullptr;
    // A widget of its own height between the text and the buttons (the
    // suggestions); the dialog grows by that height.
    void placeBelowText(QWidget* widget);
    QWidget* BelowText = nullptr;

    void Memo1Change();
    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace brixo
