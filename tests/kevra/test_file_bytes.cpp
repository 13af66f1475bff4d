#include "kevra/core/file_bytes.h"
#include "kevra/core/io_error.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const kevra::IoError& e) {
        return e.what();
    }
    return "no error";
}

// Permission bits bind only an ordinary user, so these checks drop root.
void openUp(const TempDir& dir)
{
    ::chmod(dir.path().c_str(), 0755);
}

} // namespace

TEST(FileBytes, ReadsWhatWasWritten)
{
    TempDir dir;
    std::string bytes(200000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    kevra::writeFileAtomically(dir.file("a.bin"), bytes);
    EXPECT_EQ(kevra::readFileBytes(dir.file("a.bin")), bytes);
}

TEST(FileBytes, ReadErrorsCarryTheSystemTexts)
{
    TempDir dir;
    EXPECT_EQ(errorOf([&] { kevra::readFileBytes(dir.file("missing")); }), "File not found");
    EXPECT_EQ(errorOf([&] { kevra::readFileBytes(dir.path().string()); }), "File access denied");
    EXPECT_FALSE(kevra::fileExists(dir.path().string()));
    EXPECT_FALSE(kevra::fileExists(dir.file("missing")));
}

TEST(FileBytes, UnreadableFileIsAccessDenied)
{
    TempDir dir;
    openUp(dir);
    const auto p = dir.write("secret", "x");
    ::chmod(p.c_str(), 0);
    Unprivileged user;
    if (!user.active())
        GTEST_SKIP() << user.reason();
    EXPECT_EQ(errorOf([&] { kevra::readFileBytes(p); }), "File access denied");
}

TEST(FileBytes, FailedWriteLeavesTheOldFileAndNoTemporary)
{
    TempDir dir;
    const auto p = dir.write("keep.lng", "old content");
    kevra::setWriteFailureAfterForTesting(3);
    EXPECT_EQ(errorOf([&] { kevra::writeFileAtomically(p, "new content that is longer"); }), "Disk full");
    kevra::setWriteFailureAfterForTesting(-1);
    EXPECT_EQ(TempDir::read(p), "old content");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(FileBytes, WritingOverADirectoryOrIntoAMissingFolderFails)
{
    TempDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    EXPECT_EQ(errorOf([&] { kevra::writeFileAtomically(dir.file("sub"), "x"); }), "File access denied");
    EXPECT_EQ(errorOf([&] { kevra::writeFileAtomically(dir.file("no/such/file"), "x"); }), "File not found");
}

TEST(FileBytes, ReplacingKeepsThePermissionBits)
{
    TempDir dir;
    const auto p = dir.write("mode.lng", "x");
    ::chmod(p.c_str(), 0640);
    kevra::writeFileAtomically(p, "y");
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(TempDir::read(p), "y");
}

TEST(FileBytes, ReadOnlyFolderIsAccessDenied)
{
    TempDir dir;
    openUp(dir);
    std::filesystem::create_directory(dir.file("ro"));
    ::chmod(dir.file("ro").c_str(), 0555);
    Unprivileged user;
    if (!user.active())
        GTEST_SKIP() << user.reason();
    EXPECT_EQ(errorOf([&] { kevra::writeFileAtomically(dir.file("ro/x.lng"), "x"); }), "File access denied");
}

TEST(FileBytes, AFileWithoutWritePermissionIsNotReplaced)
{
    TempDir dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0777));
    const auto p = dir.write("read-only.lng", "old content");
    ::chmod(p.c_str(), 0444);
    std::string error;
    {
        Unprivileged nobody;
        if (!nobody.active())
            GTEST_SKIP() << "cannot run as an ordinary user: " << nobody.reason();
        error = errorOf([&] { kevra::writeFileAtomically(p, "new content"); });
    }
    EXPECT_EQ(error, "File access denied");
    EXPECT_EQ(TempDir::read(p), "old content");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}
