#pragma once

// Which dictionary checks the spelling of one language: the installed
// dictionaries and "None", the one in use selected.

#include <QDialog>

class QLabel;
class QListWidget;

namespace brixo {

class FlatButton;

class TDictionaryForm : public QDialog {
    Q_OBJECT
public:
    explicit TDictionaryForm(QWidget* parent = nullptr);

    QLabel* Label1;          // the language
    QListWidget* ListBox1;   // "None", then the dictionaries
    FlatButton* SpeedButton1; // OK
    FlatButton* SpeedButton2; // Cancel

    // `current` empty or "none": None is selected. `none` is the caption of
    // that item in the interface language.
    void setDictionaries(const QString& language, const QStringList& installed, const QString& current,
                         const QString& none);
    // The dictionary selected, or "none".
    QString chosen() const;

    void SpeedButton1Click();
    void SpeedButton2Click();
};

} // namespace brixo
