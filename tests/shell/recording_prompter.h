#pragma once

#include "editor/ui/dialogs/prompter.h"

#include <QDialog>

#include <deque>
#include <vector>

// Records every message the window shows and answers from a queue (OK, or No
// when a question finds the queue empty). Dialogs are cancelled.
class RecordingPrompter : public brixo::Prompter {
public:
    struct Shown {
        brixo::MessageKind kind;
        QString text;
    };

    explicit RecordingPrompter(std::vector<Shown>& log) : log_(log) {}

    std::deque<brixo::MessageAnswer> answers;

    brixo::MessageAnswer message(QWidget*, brixo::MessageKind kind, const QString& text,
                                 brixo::MessageButtons buttons) override
    {
        log_.push_back({kind, text});
        if (!answers.empty()) {
            const auto a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons == brixo::MessageButtons::Ok ? brixo::MessageAnswer::Ok : brixo::MessageAnswer::No;
    }
    int runDialog(QDialog&) override { return QDialog::Rejected; }
    bool chooseOpenFile(QWidget*, brixo::TOpenDialog&) override { return false; }
    bool chooseOpenFiles(QWidget*, brixo::TOpenDialog&) override { return false; }
    bool chooseSaveFile(QWidget*, brixo::TSaveDialog&) override { return false; }

private:
    std::vector<Shown>& log_;
};
