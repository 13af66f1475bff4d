// Saves of one file exclude each other: a second save waits for the first
// and, when it does not end in time, fails and names the save that holds
// the file; the list on disk is always one whole list.

#include "kevra/core/file_bytes.h"
#include "kevra/core/interrupted_save.h"
#include "kevra/core/save_lock.h"
#include "kevra/core/wordlist_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

std::string listOf(size_t rows, char mark)
{
    kevra::WordListContents list;
    list.languages = {"DE"};
    for (size_t i = 0; i < rows; ++i)
        list.rows.push_back({"Text " + std::to_string(i), std::string(1 + i % 23, mark) + std::to_string(i)});
    return kevra::serializeWordList(list);
}

// The wait of every save in this test, and the default back afterwards.
class SaveWait {
public:
    explicit SaveWait(std::chrono::milliseconds wait) : old_(kevra::saveWait()) { kevra::setSaveWait(wait); }
    ~SaveWait() { kevra::setSaveWait(old_); }

private:
    std::chrono::milliseconds old_;
};

// What a save of `bytes` to `path` says: "" when it was saved.
std::string saveError(const std::string& path, const std::string& bytes)
{
    try {
        kevra::writeFileAtomically(path, bytes);
        return "";
    } catch (const kevra::IoError& e) {
        return e.what();
    }
}

std::vector<std::string> namesIn(const TempDir& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The saves through each path: by rename (one name), in place (hard links).
class SaveLockPaths : public testing::TestWithParam<bool> {};

TEST_P(SaveLockPaths, ASecondSaveFailsAfterTheWaitNamingTheHolderAndWritesNothing)
{
    TempDir dir;
    const auto p = dir.write("list.lng", listOf(10, 'a'));
    if (GetParam())
        std::filesystem::create_hard_link(p, dir.file("link.lng"));
    const auto before = namesIn(dir);
    SaveWait wait(30ms);
    {
        kevra::SaveLock held(p);
        // The holder's process, by name and number (a name of 15 characters at most).
        const std::string expected = "Another save of this file is running (kevra_core_test, process "
                                     + std::to_string(::getpid()) + ")";
        EXPECT_EQ(saveError(p, listOf(10, 'b')), expected);
        // By another name of the same file as well.
        std::filesystem::create_symlink("list.lng", dir.file("symlink.lng"));
        EXPECT_EQ(saveError(dir.file("symlink.lng"), listOf(10, 'b')), expected);
        std::filesystem::remove(dir.file("symlink.lng"));
        EXPECT_EQ(TempDir::read(p), listOf(10, 'a'));
        EXPECT_EQ(namesIn(dir), before) << "no copy, no temporary file";
    }
    EXPECT_EQ(saveError(p, listOf(10, 'b')), "");
    EXPECT_EQ(TempDir::read(p), listOf(10, 'b'));
    EXPECT_EQ(namesIn(dir), before);
}

TEST_P(SaveLockPaths, ASaveWaitsForTheOneThatHoldsTheFile)
{
    TempDir dir;
    const auto p = dir.write("list.lng", listOf(10, 'a'));
    if (GetParam())
        std::filesystem::create_hard_link(p, dir.file("link.lng"));
    SaveWait wait(20s);
    std::string error = "not run";
    std::thread second;
    {
        kevra::SaveLock held(p);
        second = std::thread([&] { error = saveError(p, listOf(10, 'c')); });
        std::this_thread::sleep_for(100ms);
        kevra::writeFileAtomically(p, listOf(10, 'b'), held);
        EXPECT_EQ(TempDir::read(p), listOf(10, 'b')) << "the second save has waited";
    }
    second.join();
    EXPECT_EQ(error, "");
    EXPECT_EQ(TempDir::read(p), listOf(10, 'c'));
}

INSTANTIATE_TEST_SUITE_P(SaveLock, SaveLockPaths, testing::Bool(),
    [](const auto& info) { return info.param ? std::string("InPlace") : std::string("ByRename"); });

// A save by rename gives the name a new file. The lock goes along with it,
// and a save that waited on the old file locks the new one, so that two
// files saved as one (a list and the file beside it) stay one pair.
TEST(SaveLock, FollowsTheNameToTheFileARenameBrings)
{
    TempDir dir;
    const auto list = dir.write("list.lng", listOf(10, 'a'));
    const auto notes = dir.file("list.lng.notes");
    SaveWait wait(20s);
    std::optional<kevra::SaveLock> first;
    first.emplace(list);
    std::atomic<bool> secondHolds = false;
    std::thread second([&] {
        kevra::SaveLock lock(list);
        secondHolds = true;
        // A third save must wait for this one: the lock is on what the name is.
        try {
            kevra::SaveLock third(list, 0ms);
            ADD_FAILURE() << "a third save got the file while the second held it";
        } catch (const kevra::SaveLockBusy&) {
        }
        kevra::writeFileAtomically(list, listOf(10, 'c'), lock);
        kevra::writeFileAtomically(notes, "notes c", lock);
    });
    std::this_thread::sleep_for(50ms);
    kevra::writeFileAtomically(list, listOf(10, 'b'), *first); // a new inode under the name
    try {
        kevra::SaveLock other(list, 0ms);
        ADD_FAILURE() << "the file the rename brought is not locked";
    } catch (const kevra::SaveLockBusy&) {
    }
    std::this_thread::sleep_for(50ms);
    kevra::writeFileAtomically(notes, "notes b", *first);
    EXPECT_FALSE(secondHolds);
    EXPECT_EQ(TempDir::read(list), listOf(10, 'b'));
    EXPECT_EQ(TempDir::read(notes), "notes b");
    first.reset();
    second.join();
    EXPECT_TRUE(secondHolds);
    EXPECT_EQ(TempDir::read(list), listOf(10, 'c'));
    EXPECT_EQ(TempDir::read(notes), "notes c");
}

// The save that holds the file replaces it and ends just between a
// waiting save's opening of the file and its lock: the waiting save must
// not take the lock of a file that the name no longer stands for, or a
// third save would get the new one at the same time.
TEST(SaveLock, LocksWhatTheNameStandsForWhenItGetsItsTurn)
{
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "a file replaced by a rename" : "a file made meanwhile");
        TempDir dir;
        const auto list = dir.file("list.lng");
        if (exists)
            dir.write("list.lng", listOf(10, 'a'));
        std::optional<kevra::SaveLock> first;
        first.emplace(list);
        bool once = true;
        kevra::setSaveLockOpenedHookForTesting([&] {
            if (!std::exchange(once, false))
                return;
            kevra::writeFileAtomically(list, listOf(10, 'b'), *first);
            first.reset();
        });
        kevra::SaveLock second(list, 0ms);
        kevra::setSaveLockOpenedHookForTesting({});
        EXPECT_FALSE(once);
        EXPECT_THROW(kevra::SaveLock(list, 0ms), kevra::SaveLockBusy);
        EXPECT_EQ(TempDir::read(list), listOf(10, 'b'));
    }
}

// A file that does not exist yet is locked through a lock file beside it,
// which goes with the lock.
TEST(SaveLock, ANewFileIsLockedThroughALockFileThatGoesAfterwards)
{
    TempDir dir;
    const auto p = dir.file("new.lng");
    SaveWait wait(0ms);
    {
        kevra::SaveLock held(p);
        EXPECT_TRUE(std::filesystem::exists(dir.file(".new.lng.brixo-lock")));
        EXPECT_NE(saveError(p, listOf(3, 'a')).find("Another save of this file is running"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(p));
        // Made under the lock, the file is locked itself from then on.
        kevra::writeFileAtomically(p, listOf(3, 'b'), held);
        EXPECT_NE(saveError(p, listOf(3, 'a')).find("Another save of this file is running"), std::string::npos);
    }
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"new.lng"});
    EXPECT_EQ(saveError(dir.file("other.lng"), listOf(3, 'c')), "");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"new.lng", "other.lng"}));
}

// Two processes save a hard-linked list in place at the same moment, many
// times: each time the file is one whole list, the one of the save that
// ended last, and a save that did not get the file in time says so. Every
// other run waits (both saves then end well, one after the other). The
// count of runs is BRIXO_RACE_RUNS (30 by default, to keep the suite quick).
TEST(SaveLock, ConcurrentSavesInPlaceLeaveOneWholeList)
{
    const char* env = std::getenv("BRIXO_RACE_RUNS");
    const int runs = env ? std::atoi(env) : 30;
    TempDir dir;
    const auto p = dir.write("list.lng", "");
    std::filesystem::create_hard_link(p, dir.file("link.lng"));
    const std::string versions[3] = {listOf(20000, 'o'), listOf(20000, 'a'), listOf(19000, 'b')};

    int failed = 0, bothSaved = 0;
    for (int run = 0; run < runs; ++run) {
        {
            std::ofstream(p, std::ios::binary | std::ios::trunc) << versions[0];
        }
        const bool waits = run % 2 == 1;
        int start[2], report[2];
        ASSERT_EQ(::pipe(start), 0);
        ASSERT_EQ(::pipe(report), 0);
        pid_t children[2];
        for (int c = 0; c < 2; ++c) {
            children[c] = ::fork();
            if (children[c] == 0) {
                kevra::setSaveWait(waits ? 20s : 0ms);
                ::close(start[1]);
                char go;
                (void)!::read(start[0], &go, 1); // both begin together
                const std::string error = saveError(p, versions[1 + c]);
                const std::string line = std::to_string(c) + ':' + error + '\n';
                (void)!::write(report[1], line.data(), line.size());
                ::_exit(error.empty() ? 0 : 1);
            }
        }
        ::close(start[0]);
        ::close(report[1]);
        ::close(start[1]); // go
        int status[2];
        for (int c = 0; c < 2; ++c)
            ::waitpid(children[c], &status[c], 0);
        std::string reports;
        char piece[512];
        for (ssize_t n; (n = ::read(report[0], piece, sizeof piece)) > 0;)
            reports.append(piece, size_t(n));
        ::close(report[0]);
        bool saved[2];
        for (int c = 0; c < 2; ++c) {
            ASSERT_TRUE(WIFEXITED(status[c])) << "run " << run;
            saved[c] = WEXITSTATUS(status[c]) == 0;
        }
        const std::string now = TempDir::read(p);
        ASSERT_TRUE(now == versions[1] || now == versions[2]) << "run " << run << ": not one whole list";
        EXPECT_EQ(TempDir::read(dir.file("link.lng")), now) << "run " << run;
        ASSERT_TRUE(saved[0] || saved[1]) << "run " << run << ": " << reports;
        if (waits) {
            EXPECT_TRUE(saved[0] && saved[1]) << "run " << run << ": " << reports;
        }
        if (saved[0] && saved[1]) {
            ++bothSaved;
        } else {
            ++failed;
            const int loser = saved[0] ? 1 : 0;
            EXPECT_EQ(now, versions[2 - loser]) << "run " << run << ": the winner's list";
            EXPECT_NE(reports.find(std::to_string(loser) + ":Another save of this file is running"),
                      std::string::npos)
                << "run " << run << ": " << reports;
        }
        EXPECT_FALSE(kevra::findInterruptedSave(p)) << "run " << run;
    }
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"link.lng", "list.lng"}));
    // Begun together, two saves that do not wait cannot both run through
    // every time: one of them must have found the other holding the file.
    if (runs >= 4) {
        EXPECT_GT(failed, 0) << "saves that began together never excluded each other";
    }
    const std::string figure = std::to_string(runs) + " runs: " + std::to_string(failed) + " with a loser, "
                               + std::to_string(bothSaved) + " both saved in turn; every one a whole list";
    RecordProperty("race", figure);
    std::printf("%s\n", figure.c_str());
}

} // namespace
