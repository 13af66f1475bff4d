// Opening a file whose save in place a kill interrupted offers the copy of
// its old bytes back.

#include "form_fixture.h"

#include "kevra/core/file_bytes.h"
#include "kevra/core/interrupted_save.h"
#include "kevra/core/save_copy.h"

#include <QDateTime>
#include <QStatusBar>
#include <QLocale>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace brixo::test {
namespace {

using A = MessageAnswer;

class InterruptedSavePrompt : public FormTest {
protected:
    // The list `smallList()` at `file`, hard-linked so that it is saved in
    // place, and a save of `otherList()` over it stopped after `stopAt`.
    QString interruptedFile(kevra::SaveStep stopAt)
    {
        const QString file = writeList("words.lng", smallList());
        std::filesystem::create_hard_link(file.toStdString(), dir.file("link.lng"));
        const pid_t child = ::fork();
        if (child == 0) {
            kevra::setSaveStepHookForTesting([stopAt](kevra::SaveStep step) {
                if (step == stopAt)
                    ::_exit(0);
            });
            kevra::writeWordList(file.toStdString(), otherList());
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return file;
    }

    QString question(const QString& file)
    {
        const auto save = kevra::findInterruptedSave(file.toStdString());
        if (!save)
            return "no copy";
        const QString date = QLocale().toString(QDateTime::fromSecsSinceEpoch(save->date), QLocale::ShortFormat);
        return "An interrupted save left a copy of " + file + " from " + date + ". Restore it?";
    }
};

TEST_F(InterruptedSavePrompt, YesPutsTheOldListBackAndOpensIt)
{
    const QString file = interruptedFile(kevra::SaveStep::BodyPiece);
    const QString asked = question(file);
    prompter->answers = {A::Yes};
    EXPECT_TRUE(form.LoadFile(file));
    ASSERT_EQ(prompter->messages.size(), 1u);
    EXPECT_EQ(prompter->messages[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(prompter->messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(prompter->messages[0].text, asked);
    EXPECT_EQ(form.Document.toContents(), smallList());
    EXPECT_EQ(form.CurrentFileName, file);
    EXPECT_FALSE(kevra::findInterruptedSave(file.toStdString()));
    EXPECT_EQ(kevra::readWordListStrict(dir.file("link.lng")), smallList());

    // Asked once: the next open finds no copy.
    EXPECT_TRUE(form.LoadFile(file));
    EXPECT_EQ(prompter->messages.size(), 1u);
}

TEST_F(InterruptedSavePrompt, NoOpensTheFileAsItIsAndKeepsTheCopy)
{
    struct {
        kevra::SaveStep stoppedAfter;
        bool opens;  // the file as the kill left it reads as a list
    } cases[] = {
        {kevra::SaveStep::BodyPiece, false},  // unreadable until its first bytes are back
        {kevra::SaveStep::BodySynced, false}, // the new bytes, but for the first four
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.stoppedAfter));
        const QString file = interruptedFile(c.stoppedAfter);
        const std::string before = TempDir::read(file.toStdString());
        prompter->messages.clear();
        prompter->answers = {A::No};
        if (!c.opens)
            prompter->answers.push_back(A::Ok);
        EXPECT_EQ(form.LoadFile(file), c.opens);
        ASSERT_EQ(prompter->messages.size(), c.opens ? 1u : 2u);
        EXPECT_EQ(prompter->messages[0].text, question(file));
        if (c.opens) {
            EXPECT_EQ(form.Document.toContents(), otherList());
        } else {
            EXPECT_EQ(prompter->messages[1].kind, MessageKind::Error);
            EXPECT_TRUE(prompter->messages[1].text.contains("Read beyond end of file")) << prompter->messages[1].text.toStdString();
        }
        EXPECT_EQ(TempDir::read(file.toStdString()), before);
        const auto copy = kevra::findInterruptedSave(file.toStdString());
        ASSERT_TRUE(copy);
        kevra::discardInterruptedSave(*copy);
        std::filesystem::remove(dir.file("link.lng"));
    }
}

// A copy that a save left after its new bytes were whole (killed while it
// removed the copy, or at its last sync) would only undo that save: it is
// removed instead of offered, and the status line says so after the counts.
TEST_F(InterruptedSavePrompt, ACopyTheFileNoLongerNeedsIsRemovedWithANote)
{
    for (const auto step : {kevra::SaveStep::HeadWritten, kevra::SaveStep::Synced}) {
        SCOPED_TRACE(int(step));
        const QString file = interruptedFile(step);
        ASSERT_EQ(kevra::saveCopiesOf(file.toStdString()).size(), 1u);
        const std::string copy = kevra::saveCopiesOf(file.toStdString())[0].path;
        prompter->messages.clear();
        EXPECT_TRUE(form.LoadFile(file));
        EXPECT_TRUE(prompter->messages.empty()) << "nothing is asked";
        EXPECT_EQ(form.Document.toContents(), otherList());
        EXPECT_FALSE(std::filesystem::exists(copy));
        EXPECT_EQ(form.StatusBar1->currentMessage(),
                  "Languages: 1   Strings: 1   A stale copy that an interrupted save left of " + file + " is removed");
        // Once: the next open finds nothing to remove.
        EXPECT_TRUE(form.LoadFile(file));
        EXPECT_FALSE(form.StatusBar1->currentMessage().contains("stale"));
        std::filesystem::remove(dir.file("link.lng"));
    }
}

} // namespace
} // namespace brixo::test
