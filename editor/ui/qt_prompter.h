#pragma once

#include "editor/ui/prompter.h"

namespace brixo {

// The prompter of the running program: Qt's message box and file dialogs.
class QtPrompter : public Prompter {
public:
    MessageAnswer message(QWidget* parent, MessageKind kind, const QString& text,
                          MessageButtons buttons) override;
    int runDialog(QDialog& dialog) override;
    bool chooseOpenFile(QWidget* parent, TOpenDialog& dialog) override;
    bool chooseOpenFiles(QWidget* parent, TOpenDialog& dialog) override;
    bool chooseSaveFile(QWidget* parent, TSaveDialog& dialog) override;
};

} // namespace brixo
