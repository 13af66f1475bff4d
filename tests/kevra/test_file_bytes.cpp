/*
 * Exercises whole-file reading, saving and mapping on real files in temporary folders, and judges
 * the outcome from outside by bytes, inode numbers, owners, modes and folder listings. A new inode
 * tells that a save went by rename, the same inode that it was written in place. Failures are
 * compared as text through errorOf, and namesIn shows whether a save left anything behind.
 * Permission tests build their files first, then drop root through an Unprivileged object, and
 * skip if that does not work. A test that sets a hook for a failing write or a change before
 * mapping puts it back afterwards, so that later saves are not hit.
 */
#include "kevra/core/file_bytes.h"
#include "kevra/core/io_error.h"
#include "support/acl_text.h"
#include "support/state_home.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <cstring>
#include <grp.h>
#include <fcntl.h>
#include <regex>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Turns the outcome of an action into a string, so that success and failure are checked with one
// comparison. Only IoError is caught: an exception of another type passes through and fails the
// test.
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

// Follows links, so for a link it describes the target. When stat fails the test is marked as
// failed but goes on, with a struct of zeros.
struct stat statOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        ADD_FAILURE() << "no file " << path;
    return st;
}

// Uses the overload that does not throw: for a path that is missing or is no link it gives "",
// which then fails the comparison with the expected target.
std::string linkText(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::read_symlink(path, ec).string();
}

// Every name under the folder, relative to it.
std::vector<std::string> namesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    // The iterator lists a symbolic link under its own name and does not descend through it, so
    // links and their targets show up as separate entries.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(entry.path().lexically_relative(folder).string());
    // Directory order is unspecified; sorting lets callers compare the list with a literal one.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// The bytes are i * 7 cut to eight bits. As 7 is odd, any 256 in a row hold each byte value once,
// so zeros, line ends and bytes above 127 must all survive the round trip.
TEST(FileBytes, ReadsWhatWasWritten)
{
    TempDir dir;
    std::string bytes(200000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    kevra::writeFileAtomically(dir.file("a.bin"), bytes);
    EXPECT_EQ(kevra::readFileBytes(dir.file("a.bin")), bytes);
}

// A folder exists but is no file to read: reading it gives the access error rather than "File not
// found", while fileExists says false for it just as for a missing name.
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
    // Created only after the file and its mode are set up, since those steps need the original
    // user. Declared after dir, it is also destroyed before it.
    Unprivileged user;
    if (!user.active())
        GTEST_SKIP() << user.reason();
    EXPECT_EQ(errorOf([&] { kevra::readFileBytes(p); }), "File access denied");
}

// The hook lets 3 bytes through and then reports a full disk, so the failure comes in the middle
// of the new content. The count of 1 at the end shows that the folder holds just the old file.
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

// A save whose bytes come in pieces as they are made: whole when it works;
// when a piece cannot be written, or the writer fails, the old file stays.
TEST(FileBytes, StreamedSaveIsWholeOrLeavesTheOldFile)
{
    // The pieces have 6, 0, 7 and 5 bytes, 18 in all: "first second third". The empty one in the
    // middle must neither end the save nor count as a failure.
    const kevra::WriteBytes pieces = [](kevra::ByteSink& sink) {
        sink.write("first ");
        sink.write("");
        sink.write("second ");
        sink.write("third");
    };
    // Each kind of failure is run both for a save by rename and for one in place, because the old
    // content is kept in a different way in each. A limit of 9 bytes lets the 6 of "first " pass
    // and stops 3 bytes into "second ".
    struct Case {
        std::string name;
        bool hardLinked;     // written in place, its bytes collected first
        long long failAfter; // the test hook; -1 none
        bool writerThrows;
        std::string error;   // "" for a save that works
    } cases[] = {
        {"renamed", false, -1, false, ""},
        {"in place", true, -1, false, ""},
        {"disk full in the second piece", false, 9, false, "Disk full"},
        {"disk full in place", true, 9, false, "Disk full"},
        {"the writer fails", false, -1, true, "Input/output error"},
        {"the writer fails in place", true, -1, true, "Input/output error"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto p = dir.write("keep.lng", "old content");
        // A second name for the same inode is what makes the save write in place; a rename would
        // leave other.lng with the old bytes.
        if (c.hardLinked)
            std::filesystem::create_hard_link(p, dir.file("other.lng"));
        kevra::setWriteFailureAfterForTesting(c.failAfter);
        const std::string error = errorOf([&] {
            kevra::writeFileAtomically(p, [&](kevra::ByteSink& sink) {
                // The writer throws after handing over all its pieces, the latest moment at which
                // it can fail, so even complete new content must not reach the file.
                pieces(sink);
                if (c.writerThrows)
                    throw kevra::IoError("Input/output error");
            });
        });
        // Switched off before any check, so that the limit does not carry over into the next case.
        kevra::setWriteFailureAfterForTesting(-1);
        EXPECT_EQ(error, c.error.empty() ? "no error" : c.error) << c.name;
        const std::string expected = c.error.empty() ? "first second third" : "old content";
        EXPECT_EQ(TempDir::read(p), expected) << c.name;
        if (c.hardLinked) {
            EXPECT_EQ(TempDir::read(dir.file("other.lng")), expected) << c.name;
        }
        // One entry for the file, two with its hard link; one more would be a temporary file left
        // behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), c.hardLinked ? 2 : 1) << c.name;
    }
}

// The existing folder "sub" must be refused as a target and not replaced, and missing parent
// folders are not created on the way to a file.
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
    // Folder mode 0555 forbids new entries, but root is not bound by it, so the save has to run as
    // an ordinary user to meet the refusal.
    Unprivileged user;
    if (!user.active())
        GTEST_SKIP() << user.reason();
    EXPECT_EQ(errorOf([&] { kevra::writeFileAtomically(dir.file("ro/x.lng"), "x"); }), "File access denied");
}

TEST(FileBytes, AFileWithoutWritePermissionIsNotReplaced)
{
    TempDir dir;
    // Anyone may create and rename files in this folder, so a rename over the file would succeed.
    // The refusal must therefore come from the file's own mode, 0444.
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0777));
    const auto p = dir.write("read-only.lng", "old content");
    ::chmod(p.c_str(), 0444);
    // Declared outside the block so that the result outlives the Unprivileged object, and the
    // checks below run after that object is gone.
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

// One arrangement of symbolic links and the file that a save through it must reach. A target of
// "ABSOLUTE" stands for the full path of real.lng, which is not known when the cases are built, as
// each test makes its own temporary folder.
struct LinkCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links; // name, what it points at
    std::string saved;                                      // the name saved to
    std::string target;                                     // the file that must get the bytes
};

class SaveThroughLink : public testing::TestWithParam<LinkCase> {};

TEST_P(SaveThroughLink, TheTargetGetsTheBytesAndTheLinksStay)
{
    const LinkCase& c = GetParam();
    TempDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    dir.write("real.lng", "old");
    dir.write("sub/real.lng", "old");
    for (const auto& [name, pointsAt] : c.links)
        std::filesystem::create_symlink(pointsAt == "ABSOLUTE" ? dir.file("real.lng") : pointsAt, dir.file(name));
    // Taken after the links are made and before the save, so that a leftover temporary file or a
    // lost link shows up as a difference.
    const auto before = namesIn(dir.path());

    kevra::writeFileAtomically(dir.file(c.saved), "new bytes");

    EXPECT_EQ(TempDir::read(dir.file(c.target)), "new bytes");
    for (const auto& [name, pointsAt] : c.links) {
        EXPECT_TRUE(std::filesystem::is_symlink(dir.file(name))) << name;
        // Being a link still is not enough: its text must be unchanged too, so a relative link
        // must not come back as an absolute one.
        EXPECT_EQ(linkText(dir.file(name)), pointsAt == "ABSOLUTE" ? dir.file("real.lng") : pointsAt);
    }
    auto after = before;
    // In the "Dangling" case created.lng is missing before the save and is added to the expected
    // names here. In the other cases the target is there already and the list must stay the same.
    if (!std::count(after.begin(), after.end(), c.target))
        after.push_back(c.target); // a dangling link's target is created
    std::sort(after.begin(), after.end());
    EXPECT_EQ(namesIn(dir.path()), after);
}

// A relative target counts from the folder that holds the link, not from the working directory:
// "../real.lng" in sub/up.lng leads to the top real.lng, not to sub/real.lng. The case names
// become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(FileBytes, SaveThroughLink,
    testing::Values(LinkCase{"Relative", {{"link.lng", "real.lng"}}, "link.lng", "real.lng"},
        LinkCase{"Absolute", {{"link.lng", "ABSOLUTE"}}, "link.lng", "real.lng"},
        LinkCase{"Chain", {{"a.lng", "b.lng"}, {"b.lng", "real.lng"}}, "a.lng", "real.lng"},
        LinkCase{"IntoAFolder", {{"link.lng", "sub/real.lng"}}, "link.lng", "sub/real.lng"},
        LinkCase{"BackOutOfAFolder", {{"sub/up.lng", "../real.lng"}}, "sub/up.lng", "real.lng"},
        LinkCase{"Dangling", {{"link.lng", "created.lng"}}, "link.lng", "created.lng"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the last part of a dangling target may be created. Here its folder is missing, so the save
// fails, and neither the folder nor a plain file in place of the link may appear.
TEST(FileBytes, ADanglingLinkIntoAMissingFolderIsFileNotFoundAndStays)
{
    TempDir dir;
    std::filesystem::create_symlink("nowhere/x.lng", dir.file("link.lng"));
    EXPECT_EQ(errorOf([&] { kevra::writeFileAtomically(dir.file("link.lng"), "x"); }), "File not found");
    EXPECT_EQ(linkText(dir.file("link.lng")), "nowhere/x.lng");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"link.lng"});
}

// The save goes through one name and the bytes are read through the other. The unchanged inode and
// the link count of 2 show that the two names still share one file.
TEST(FileBytes, AHardLinkedFileIsWrittenInPlaceSoEveryNameSeesTheBytes)
{
    TempDir dir;
    const auto a = dir.write("a.lng", "old content");
    const auto b = dir.file("b.lng");
    std::filesystem::create_hard_link(a, b);
    ::chmod(a.c_str(), 0640);
    const ino_t inode = statOf(a).st_ino;

    kevra::writeFileAtomically(a, "new");

    EXPECT_EQ(TempDir::read(b), "new");
    EXPECT_EQ(statOf(a).st_ino, inode);
    EXPECT_EQ(statOf(b).st_nlink, 2u);
    EXPECT_EQ(statOf(a).st_mode & 07777, 0640u);
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.lng", "b.lng"}));
}

TEST(FileBytes, AFailedWriteInPlacePutsTheOldBytesBack)
{
    // The old content has 26 bytes, and the new one is once shorter (5) and once far longer
    // (100000). Putting the old bytes back must thus restore the length as well as the content,
    // whichever way the size was changing.
    for (const std::string& fresh : {std::string("short"), std::string(100000, 'n')}) {
        TempDir dir;
        const auto a = dir.write("a.lng", "old content of some length");
        std::filesystem::create_hard_link(a, dir.file("b.lng"));
        kevra::setWriteFailureAfterForTesting(3);
        EXPECT_EQ(errorOf([&] { kevra::writeFileAtomically(a, fresh); }), "Disk full");
        kevra::setWriteFailureAfterForTesting(-1);
        // Read through the other name, which shows that the old bytes went back into the shared
        // file and not into a new one under a.lng.
        EXPECT_EQ(TempDir::read(dir.file("b.lng")), "old content of some length");
        EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.lng", "b.lng"}));
    }
}

TEST(FileBytes, TheTemporaryFileIsNamedAfterTheTarget)
{
    TempDir dir;
    const auto p = dir.write("list.lng", "old");
    // Non-blocking, so that a save which creates no file makes the read below fail at once instead
    // of hanging the test.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Added after list.lng was written, so that its creation is not reported. The rename at the
    // end of a save is a move and not a creation, which leaves the temporary file as the one to be
    // seen.
    ASSERT_GE(::inotify_add_watch(watch, dir.path().c_str(), IN_CREATE), 0);
    kevra::writeFileAtomically(p, "new");
    // The kernel fills the buffer with inotify_event records, each followed by its name, so it
    // needs the alignment of that struct for the cast below.
    alignas(inotify_event) char events[4096];
    const ssize_t n = ::read(watch, events, sizeof events);
    ::close(watch);
    ASSERT_GT(n, 0);
    const auto* event = reinterpret_cast<const inotify_event*>(events);
    ASSERT_GT(event->len, 0u);
    EXPECT_TRUE(std::regex_match(std::string(event->name), std::regex(R"(\.list\.lng\.[A-Za-z0-9]{6}\.tmp)")))
        << event->name;
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"list.lng"});
}

TEST(FileBytes, RootSavingAnotherUsersFileKeepsItsOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file away";
    const group* users = ::getgrnam("users");
    // Where the system has no group "users", the bare number 100 serves: chown by root needs no
    // entry in the group database.
    const gid_t gid = users ? users->gr_gid : 100;
    TempDir dir;
    const auto p = dir.write("theirs.lng", "old");
    // The owner is changed before the mode is set, as chown may clear mode bits. Mode 0604 gives
    // the group less than others, a combination that a newly created file would hardly get by
    // default.
    ASSERT_EQ(::chown(p.c_str(), Unprivileged::kNobody, gid), 0);
    ::chmod(p.c_str(), 0604);

    kevra::writeFileAtomically(p, "new");

    const struct stat st = statOf(p);
    EXPECT_EQ(st.st_uid, Unprivileged::kNobody);
    EXPECT_EQ(st.st_gid, gid);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(TempDir::read(p), "new");
}

TEST(FileBytes, AGroupMemberSavingASharedFileKeepsItsOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to set up a shared file";
    const group* users = ::getgrnam("users");
    const gid_t gid = users ? users->gr_gid : 100;
    TempDir dir;
    // The member can create files here, so the folder does not stand in the way of a rename. What
    // does is the owner: a new file would belong to the member, who may not give it to root.
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0777));
    const auto p = dir.write("shared.lng", "old content");
    ASSERT_EQ(::chown(p.c_str(), 0, gid), 0);
    ::chmod(p.c_str(), 0664);
    const ino_t inode = statOf(p).st_ino;
    std::string error;
    {
        Unprivileged member({gid});
        if (!member.active())
            GTEST_SKIP() << member.reason();
        error = errorOf([&] { kevra::writeFileAtomically(p, "new"); });
    }
    EXPECT_EQ(error, "no error");
    const struct stat st = statOf(p);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_gid, gid);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    // The same inode shows that the file was written in place, the way in which a member who is
    // not the owner can keep user 0 as its owner.
    EXPECT_EQ(st.st_ino, inode);
    EXPECT_EQ(TempDir::read(p), "new");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"shared.lng"});
}

TEST(FileBytes, AWritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace)
{
    // Gives the test a state folder of its own, listed at the end, where the copies of the old
    // bytes are kept during a save in place.
    StateHome state;
    TempDir dir;
    openUp(dir);
    std::filesystem::create_directory(dir.file("ro"));
    const auto p = dir.write("ro/list.lng", "old content");
    ::chmod(p.c_str(), 0666);
    ::chmod(dir.file("ro").c_str(), 0555);
    const ino_t inode = statOf(p).st_ino;
    std::string saved, failed;
    {
        Unprivileged user;
        if (!user.active())
            GTEST_SKIP() << user.reason();
        saved = errorOf([&] { kevra::writeFileAtomically(p, "new"); });
        // The second save fails after 1 byte, with "new" from the first save as the old content.
        // That content must come back although the folder takes no file beside it.
        kevra::setWriteFailureAfterForTesting(1);
        failed = errorOf([&] { kevra::writeFileAtomically(p, "newer and longer"); });
        kevra::setWriteFailureAfterForTesting(-1);
    }
    EXPECT_EQ(saved, "no error");
    EXPECT_EQ(failed, "Disk full");
    EXPECT_EQ(TempDir::read(p), "new");
    EXPECT_EQ(statOf(p).st_ino, inode);
    EXPECT_EQ(namesIn(dir.file("ro")), std::vector<std::string>{"list.lng"});
    // The listing goes down into subfolders, so a copy left inside brixo-editor would appear as a
    // further entry.
    EXPECT_EQ(namesIn(state.path()), std::vector<std::string>{"brixo-editor"}) << "the copies went";
}

namespace {

bool setAcl(const std::string& path, acl_type_t type, const char* text)
{
    acl_t acl = ::acl_from_text(text);
    // The && keeps acl_set_file from being called when the text could not be parsed; either
    // failure gives false.
    const bool set = acl && ::acl_set_file(path.c_str(), type, acl) == 0;
    ::acl_free(acl);
    return set;
}

// Gives "(none)" when the attribute cannot be read, so that a missing attribute differs from one
// with an empty value, which gives "". A value of more than 256 bytes would also read as "(none)".
std::string attribute(const std::string& path, const char* name)
{
    char value[256];
    const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? "(none)" : std::string(value, static_cast<size_t>(n));
}

} // namespace

// A rename keeps what made the file the user's: its ACL and extended
// attributes go onto the new file, which replaces the old one.
TEST(FileBytes, AccessControlListAndExtendedAttributesSurviveTheRename)
{
    TempDir dir;
    const auto p = dir.write("acl.lng", "old");
    ::chmod(p.c_str(), 0640);
    if (::setxattr(p.c_str(), "user.origin", "from the web", 12, 0) != 0)
        GTEST_SKIP() << "no user extended attributes here: " << std::strerror(errno);
    // An attribute with no bytes in its value still exists, and the save must carry it over like
    // the other.
    ASSERT_EQ(::setxattr(p.c_str(), "user.empty", "", 0, 0), 0);
    // With a mask in the ACL, stat shows the mask in place of the group bits. The file was 0640,
    // and m::rw- makes it 0660, although the owning group itself still has only r--.
    ASSERT_TRUE(setAcl(p, ACL_TYPE_ACCESS, "u::rw-,u:nobody:rw-,g::r--,m::rw-,o::---"));
    const std::string acl = aclText(p);
    ASSERT_NE(acl, "");
    // The second save starts from the file that the first one made, so what was carried over once
    // must be carried over again.
    for (const char* bytes : {"new", "newer"}) {
        const ino_t inode = statOf(p).st_ino;
        kevra::writeFileAtomically(p, bytes);
        EXPECT_EQ(TempDir::read(p), bytes);
        EXPECT_NE(statOf(p).st_ino, inode) << "renamed, not written in place";
        EXPECT_EQ(aclText(p), acl);
        EXPECT_EQ(statOf(p).st_mode & 07777, 0660u) << "the mask is the group bits";
        EXPECT_EQ(attribute(p, "user.origin"), "from the web");
        EXPECT_EQ(attribute(p, "user.empty"), "");
    }
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"acl.lng"});
}

// A folder's default ACL gives every new file in it an ACL; a save's
// temporary file must not hand it on to a file that had none.
TEST(FileBytes, AFileWithoutAnAclGetsNoneFromTheFoldersDefault)
{
    TempDir dir;
    std::filesystem::create_directory(dir.file("shared"));
    if (!setAcl(dir.file("shared"), ACL_TYPE_DEFAULT, "u::rwx,u:nobody:rwx,g::r-x,m::rwx,o::r-x"))
        GTEST_SKIP() << "no access control lists here: " << std::strerror(errno);
    // Created inside the folder, the file inherits an ACL from the default. The next two calls
    // remove it and set a plain mode, which gives a file without an ACL in a folder that hands
    // them out.
    const auto p = dir.write("shared/plain.lng", "old");
    ::removexattr(p.c_str(), "system.posix_acl_access");
    ::chmod(p.c_str(), 0644);
    ASSERT_EQ(aclText(p), "");
    const ino_t inode = statOf(p).st_ino;

    kevra::writeFileAtomically(p, "new");
    EXPECT_EQ(aclText(p), "");
    EXPECT_EQ(statOf(p).st_mode & 07777, 0644u);
    EXPECT_NE(statOf(p).st_ino, inode) << "saved by rename";
    const ino_t second = statOf(p).st_ino;
    kevra::writeFileAtomically(p, "newer");
    EXPECT_NE(statOf(p).st_ino, second);
    EXPECT_EQ(TempDir::read(p), "newer");
    // A file that is new gets the folder's default, as any new file does.
    kevra::writeFileAtomically(dir.file("shared/fresh.lng"), "x");
    EXPECT_NE(aclText(dir.file("shared/fresh.lng")), "");
}

// What a killed save left (".NAME.XXXXXX.tmp", the user's, unlocked, older
// than the save) goes at the next save into that folder; nothing else does.
TEST(FileBytes, TheNextSaveRemovesTemporaryFilesThatKilledSavesLeft)
{
    TempDir dir;
    const auto p = dir.write("list.lng", "old");
    // Names that match the pattern are spared for one reason each: ".list.lng.Fresh1.tmp" is too
    // new and ".list.lng.Locked.tmp" is locked. The other survivors are old and unlocked but miss
    // the pattern: no six-character part, a "-" within it, no name between the dots, or another
    // ending.
    struct Left {
        std::string name;
        bool old;       // written an hour ago
        bool locked;    // a save that runs now holds it
        bool removed;
    } files[] = {
        {".list.lng.Ab12Cd.tmp", true, false, true},
        {".other.lng.9xYz0Q.tmp", true, false, true},
        {".list.lng.Fresh1.tmp", false, false, false},
        {".list.lng.Locked.tmp", true, true, false},
        {".list.lng.tmp", true, false, false},
        {"notes.tmp", true, false, false},
        {".list.lng.Ab12Cd.tmp.bak", true, false, false},
        {".list.lng.Ab-2Cd.tmp", true, false, false},
        {"..Ab12Cd.tmp", true, false, false},
        {".list.lng.Ab12Cd.brixo-backup", true, false, false},
    };
    // The descriptors stay open until the checks are done, because closing one would release its
    // lock.
    std::vector<int> locks;
    for (const auto& f : files) {
        const auto path = dir.write(f.name, "left");
        if (f.old) {
            // Sets both access and modification time to an hour ago, which makes the file older
            // than the save that follows.
            const timespec hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
            ::utimensat(AT_FDCWD, path.c_str(), hourAgo, 0);
        }
        if (f.locked) {
            // An flock lock belongs to the open file and not to the process, so it also stands
            // against a save that opens the same file again from within this test.
            locks.push_back(::open(path.c_str(), O_RDONLY));
            ASSERT_EQ(::flock(locks.back(), LOCK_EX), 0);
        }
    }
    std::filesystem::create_directory(dir.file(".dir.lng.Ab12Cd.tmp"));

    kevra::writeFileAtomically(p, "new");

    for (const auto& f : files)
        EXPECT_EQ(std::filesystem::exists(dir.file(f.name)), !f.removed) << f.name;
    EXPECT_TRUE(std::filesystem::exists(dir.file(".dir.lng.Ab12Cd.tmp")));
    for (const int fd : locks)
        ::close(fd);
}

// The leftover has a matching name, is an hour old and is not locked; its owner is all that sets
// it apart from one that would be removed.
TEST(FileBytes, TemporaryFilesOfAnotherUserAreLeftAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a file away";
    TempDir dir;
    const auto p = dir.write("list.lng", "old");
    const auto theirs = dir.write(".list.lng.Ab12Cd.tmp", "theirs");
    ASSERT_EQ(::chown(theirs.c_str(), Unprivileged::kNobody, Unprivileged::kNobody), 0);
    const timespec hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ::utimensat(AT_FDCWD, theirs.c_str(), hourAgo, 0);
    kevra::writeFileAtomically(p, "new");
    EXPECT_TRUE(std::filesystem::exists(theirs));
}

TEST(FileBytes, APipeIsWrittenNotReplaced)
{
    TempDir dir;
    const auto p = dir.file("pipe");
    ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
    // The reading end is open first, so the save's open does not wait; the
    // bytes fit in the pipe.
    const int reader = ::open(p.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    kevra::writeFileAtomically(p, "through the pipe");
    char buffer[64];
    const ssize_t n = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    // A failed read gives -1, which as a size_t would be a huge length; the limit at 0 turns it
    // into an empty string and a plain mismatch.
    const std::string received(buffer, static_cast<size_t>(std::max<ssize_t>(n, 0)));
    EXPECT_EQ(received, "through the pipe");
    // Looks at the entry itself, which must still be a pipe: a save by rename would have put a
    // regular file under its name.
    struct stat st {};
    ASSERT_EQ(::lstat(p.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"pipe"});
}

// /proc/self/fd/N and /dev/fd/N name an open file (what /dev/stdout leads
// to): a pipe has no path to follow, and a file reached that way is the open
// file, which a rename would leave holding the old bytes.
TEST(FileBytes, AnOpenFilesNameIsWrittenThroughToTheOpenFile)
{
    // Non-blocking at both ends, so a save that does not reach the pipe gives an empty read
    // instead of a test that waits forever.
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_NONBLOCK), 0);
    for (const std::string folder : {"/proc/self/fd/", "/dev/fd/"}) {
        // The text contains the folder, so the bytes of one round cannot pass for those of the
        // other.
        kevra::writeFileAtomically(folder + std::to_string(ends[1]), "through " + folder);
        char buffer[64];
        const ssize_t n = ::read(ends[0], buffer, sizeof buffer);
        EXPECT_EQ(std::string(buffer, static_cast<size_t>(std::max<ssize_t>(n, 0))), "through " + folder);
    }
    ::close(ends[0]);
    ::close(ends[1]);

    TempDir dir;
    const auto p = dir.file("out.lng");
    dir.write("out.lng", "old");
    const int fd = ::open(p.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct stat before {}, after {};
    ASSERT_EQ(::fstat(fd, &before), 0);
    kevra::writeFileAtomically("/proc/self/fd/" + std::to_string(fd), "new bytes");
    ASSERT_EQ(::stat(p.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    char buffer[64];
    // Reads through the descriptor opened before the save, from offset 0 whatever its position.
    // After a rename it would still give "old", even with the right bytes under the path.
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    ::close(fd);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(std::max<ssize_t>(n, 0))), "new bytes");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"out.lng"});
}

// Standard output by any of its names is the descriptor the process holds:
// written from where it stands and in its mode, as "-" is, never opened anew
// (which would start at 0 and overwrite what the shell put before).
TEST(FileBytes, StandardOutputByAnyNameIsWrittenWhereItStands)
{
    // In the second mode the 7 bytes of "header\n" leave the descriptor at offset 7, and LIST must
    // follow there. In the third it stands at 0 in a file of 16 bytes: LIST replaces "0123", and
    // the other 12 stay because nothing may cut the file.
    struct Mode {
        const char* name;
        std::string before;   // the file's bytes before
        int flags;
        std::string written;  // through the descriptor before the save
        std::string after;
    } modes[] = {
        {"appended (>> log)", "header\n", O_WRONLY | O_APPEND, "", "header\nLIST"},
        {"after a header ({ echo header; ...; } > out)", "", O_WRONLY | O_TRUNC, "header\n", "header\nLIST"},
        {"read and write (1<> file)", "0123456789ABCDEF", O_RDWR, "", "LIST456789ABCDEF"},
    };
    TempDir dir;
    std::filesystem::create_symlink("/dev/stdout", dir.file("my-output"));
    for (const std::string name : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1", "OWN", "my-output"}) {
        for (const auto& m : modes) {
            const auto p = dir.write("out", m.before);
            // A child process does the save, so that the test program's own standard output is not
            // redirected.
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // Status 2 means that this setup failed, 1 that the save threw and 0 that it
                // worked. The child leaves by _exit, which runs no destructors and flushes no
                // buffers, so it neither removes the shared temporary folder nor prints the
                // parent's pending output twice.
                const int fd = ::open(p.c_str(), m.flags);
                if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0
                    || ::write(STDOUT_FILENO, m.written.data(), m.written.size()) != ssize_t(m.written.size()))
                    ::_exit(2);
                // Built in the child, where getpid gives the child's own number; the same path
                // with the parent's number would name another process's output.
                const std::string path = name == "OWN" ? "/proc/" + std::to_string(::getpid()) + "/fd/1"
                                         : name.front() == '/' ? name
                                                               : dir.file(name);
                try {
                    kevra::writeFileAtomically(path, "LIST");
                } catch (...) {
                    ::_exit(1);
                }
                ::_exit(0);
            }
            int status = 0;
            // Waits for the child before the file is read, since the bytes are complete only once
            // it has ended.
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << ", " << m.name;
            EXPECT_EQ(TempDir::read(p), m.after) << name << ", " << m.name;
        }
    }
}

TEST(FileBytes, ErrorsNameTheirCause)
{
    TempDir dir;
    // a.lng and b.lng point at each other, so following either one never reaches a file.
    std::filesystem::create_symlink("b.lng", dir.file("a.lng"));
    std::filesystem::create_symlink("a.lng", dir.file("b.lng"));
    // A single name of 300 bytes is over the 255 that the usual Linux file systems allow.
    const std::string longName = dir.file(std::string(300, 'n'));
    struct {
        const char* what;
        std::function<void()> action;
        std::string error;
    } cases[] = {
        {"saving into a loop of links", [&] { kevra::writeFileAtomically(dir.file("a.lng"), "x"); },
            "Too many levels of symbolic links"},
        {"reading a loop of links", [&] { kevra::readFileBytes(dir.file("a.lng")); },
            "Too many levels of symbolic links"},
        {"saving to a name too long", [&] { kevra::writeFileAtomically(longName, "x"); }, "File name too long"},
        {"reading a missing file", [&] { kevra::readFileBytes(dir.file("missing")); }, "File not found"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.action), c.error) << c.what;
    EXPECT_STREQ(kevra::ioErrorText(ENOSPC), "Disk full");
    EXPECT_STREQ(kevra::ioErrorText(EACCES), "File access denied");
    EXPECT_STREQ(kevra::ioErrorText(EIO), "Input/output error");
    EXPECT_STREQ(kevra::ioErrorText(EMFILE), "Too many open files");
}

// A file that a reader keeps is mapped only where nothing but a rename is
// likely to change it; the bytes are the file's either way.
TEST(FileBytes, OnlyALargeRegularFileWithOneNameIsMapped)
{
    TempDir dir;
    // Each block of 4096 bytes begins with the next letter from a to z, so a window put one block
    // off would not match, which a file of nothing but x could not show.
    std::string large(kevra::kMapFrom + 12345, 'x');
    for (size_t i = 0; i < large.size(); i += 4096)
        large[i] = static_cast<char>('a' + i / 4096 % 26);
    const auto one = dir.write("one.lng", large);
    // One byte below the size from which files are mapped. linked.lng below is large enough, but
    // its second name rules it out.
    const auto small = dir.write("small.lng", large.substr(0, kevra::kMapFrom - 1));
    const auto linked = dir.write("linked.lng", large);
    std::filesystem::create_hard_link(linked, dir.file("other-name.lng"));

    const struct {
        std::string path, bytes;
        bool mapped;
    } cases[] = {{one, large, true}, {small, large.substr(0, kevra::kMapFrom - 1), false}, {linked, large, false}};
    for (const auto& c : cases) {
        // What the windows showed, put together where they said it stands.
        std::string seen;
        const kevra::ByteBuffer buffer =
            kevra::mapFileBuffer(c.path, [&](const char* data, size_t offset, size_t size, size_t) {
                // Only ever grows, so a window over bytes already seen does not cut off what
                // stands after them.
                seen.resize(std::max(seen.size(), offset + size));
                seen.replace(offset, size, data, size);
                // The return value is where the next window should start; the end of this one
                // means that all of it was used.
                return offset + size;
            });
        EXPECT_EQ(buffer.mapped(), c.mapped) << c.path;
        EXPECT_EQ(buffer.view(), c.bytes) << c.path;
        // Holds for the unmapped cases too, so the callback must be given the whole content
        // whether the file was mapped or read.
        EXPECT_EQ(seen, c.bytes) << c.path;
    }
    EXPECT_EQ(errorOf([&] { kevra::mapFileBuffer(dir.file("missing.lng")); }), "File not found");
    EXPECT_EQ(errorOf([&] { kevra::mapFileBuffer(dir.path().string()); }), "File access denied");
}

// A reader moves its window where it needs it: back to the start of what it
// could not use yet, and, when it asks for no progress, the same start
// again, which gets it a larger window.
TEST(FileBytes, AMappedFileIsSeenThroughWindowsWhereTheReaderAsks)
{
    TempDir dir;
    std::string large(3 * kevra::kMapFrom + 777, 'x');
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>('a' + i * 7 % 26);
    const auto path = dir.write("list.lng", large);
    // A reader either leaves bytes for the next window or insists on a least size, never both, so
    // the checks below can tell the two kinds of move apart.
    const struct {
        const char* name;
        size_t keep;   // bytes of each window the reader leaves for the next
        size_t needed; // a window of fewer bytes than this, short of the end, is taken as no progress
    } readers[] = {{"takes all", 0, 0}, {"leaves 1000 bytes", 1000, 0}, {"needs a 700,000-byte window", 0, 700000}};
    for (const auto& r : readers) {
        std::vector<std::pair<size_t, size_t>> windows; // offset, size
        bool right = true;
        kevra::mapFileBuffer(path, [&](const char* data, size_t offset, size_t size, size_t total) {
            windows.emplace_back(offset, size);
            right = right && total == large.size() && std::string_view(data, size) == large.substr(offset, size);
            // Returning the window's own start asks for the same place again with more bytes.
            // Short of the end only, as a window that reaches the end cannot grow.
            if (size < r.needed && offset + size < total)
                return offset;
            // Leaves at most half of the window, so that there is progress even when it is smaller
            // than keep: of 600 bytes, a reader that would leave 1000 leaves 300.
            return offset + size - std::min(r.keep, size / 2);
        });
        EXPECT_TRUE(right) << r.name;
        ASSERT_FALSE(windows.empty());
        EXPECT_EQ(windows.front().first, 0u) << r.name;
        EXPECT_EQ(windows.back().first + windows.back().second, large.size()) << r.name;
        for (size_t i = 1; i < windows.size(); ++i) {
            const auto [before, beforeSize] = windows[i - 1];
            // Repeats the reader's own sum to find the start it asked for.
            const size_t asked = before + beforeSize - std::min(r.keep, beforeSize / 2);
            // The size alone decides here. The last window may be small because the file ends, but
            // it has no successor and so is never the earlier one of a pair.
            const bool noProgress = beforeSize < r.needed;
            EXPECT_EQ(windows[i].first, noProgress ? before : asked) << r.name << " window " << i;
            if (noProgress) {
                EXPECT_GT(windows[i].second, beforeSize) << r.name << " window " << i;
            }
        }
    }
}

TEST(FileBytes, AFileChangedBetweenOpeningAndMappingIsReadInstead)
{
    // Twice the mapping size and under one name, so it would be mapped if nothing changed.
    const std::string large(kevra::kMapFrom * 2, 'x');
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> changes = {
        {"shortened", [](const std::string& path) { ::truncate(path.c_str(), kevra::kMapFrom); }},
        {"rewritten in place",
         [&](const std::string& path) {
             const int fd = ::open(path.c_str(), O_WRONLY);
             ASSERT_EQ(::pwrite(fd, "new", 3, 0), 3);
             // Leaves the access time alone and moves the modification time 5 seconds on. The size
             // is the same after this change, so the time has to give it away.
             struct timespec later[2] = {{0, UTIME_OMIT}, {statOf(path).st_mtim.tv_sec + 5, 0}};
             ::futimens(fd, later); // a coarse clock may not tell the write
             ::close(fd);
         }},
        {"given a second name", [](const std::string& path) { std::filesystem::create_hard_link(path, path + ".2"); }},
    };
    for (const auto& [what, change] : changes) {
        TempDir dir;
        const auto path = dir.write("list.lng", large);
        // The change runs after mapFileBuffer has opened the file and before it maps it. Its own
        // copy of change is captured because a lambda could not capture a structured binding
        // before C++20.
        kevra::setBetweenOpenAndMapForTesting([&, change = change] { change(path); });
        const kevra::ByteBuffer buffer = kevra::mapFileBuffer(path);
        // The hook refers to this round's path, so it must be gone before path is.
        kevra::setBetweenOpenAndMapForTesting({});
        EXPECT_FALSE(buffer.mapped()) << what;
        // Compared with the file as it is now and not with large, since two of the changes alter
        // its content.
        EXPECT_EQ(buffer.view(), TempDir::read(path)) << what;
    }
}
