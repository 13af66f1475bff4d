#pragma once

// The question asked when the user typed characters that the word list's
// encoding, Windows-1252, cannot hold: convert the list to UTF-8 and keep the
// text, or give the edit up. Nothing is ever stored with a character lost.

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;

namespace brixo {

class TEncodingForm : public QDialog {
    Q_OBJECT
public:
    explicit TEncodingForm(QWidget* parent = nullptr);

    QLabel* Label1;          // what cannot be held
    QLabel* CharactersLabel; // the characters themselves
    QLabel* Label2;          // what the buttons do
    QPushButton* ConvertButton; // accepts: convert the list
    QPushButton* CancelButton;  // rejects: the edit is not made

    // Shows each character with its code point ("Ł U+0141"); set after the
    // dialog's texts were translated, as it is no text of the interface.
    void showCharacters(const std::vector<char32_t>& characters);

    // More than this many are cut off with an ellipsis.
    static constexpr size_t MaxShownCharacters = 24;
};

} // namespace brixo
