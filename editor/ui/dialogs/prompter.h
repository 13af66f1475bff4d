#pragma once

// Everything the window asks the user goes through this interface, so that
// the commands can be driven without a person: the application installs the
// Qt one, tests a scripted one.

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace brixo {

class TOpenDialog;
class TSaveDialog;

enum class MessageKind { Error, Warning, Confirmation, Information };
enum class MessageButtons { Ok, YesNo, YesNoAbort };
enum class MessageAnswer { Ok, Yes, No, Abort };

class Prompter {
public:
    virtual ~Prompter() = default;

    // A modal message box. Yes is the default; with Yes, No and Abort,
    // Escape or the close box answer Abort, with Yes and No they answer No.
    virtual MessageAnswer message(QWidget* parent, MessageKind kind, const QString& text,
                                  MessageButtons buttons) = 0;

    // Runs the dialog modally; returns its result (QDialog::Accepted or
    // Rejected).
    virtual int runDialog(QDialog& dialog) = 0;

    // The file dialogs. On a choice the dialog object's FileName (and Files)
    // hold it and the answer is true; a cancel leaves them alone.
    virtual bool chooseOpenFile(QWidget* parent, TOpenDialog& dialog) = 0;
    virtual bool chooseOpenFiles(QWidget* parent, TOpenDialog& dialog) = 0;
    virtual bool chooseSaveFile(QWidget* parent, TSaveDialog& dialog) = 0;
};

} // namespace brixo
