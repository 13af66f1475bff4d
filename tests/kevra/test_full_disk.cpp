// A save onto a disk that is really full: a small tmpfs, mounted in a private
// mount namespace of a child process so that nothing outside the test sees
// it. Needs the right to mount (root in most containers); skipped otherwise.

#include "kevra/core/file_bytes.h"
#include "kevra/core/io_error.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum ChildResult { Passed = 0, CannotMount = 77, WrongError = 1, OldFileChanged = 2, TemporaryLeft = 3, Saved = 4 };

// Runs in the child; returns its exit code. A hard-linked file is written in
// place, so that case shows the old bytes put back.
int saveOntoAFullDisk(const std::string& folder, bool hardLinked)
{
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount("brixo-test", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
        return CannotMount;
    const std::string target = folder + "/list.lng";
    kevra::writeFileAtomically(target, "old content");
    const std::string other = folder + "/other.lng";
    if (hardLinked && ::link(target.c_str(), other.c_str()) != 0)
        return CannotMount;
    try {
        kevra::writeFileAtomically(target, std::string(1 << 20, 'x'));
        return Saved;
    } catch (const kevra::IoError& e) {
        if (std::string(e.what()) != "Disk full")
            return WrongError;
    }
    if (TempDir::read(target) != "old content" || (hardLinked && TempDir::read(other) != "old content"))
        return OldFileChanged;
    if (std::distance(std::filesystem::directory_iterator(folder), {}) != (hardLinked ? 2 : 1))
        return TemporaryLeft;
    return Passed;
}

} // namespace

class FullDisk : public testing::TestWithParam<bool> {};

TEST_P(FullDisk, ASaveThatDoesNotFitLeavesTheOldFileAndNoTemporary)
{
    TempDir dir;
    const std::string folder = dir.file("small");
    std::filesystem::create_directory(folder);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = WrongError;
        try {
            code = saveOntoAFullDisk(folder, GetParam());
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    if (code == CannotMount)
        GTEST_SKIP() << "no right to mount a small tmpfs here";
    EXPECT_NE(code, Saved) << "the save reported success";
    EXPECT_NE(code, WrongError) << "the message was not \"Disk full\"";
    EXPECT_NE(code, OldFileChanged);
    EXPECT_NE(code, TemporaryLeft);
    EXPECT_EQ(code, Passed);
}

INSTANTIATE_TEST_SUITE_P(FileBytes, FullDisk, testing::Bool(),
    [](const auto& info) { return info.param ? "HardLinkedWrittenInPlace" : "ReplacedByRename"; });
