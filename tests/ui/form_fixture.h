/*
 * Gives each test a TForm1 whose questions go to a ScriptedPrompter. A test writes lists into the
 * fixture's folder, queues answers, calls the form and then checks its state or status text.
 * Answers still queued at the end fail the test.
 */
#pragma once

// A main window driven through the scripted prompter, with a temporary folder
// for its files.

#include "editor/ui/main_form.h"
#include "editor/ui/models/strings_model.h"
#include "kevra/core/wordlist_file.h"
#include "scripted_prompter.h"
#include "support/temp_dir.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QStatusBar>

namespace brixo::test {

inline kevra::WordListContents smallList()
{
    // The literals are split because a and f are hex digits and would be read as part of the
    // escape before them.
    return {{"Deutsch", "Fran\xC3\xA7" "ais"},
            {{"Open", "\xC3\x96" "ffnen", "Ouvrir"}, {"Save", "Speichern", ""}, {"Exit", "", "Quitter"}}};
}

inline kevra::WordListContents otherList()
{
    return {{"Italiano"}, {{"Yes", "S\xC3\xAC"}}};
}

class FormTest : public ::testing::Test {
protected:
    FormTest()
    {
        // The form takes ownership; the raw pointer is kept first so tests can still queue
        // answers.
        auto p = std::make_unique<ScriptedPrompter>();
        prompter = p.get();
        form.setPrompter(std::move(p));
    }

    void TearDown() override
    {
        EXPECT_TRUE(prompter->allAnswersUsed()) << "a scripted answer was never asked for";
    }

    QString writeList(const std::string& name, const kevra::WordListContents& contents)
    {
        const std::string path = dir.file(name);
        kevra::writeWordList(path, contents);
        return QString::fromStdString(path);
    }

    QString path(const std::string& name) const { return QString::fromStdString(dir.file(name)); }

    // Stands in for an editing command: a change the user made.
    void edit()
    {
        // The undo step is stored before the row is added, and the model is told afterwards.
        form.StoreUndo();
        form.Document.appendRow("edited");
        const int last = form.Document.rowCount() - 1;
        form.stringsModel()->rowsAppended(last, last);
        form.Modified = true;
    }

    QString status() const { return form.StatusBar1->currentMessage(); }

    TempDir dir;
    TForm1 form;
    ScriptedPrompter* prompter;
};

} // namespace brixo::test
