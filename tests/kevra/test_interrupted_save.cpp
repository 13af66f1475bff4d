// A save in place killed at any moment loses no list: the file is the old
// list, the new one, or unreadable with a copy that restore turns back into
// the old one. A copy is offered only for a file that needs it.

#include "kevra/core/file_bytes.h"
#include "kevra/core/interrupted_save.h"
#include "kevra/core/io_error.h"
#include "kevra/core/save_copy.h"
#include "kevra/core/save_lock.h"
#include "kevra/core/wordlist_file.h"
#include "support/state_home.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using kevra::SaveStep;

// A list of real shape: texts of many scripts and lengths. `edit` changes
// the translations and leaves out every seventh row, as a user deleting rows.
std::string listOf(size_t rows, int edit)
{
    static const char* const words[] = {"Datei", "Öffnen", "Łódź", "日本語のテキスト", "Ελληνικά", "Привет мир",
        "مرحبا", "a", "", "Speichern unter…", "Zeile\r\nzwei"};
    kevra::WordListContents list;
    list.languages = {"DE", "FR"};
    for (size_t i = 0; i < rows; ++i) {
        if (edit && i % 7 == 3)
            continue;
        const std::string n = std::to_string(i);
        list.rows.push_back({"Text " + n + ' ' + words[i % 11], words[(i + edit) % 11] + n,
            std::string(words[(i * 3 + edit) % 11]) + (edit ? "*" : "")});
    }
    return kevra::serializeWordList(list);
}

bool readsAsAList(const std::string& bytes)
{
    try {
        kevra::parseWordListStrict(bytes);
        return true;
    } catch (const kevra::IoError&) {
        return false;
    }
}

enum class Outcome { Old, New, Restored, Lost };

const char* nameOf(Outcome o)
{
    switch (o) {
    case Outcome::Old: return "old";
    case Outcome::New: return "new";
    case Outcome::Restored: return "restored";
    default: return "LOST";
    }
}

// What a killed save left, after the documented step: a file that does not
// read as a list is put back from the copy. Copies left beside a whole list
// are thrown away, so the next run starts clean.
Outcome outcomeOf(const std::string& path, const std::string& old, const std::string& fresh)
{
    const std::string bytes = TempDir::read(path);
    const auto copy = kevra::findInterruptedSave(path);
    Outcome outcome = Outcome::Lost;
    if (readsAsAList(bytes))
        outcome = bytes == old ? Outcome::Old : bytes == fresh ? Outcome::New : Outcome::Lost;
    else if (copy) {
        kevra::restoreInterruptedSave(path, *copy);
        outcome = TempDir::read(path) == old ? Outcome::Restored : Outcome::Lost;
    }
    while (const auto left = kevra::findInterruptedSave(path))
        kevra::discardInterruptedSave(*left);
    return outcome;
}

// Puts the old bytes back into the same inode, for the next run.
void reset(const std::string& path, const std::string& old)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, old.data(), old.size()), ssize_t(old.size()));
    ::close(fd);
}

// Runs `work` in a child process (as an ordinary user when asked); the
// child ends at the `stopAt`th step (0: never). Returns the child's status.
int inChild(bool unprivileged, int stopAt, const std::function<void()>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        std::optional<Unprivileged> user;
        if (unprivileged && !user.emplace().active())
            ::_exit(5);
        int steps = 0;
        kevra::setSaveStepHookForTesting([&](SaveStep) {
            if (++steps == stopAt)
                ::_exit(0);
        });
        try {
            work();
        } catch (...) {
            ::_exit(4);
        }
        // Not stopped: the number of steps there were.
        ::_exit(stopAt == 0 ? 100 + steps : 3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct StepCase {
    const char* name;
    bool folderWritable; // false: a folder the user cannot write, the copy in the state folder
    size_t oldRows, newRows;
};

class KilledAtEachStep : public testing::TestWithParam<StepCase> {};

TEST_P(KilledAtEachStep, LeavesTheOldListTheNewOneOrOneTheCopyRestores)
{
    const StepCase& c = GetParam();
    StateHome state;
    TempDir dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    std::filesystem::create_directory(dir.file("lists"));
    const auto p = dir.write("lists/words.lng", "");
    const std::string old = listOf(c.oldRows, 0), fresh = listOf(c.newRows, 1);
    reset(p, old);
    if (c.folderWritable)
        std::filesystem::create_hard_link(p, dir.file("lists/other-name.lng"));
    else {
        ::chmod(p.c_str(), 0666);
        ::chmod(dir.file("lists").c_str(), 0555);
    }
    const auto save = [&] { kevra::writeFileAtomically(p, fresh); };

    const int total = inChild(!c.folderWritable, 0, save) - 100;
    if (total == 5 - 100)
        GTEST_SKIP() << "cannot run as an ordinary user";
    ASSERT_GE(total, 10) << "the steps of a save in place, with the new bytes in pieces";
    ASSERT_EQ(TempDir::read(p), fresh);
    EXPECT_FALSE(kevra::findInterruptedSave(p)) << "a whole save leaves no copy";

    // Stopped after step k: before the file is touched it is old, from then
    // until its first bytes are back it reads as no list, after that new.
    std::vector<SaveStep> steps;
    kevra::setSaveStepHookForTesting([&](SaveStep s) { steps.push_back(s); });
    reset(p, old);
    {
        std::optional<Unprivileged> user;
        if (!c.folderWritable) {
            ASSERT_TRUE(user.emplace().active());
        }
        save();
    }
    kevra::setSaveStepHookForTesting({});
    ASSERT_EQ(int(steps.size()), total);
    for (int k = 1; k <= total; ++k) {
        reset(p, old);
        ASSERT_EQ(inChild(!c.folderWritable, k, save), 0) << "step " << k;
        const SaveStep step = steps[size_t(k - 1)];
        const Outcome expected = step <= SaveStep::CopyKept ? Outcome::Old
                                 : step < SaveStep::HeadWritten ? Outcome::Restored
                                                                 : Outcome::New;
        if (step > SaveStep::CopyKept && step < SaveStep::HeadWritten) {
            EXPECT_FALSE(readsAsAList(TempDir::read(p))) << "step " << k;
        }
        EXPECT_EQ(nameOf(outcomeOf(p, old, fresh)), std::string(nameOf(expected))) << "step " << k;
        if (c.folderWritable) {
            EXPECT_EQ(TempDir::read(dir.file("lists/other-name.lng")), TempDir::read(p));
        }
    }

    // The restore is as careful: stopped at any of its steps, it can run again.
    for (int k = 1;; ++k) {
        reset(p, old);
        ASSERT_EQ(inChild(!c.folderWritable, 5, save), 0); // stopped in the new bytes
        const auto copy = kevra::findInterruptedSave(p);
        ASSERT_TRUE(copy);
        const int status = inChild(false, k, [&] { kevra::restoreInterruptedSave(p, *copy); });
        if (status != 0) {
            EXPECT_EQ(status, 3) << "restore step " << k;
            break;
        }
        // Unreadable until the old first bytes are back, the old list after.
        const Outcome o = outcomeOf(p, old, fresh);
        EXPECT_TRUE(o == Outcome::Restored || o == Outcome::Old) << "restore step " << k << ": " << nameOf(o);
    }
    // The copy of a killed save went beside the file, or to the state folder.
    reset(p, old);
    ASSERT_EQ(inChild(!c.folderWritable, 5, save), 0);
    const auto copy = kevra::findInterruptedSave(p);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->copy.starts_with(c.folderWritable ? dir.file("lists/.words.lng.") : state.copyFolder() + "/%2F"),
              true)
        << copy->copy;
    EXPECT_LE(std::abs(double(copy->date - ::time(nullptr))), 60.0);
    outcomeOf(p, old, fresh);
}

INSTANTIATE_TEST_SUITE_P(InterruptedSave, KilledAtEachStep,
    testing::Values(StepCase{"HardLinkedShrinking", true, 20000, 20000},
        StepCase{"FolderNotWritableGrowing", false, 10000, 20000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InterruptedSave, RestoreAndDiscard)
{
    TempDir dir;
    const auto p = dir.write("list.lng", "");
    std::filesystem::create_hard_link(p, dir.file("link.lng"));
    const std::string old = listOf(10, 0), fresh = listOf(10, 1);
    reset(p, old);
    EXPECT_FALSE(kevra::findInterruptedSave(p));
    ASSERT_EQ(inChild(false, 4, [&] { kevra::writeFileAtomically(p, fresh); }), 0);
    ASSERT_FALSE(readsAsAList(TempDir::read(p)));

    // Found through a symbolic link too.
    const auto copy = kevra::findInterruptedSave(p);
    ASSERT_TRUE(copy);
    std::filesystem::create_symlink("list.lng", dir.file("symlink.lng"));
    ASSERT_TRUE(kevra::findInterruptedSave(dir.file("symlink.lng")));
    EXPECT_EQ(kevra::findInterruptedSave(dir.file("symlink.lng"))->copy, copy->copy);
    EXPECT_FALSE(kevra::findInterruptedSave(dir.file("other.lng")));

    EXPECT_TRUE(kevra::restoreInterruptedSave(dir.file("symlink.lng"), *copy));
    EXPECT_EQ(TempDir::read(dir.file("link.lng")), old);
    EXPECT_FALSE(kevra::findInterruptedSave(p));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("symlink.lng")));

    // A save that finishes over an interrupted one leaves its copy stale: a
    // restore would undo it. The copy goes when it is found, and says why.
    ASSERT_EQ(inChild(false, 4, [&] { kevra::writeFileAtomically(p, fresh); }), 0);
    const auto interrupted = kevra::findInterruptedSave(p);
    ASSERT_TRUE(interrupted);
    kevra::writeFileAtomically(p, fresh);
    EXPECT_EQ(TempDir::read(dir.file("link.lng")), fresh);
    std::vector<std::pair<std::string, kevra::StaleCopy>> removed;
    EXPECT_FALSE(kevra::findInterruptedSave(p, [&](const std::string& c, kevra::StaleCopy why) {
        removed.emplace_back(c, why);
    }));
    EXPECT_EQ(removed, (std::vector<std::pair<std::string, kevra::StaleCopy>>{
                           {interrupted->copy, kevra::StaleCopy::SaveFinished}}));
    EXPECT_FALSE(std::filesystem::exists(interrupted->copy));
    EXPECT_EQ(TempDir::read(p), fresh);
    reset(p, old);

    ASSERT_EQ(inChild(false, 4, [&] { kevra::writeFileAtomically(p, fresh); }), 0);
    const auto again = kevra::findInterruptedSave(p);
    ASSERT_TRUE(again);
    kevra::discardInterruptedSave(*again);
    EXPECT_FALSE(kevra::findInterruptedSave(p));
    EXPECT_FALSE(std::filesystem::exists(again->copy));

    // A file that is gone is made anew from its copy.
    reset(p, fresh);
    ASSERT_EQ(inChild(false, 4, [&] { kevra::writeFileAtomically(p, old); }), 0);
    const auto third = kevra::findInterruptedSave(p);
    ASSERT_TRUE(third);
    std::filesystem::remove(p);
    kevra::restoreInterruptedSave(p, *third);
    EXPECT_EQ(TempDir::read(p), fresh);
    EXPECT_FALSE(kevra::findInterruptedSave(p));
}

// A file of ours that is no copy, or a copy of another file with a name cut
// short to the same start, is not offered.
TEST(InterruptedSave, OnlyCopiesOfThatFileAreFound)
{
    TempDir dir;
    const std::string longName(240, 'w');
    const auto p = dir.write(longName + "-a.lng", "");
    const auto q = dir.write(longName + "-b.lng", "");
    std::filesystem::create_hard_link(p, dir.file("pa"));
    std::filesystem::create_hard_link(q, dir.file("pb"));
    reset(p, listOf(5, 0));
    reset(q, listOf(5, 0));
    ASSERT_EQ(inChild(false, 4, [&] { kevra::writeFileAtomically(q, listOf(5, 1)); }), 0);
    EXPECT_FALSE(kevra::findInterruptedSave(p));
    EXPECT_TRUE(kevra::findInterruptedSave(q));
    dir.write(".list.lng.Ab12Cd.brixo-backup", "not a copy");
    dir.write("list.lng", listOf(5, 0));
    EXPECT_FALSE(kevra::findInterruptedSave(dir.file("list.lng")));
}

// Runs a save of `bytes` to `path` in a child that ends, as a kill would,
// right after `step`.
void saveStoppedAfter(const std::string& path, const std::string& bytes, SaveStep step)
{
    const pid_t child = ::fork();
    if (child == 0) {
        kevra::setSaveStepHookForTesting([step](SaveStep s) {
            if (s == step)
                ::_exit(0);
        });
        kevra::writeFileAtomically(path, bytes);
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "not stopped";
}

using Removed = std::vector<kevra::StaleCopy>;

// A copy is offered only while the file is in the unfinished state of its
// save; otherwise it would undo a finished save or change nothing, and it
// is removed with the reason.
TEST(InterruptedSave, OnlyAFileInItsSavesUnfinishedStateHasItsCopyOffered)
{
    struct {
        SaveStep stoppedAfter;
        const char* writtenSince; // bytes written into the file after the kill, or none
        bool offered;
        Removed removed;
    } cases[] = {
        {SaveStep::CopyKept, nullptr, false, {kevra::StaleCopy::SaveNotBegun}},
        {SaveStep::Unreadable, nullptr, true, {}},
        {SaveStep::BodyPiece, nullptr, true, {}},
        {SaveStep::BodySynced, nullptr, true, {}},
        {SaveStep::HeadWritten, nullptr, false, {kevra::StaleCopy::SaveFinished}}, // killed at the last fsync
        {SaveStep::Synced, nullptr, false, {kevra::StaleCopy::SaveFinished}},      // killed removing the copy
        {SaveStep::BodyPiece, "third", false, {kevra::StaleCopy::FileChanged}},
        {SaveStep::BodyPiece, "large", false, {kevra::StaleCopy::FileChanged}},
    };
    TempDir dir;
    const auto p = dir.write("list.lng", "");
    std::filesystem::create_hard_link(p, dir.file("link.lng"));
    const std::string old = listOf(3000, 0), fresh = listOf(2000, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.stoppedAfter)) + (c.writtenSince ? c.writtenSince : ""));
        reset(p, old);
        saveStoppedAfter(p, fresh, c.stoppedAfter);
        if (c.writtenSince)
            reset(p, std::string(c.writtenSince) == "large" ? listOf(4000, 2) : listOf(2500, 2));
        const std::string before = TempDir::read(p);
        ASSERT_EQ(kevra::saveCopiesOf(p).size(), 1u);
        const std::string copy = kevra::saveCopiesOf(p)[0].path;
        Removed removed;
        const auto found = kevra::findInterruptedSave(p, [&](const std::string& path, kevra::StaleCopy why) {
            EXPECT_EQ(path, copy);
            removed.push_back(why);
        });
        EXPECT_EQ(bool(found), c.offered);
        EXPECT_EQ(removed, c.removed);
        EXPECT_EQ(std::filesystem::exists(copy), c.offered);
        EXPECT_EQ(TempDir::read(p), before) << "the file is left as it is";
        if (found) {
            EXPECT_TRUE(kevra::restoreInterruptedSave(p, *found));
            EXPECT_EQ(TempDir::read(p), old);
        }
    }
}

// Asked, then answered: the file may have been saved meanwhile. The
// restore looks again under the file's lock and leaves a finished save.
TEST(InterruptedSave, RestoreLeavesASaveThatFinishedSinceTheCopyWasFound)
{
    TempDir dir;
    const auto p = dir.write("list.lng", "");
    std::filesystem::create_hard_link(p, dir.file("link.lng"));
    const std::string old = listOf(100, 0), fresh = listOf(100, 1);
    reset(p, old);
    saveStoppedAfter(p, fresh, SaveStep::BodyPiece);
    const auto found = kevra::findInterruptedSave(p);
    ASSERT_TRUE(found);
    reset(p, fresh);
    Removed removed;
    EXPECT_FALSE(kevra::restoreInterruptedSave(p, *found, [&](const std::string&, kevra::StaleCopy why) {
        removed.push_back(why);
    }));
    EXPECT_EQ(removed, Removed{kevra::StaleCopy::SaveFinished});
    EXPECT_EQ(TempDir::read(p), fresh);
    EXPECT_FALSE(std::filesystem::exists(found->copy));
}

// The copy of a save that is still running is not judged: it is no
// interrupted save's, and removing it would leave that save without one.
TEST(InterruptedSave, TheCopyOfASaveThatRunsIsLeftAlone)
{
    TempDir dir;
    const auto p = dir.write("list.lng", "");
    std::filesystem::create_hard_link(p, dir.file("link.lng"));
    reset(p, listOf(100, 0));
    saveStoppedAfter(p, listOf(100, 1), SaveStep::CopyKept);
    ASSERT_EQ(kevra::saveCopiesOf(p).size(), 1u);
    const std::string copy = kevra::saveCopiesOf(p)[0].path;
    {
        kevra::SaveLock running(p);
        EXPECT_FALSE(kevra::findInterruptedSave(p));
        EXPECT_TRUE(std::filesystem::exists(copy));
    }
    EXPECT_FALSE(kevra::findInterruptedSave(p));
    EXPECT_FALSE(std::filesystem::exists(copy)) << "stale once no save runs";
}

// Two interrupted saves, one over the other: the newer copy puts back what
// the older save left, and then the older copy is offered for that.
TEST(InterruptedSave, AnOlderCopyIsJudgedOnceTheNewerOneIsRestored)
{
    TempDir dir;
    const auto p = dir.write("list.lng", "");
    std::filesystem::create_hard_link(p, dir.file("link.lng"));
    const std::string old = listOf(300, 0);
    reset(p, old);
    saveStoppedAfter(p, listOf(400, 1), SaveStep::BodyPiece);
    const std::string unfinished = TempDir::read(p);
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // a newer date
    saveStoppedAfter(p, listOf(200, 2), SaveStep::BodyPiece);
    ASSERT_EQ(kevra::saveCopiesOf(p).size(), 2u);
    const auto newer = kevra::findInterruptedSave(p);
    ASSERT_TRUE(newer);
    EXPECT_EQ(newer->copy, kevra::saveCopiesOf(p)[0].path);
    EXPECT_TRUE(kevra::restoreInterruptedSave(p, *newer));
    EXPECT_EQ(TempDir::read(p), unfinished);
    const auto older = kevra::findInterruptedSave(p);
    ASSERT_TRUE(older);
    EXPECT_TRUE(kevra::restoreInterruptedSave(p, *older));
    EXPECT_EQ(TempDir::read(p), old);
    EXPECT_TRUE(kevra::saveCopiesOf(p).empty());
}

// Copies that earlier versions wrote tell nothing of their save: they are
// offered and restored as they always were.
TEST(InterruptedSave, ACopyOfAnEarlierVersionIsOfferedAsBefore)
{
    TempDir dir;
    const auto p = dir.write("list.lng", listOf(10, 1));
    const std::string old = listOf(10, 0);
    const std::string absolute = kevra::absolutePath(p);
    const auto copy = dir.write(".list.lng.Ab12Cd.brixo-backup", "brixo-editor save copy 1\n"
                                    + std::to_string(absolute.size()) + '\n' + absolute + '\n' + old);
    const auto found = kevra::findInterruptedSave(p, [](const std::string&, kevra::StaleCopy) {
        ADD_FAILURE() << "an old copy is never stale";
    });
    ASSERT_TRUE(found);
    EXPECT_EQ(found->copy, copy);
    EXPECT_TRUE(kevra::restoreInterruptedSave(p, *found));
    EXPECT_EQ(TempDir::read(p), old);
    EXPECT_FALSE(std::filesystem::exists(copy));
}

// Real kills at random moments of a 100,000-row save in place. The count of
// runs is BRIXO_KILL_RUNS (6 by default, to keep the suite quick).
TEST(InterruptedSave, RandomKillsLoseNoList)
{
    const char* env = std::getenv("BRIXO_KILL_RUNS");
    const int runs = env ? std::atoi(env) : 6;
    TempDir dir;
    const auto p = dir.write("big.lng", "");
    std::filesystem::create_hard_link(p, dir.file("big-link.lng"));
    const std::string versions[2] = {listOf(100000, 0), listOf(100000, 1)};

    const auto saveInChild = [&](const std::string& bytes) {
        const pid_t child = ::fork();
        if (child == 0) {
            try {
                kevra::writeFileAtomically(p, bytes);
            } catch (...) {
                ::_exit(4);
            }
            ::_exit(0);
        }
        return child;
    };
    // How long a whole save takes here, and when it writes into the file:
    // half the kills fall anywhere in the save, half in that window.
    using Clock = std::chrono::steady_clock;
    int times[2];
    ASSERT_EQ(::pipe(times), 0);
    kevra::setSaveStepHookForTesting([&](SaveStep step) {
        if (step == SaveStep::Unreadable || step == SaveStep::Synced) {
            const long long at = Clock::now().time_since_epoch().count();
            (void)!::write(times[1], &at, sizeof at);
        }
    });
    reset(p, versions[0]);
    const auto start = Clock::now();
    int status = 0;
    ::waitpid(saveInChild(versions[1]), &status, 0);
    kevra::setSaveStepHookForTesting({});
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto whole = Clock::now() - start;
    long long window[2] = {};
    ASSERT_EQ(::read(times[0], window, sizeof window), ssize_t(sizeof window));
    ::close(times[0]);
    ::close(times[1]);
    const auto writingFrom = Clock::time_point(Clock::duration(window[0])) - start;
    const auto writing = Clock::duration(window[1] - window[0]);

    std::mt19937 random(2112);
    int count[4] = {};
    for (int run = 0; run < runs; ++run) {
        // Shrinking (rows deleted) and growing saves by turns.
        const std::string& old = versions[run % 2];
        const std::string& fresh = versions[1 - run % 2];
        reset(p, old);
        const pid_t child = saveInChild(fresh);
        const double at = std::uniform_real_distribution<double>(0.0, 1.1)(random);
        std::this_thread::sleep_for(run % 4 < 2 ? whole * at : writingFrom + writing * at);
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        const Outcome o = outcomeOf(p, old, fresh);
        ++count[int(o)];
        EXPECT_NE(o, Outcome::Lost) << "run " << run;
        EXPECT_EQ(TempDir::read(dir.file("big-link.lng")), TempDir::read(p));
    }
    const std::string figure = std::to_string(runs) + " kills: " + std::to_string(count[0]) + " old, "
                               + std::to_string(count[1]) + " new, " + std::to_string(count[2]) + " restored, "
                               + std::to_string(count[3]) + " lost";
    RecordProperty("kills", figure);
    std::printf("%s (a whole save took %.0f ms, writing into the file %.0f ms of it)\n", figure.c_str(),
                std::chrono::duration<double, std::milli>(whole).count(),
                std::chrono::duration<double, std::milli>(writing).count());
}

} // namespace
