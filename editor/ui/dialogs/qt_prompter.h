#pragma once

#include "editor/ui/dialogs/prompter.h"

#include <functional>

class QMessageBox;

namespace brixo {

// The message box of the running program, set up for a button set but not
// run: Yes is the default; with Yes, No and Abort, Escape (and the close box)
// cancels with Abort, with Yes and No it answers No.
void setUpMessageBox(QMessageBox& box, MessageButtons buttons);
// What a box set up so gives once it was closed.
MessageAnswer answerOf(const QMessageBox& box, MessageButtons buttons);

// The prompter of the running program: Qt's message box and file dialogs.
class QtPrompter : public Prompter {
public:
    using Translator = std::function<QString(const QString&)>;
    // `translate` puts the boxes' titles into the interface language.
    explicit QtPrompter(Translator translate = {});

    // "Error", "Warning", "Confirm", as the interface language says them.
    QString titleFor(MessageKind kind) const;

    MessageAnswer message(QWidget* parent, MessageKind kind, const QString& text,
                          MessageButtons buttons) override;
    int runDialog(QDialog& dialog) override;
    bool chooseOpenFile(QWidget* parent, TOpenDialog& dialog) override;
    bool chooseOpenFiles(QWidget* parent, TOpenDialog& dialog) override;
    bool chooseSaveFile(QWidget* parent, TSaveDialog& dialog) override;

private:
    Translator translate_;
};

} // namespace brixo
