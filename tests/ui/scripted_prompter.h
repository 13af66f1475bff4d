/*
 * Answers the questions that code asks through the Prompter interface. Messages, dialogs and file
 * dialogs each have a log and a queue: a request is logged first, then takes the front entry of
 * its queue. An empty queue records a test failure but still returns an answer, so the calling
 * code runs on. Tests fill the queues beforehand and read the logs afterwards.
 */
#pragma once

// A prompter for tests: records every question and answers from queues. Dialogs
// are acted on for real (typing, pressing their buttons), so their own rules
// decide the result; nothing ever enters a modal loop.

#include "editor/ui/dialogs/file_dialogs.h"
#include "editor/ui/dialogs/prompter.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <deque>
#include <functional>
#include <vector>

namespace brixo::test {

struct ShownMessage {
    MessageKind kind;
    QString text;
    MessageButtons buttons;
};

struct ShownFileDialog {
    QString objectName;
    QString title;
    QString proposedFileName;
};

class ScriptedPrompter : public Prompter {
public:
    std::vector<ShownMessage> messages;
    std::deque<MessageAnswer> answers;

    std::vector<QString> dialogsRun; // objectName of every dialog run
    std::deque<std::function<void(QDialog&)>> dialogActions;

    std::vector<ShownFileDialog> fileDialogs;
    std::deque<QStringList> fileAnswers; // an empty list cancels

    MessageAnswer message(QWidget*, MessageKind kind, const QString& text,
                          MessageButtons buttons) override
    {
        messages.push_back({kind, text, buttons});
        // The fallback is the mildest answer the buttons allow: Ok where it is the only one,
        // otherwise No.
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected message: " << text.toStdString();
            return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
        }
        const MessageAnswer a = answers.front();
        answers.pop_front();
        return a;
    }

    int runDialog(QDialog& dialog) override
    {
        dialogsRun.push_back(dialog.objectName());
        // Clears the result of an earlier run of the same dialog object; 0 is QDialog::Rejected.
        dialog.setResult(0);
        if (dialogActions.empty()) {
            ADD_FAILURE() << "unexpected dialog: " << dialog.objectName().toStdString();
            return QDialog::Rejected;
        }
        // The action leaves the queue before it runs, so a dialog opened from within it takes the
        // next entry.
        auto action = std::move(dialogActions.front());
        dialogActions.pop_front();
        action(dialog);
        // A dialog left open by the action counts as closed by its close box.
        return dialog.result();
    }

    bool chooseOpenFile(QWidget*, TOpenDialog& d) override { return open(d, false); }
    bool chooseOpenFiles(QWidget*, TOpenDialog& d) override { return open(d, true); }

    bool chooseSaveFile(QWidget*, TSaveDialog& d) override
    {
        // Logged before FileName is overwritten, so the log keeps the name the program proposed.
        fileDialogs.push_back({d.objectName(), d.Title, d.FileName});
        const QStringList chosen = nextFiles();
        if (chosen.isEmpty())
            return false;
        d.FileName = chosen.first();
        return true;
    }

    bool allAnswersUsed() const
    {
        return answers.empty() && dialogActions.empty() && fileAnswers.empty();
    }

private:
    bool open(TOpenDialog& d, bool several)
    {
        fileDialogs.push_back({d.objectName(), d.Title, d.FileName});
        const QStringList chosen = nextFiles();
        if (chosen.isEmpty())
            return false;
        // Surplus files fail the test but are still passed on in Files.
        if (!several && chosen.size() > 1)
            ADD_FAILURE() << "several files given to a single-file dialog";
        d.FileName = chosen.first();
        d.Files = chosen;
        return true;
    }

    // An empty list means cancel to the callers, whether it was queued or the queue had run out.
    QStringList nextFiles()
    {
        if (fileAnswers.empty()) {
            ADD_FAILURE() << "unexpected file dialog";
            return {};
        }
        QStringList f = fileAnswers.front();
        fileAnswers.pop_front();
        return f;
    }
};

} // namespace brixo::test
