// Saving a file so that a failed save never damages the file that was there,
// and a successful one leaves the file the user named what it was: the same
// link, the same owner, group, mode, access control list, extended attributes
// and hard links, only new bytes.

#include "kevra/core/file_bytes.h"

#include "kevra/core/in_place_write.h"
#include "kevra/core/io_error.h"
#include "kevra/core/posix_file.h"
#include "kevra/core/save_copy.h"
#include "kevra/core/save_lock.h"
#include "kevra/core/temporary_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace kevra {

namespace {

long long g_failAfter = -1;
std::function<void(SaveStep)> g_stepHook;

// The folder of an entry of /proc/<process>/fd, by whatever name it is
// reached (/dev/stdout, /dev/fd/1, /proc/self/fd/1): the system's name for
// an open file, which may be a pipe or a file in no folder. Opening it
// reaches the open file itself; what the link reads is only a description
// of it. Empty for any other folder.
std::string openFileFolder(const std::string& path)
{
    char* folder = ::realpath(directoryOf(path).c_str(), nullptr);
    if (!folder)
        return {};
    const std::string resolved(folder);
    std::free(folder);
    return resolved.starts_with("/proc/") && resolved.ends_with("/fd") ? resolved : std::string();
}

// Our own descriptor 1 by any name: /proc/<our id>/fd/1, or the same under
// /proc/<our id>/task/<thread>/.
bool isOwnStandardOutput(const std::string& entry)
{
    if (entry.substr(entry.find_last_of('/') + 1) != "1")
        return false;
    const std::string folder = openFileFolder(entry);
    const std::string own = "/proc/" + std::to_string(::getpid()) + '/';
    return folder == own + "fd" || (folder.starts_with(own + "task/") && folder.ends_with("/fd"));
}

} // namespace

std::string finalTarget(std::string path, bool& openFile)
{
    for (int hops = 0; hops < 40; ++hops) {
        if ((openFile = !openFileFolder(path).empty()))
            return path;
        std::string link(PATH_MAX, '\0');
        ssize_t n = 0;
        for (;;) {
            n = ::readlink(path.c_str(), link.data(), link.size());
            if (n < 0 || static_cast<size_t>(n) < link.size())
                break;
            link.resize(2 * link.size());
        }
        if (n < 0) {
            if (errno == EINVAL || errno == ENOENT) // not a link, or nothing there yet
                return path;
            throwForErrno(errno);
        }
        link.resize(static_cast<size_t>(n));
        path = link.front() == '/' ? link : directoryOf(path) + '/' + link;
    }
    throwForErrno(ELOOP);
}

void saveStepReached(SaveStep step)
{
    if (g_stepHook)
        g_stepHook(step);
}

int writeOn(int fd, std::string_view bytes, unsigned long long& written, bool countForTest)
{
    size_t done = 0;
    while (done < bytes.size()) {
        size_t want = bytes.size() - done;
        if (countForTest && g_failAfter >= 0) {
            const auto limit = static_cast<unsigned long long>(g_failAfter);
            if (written >= limit)
                return ENOSPC;
            want = static_cast<size_t>(std::min<unsigned long long>(want, limit - written));
        }
        const ssize_t n = ::write(fd, bytes.data() + done, want);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        done += static_cast<size_t>(n);
        written += static_cast<unsigned long long>(n);
    }
    return 0;
}

namespace {

// The new file's bytes as the writer hands them over. With `startWriteback`
// each piece is sent on to the disk at once, so that the disk works while
// the next piece is made and the fsync at the end has little left to wait for.
class SaveSink final : public ByteSink {
public:
    SaveSink(int fd, bool startWriteback) : fd_(fd), startWriteback_(startWriteback) {}
    void write(std::string_view bytes) override
    {
        const unsigned long long from = written_;
        if (const int err = writeOn(fd_, bytes, written_, true))
            throwForErrno(err);
        if (startWriteback_) // only a request: its failure changes nothing
            ::sync_file_range(fd_, static_cast<off_t>(from), static_cast<off_t>(written_ - from), SYNC_FILE_RANGE_WRITE);
    }

private:
    int fd_;
    bool startWriteback_;
    unsigned long long written_ = 0;
};

mode_t modeForNewFile()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

bool isAccessControlList(const std::string& name)
{
    return name == "system.posix_acl_access" || name == "system.posix_acl_default";
}

// Gives the new file every extended attribute of the old one that the system
// lets us set; one it refuses (a name space only the system or root may
// write) is left out, as it would be by any copy.
void copyExtendedAttributes(const std::string& from, int to)
{
    std::vector<char> names;
    for (;;) {
        const ssize_t size = ::listxattr(from.c_str(), nullptr, 0);
        if (size <= 0) {
            if (size == 0 || errno == ENOTSUP)
                return;
            throwForErrno(errno);
        }
        names.resize(static_cast<size_t>(size));
        const ssize_t n = ::listxattr(from.c_str(), names.data(), names.size());
        if (n >= 0) {
            names.resize(static_cast<size_t>(n));
            break;
        }
        if (errno != ERANGE) // grew meanwhile: ask again
            throwForErrno(errno);
    }
    std::vector<char> value;
    for (size_t at = 0; at < names.size();) {
        const std::string name(names.data() + at);
        at += name.size() + 1;
        if (isAccessControlList(name)) // copied as such, below
            continue;
        ssize_t n = -1;
        for (;;) {
            const ssize_t size = ::getxattr(from.c_str(), name.c_str(), nullptr, 0);
            if (size < 0)
                break;
            value.resize(static_cast<size_t>(size));
            n = ::getxattr(from.c_str(), name.c_str(), value.data(), value.size());
            if (n >= 0 || errno != ERANGE)
                break;
        }
        if (n < 0) {
            // Removed meanwhile, or not ours to read (a write-only file).
            if (errno == ENODATA || errno == EACCES || errno == EPERM)
                continue;
            throwForErrno(errno);
        }
        if (::fsetxattr(to, name.c_str(), value.data(), static_cast<size_t>(n), 0) != 0 && errno != EPERM
            && errno != ENOTSUP && errno != EACCES)
            throwForErrno(errno);
    }
}

// The access control list is the extended attribute the kernel keeps it in,
// copied as it stands (no libacl needed): a 4-byte version, then 8 bytes for
// each entry. Owner, group and others alone are the mode, no list of its own.
constexpr const char* kAccessAcl = "system.posix_acl_access";
constexpr size_t kAclHeader = 4, kAclEntry = 8, kAclEntriesOfTheMode = 3;

bool isExtendedAcl(size_t size)
{
    return size > kAclHeader + kAclEntriesOfTheMode * kAclEntry;
}

// Gives the new file the old one's access control list, or none when the old
// file had none: a folder's default ACL gives every new file one. False when
// the system refuses it (a write in place keeps it).
bool copyAccessControlList(const std::string& from, int to)
{
    std::vector<char> acl;
    ssize_t n = -1;
    for (;;) {
        const ssize_t size = ::getxattr(from.c_str(), kAccessAcl, nullptr, 0);
        if (size < 0)
            break;
        acl.resize(static_cast<size_t>(size));
        n = ::getxattr(from.c_str(), kAccessAcl, acl.data(), acl.size());
        if (n >= 0 || errno != ERANGE)
            break;
    }
    if (n < 0 && errno != ENODATA && errno != ENOTSUP)
        throwForErrno(errno);
    if (n >= 0 && isExtendedAcl(static_cast<size_t>(n))) {
        if (::fsetxattr(to, kAccessAcl, acl.data(), static_cast<size_t>(n), 0) != 0) {
            if (errno == EPERM || errno == ENOTSUP)
                return false;
            throwForErrno(errno);
        }
        return true;
    }
    // The folder's default ACL: gone, the mode set after this is the file's.
    const ssize_t inherited = ::fgetxattr(to, kAccessAcl, nullptr, 0);
    if (inherited < 0 && errno != ENODATA && errno != ENOTSUP)
        throwForErrno(errno);
    if (inherited >= 0 && ::fremovexattr(to, kAccessAcl) != 0 && errno != ENODATA)
        throwForErrno(errno);
    return true;
}

// Writes a temporary file beside the target and renames it over the target.
// Returns false, with nothing left behind and the target untouched, when the
// result would not be the old file with new bytes: its owner, group, mode or
// ACL cannot be given to the new file, or the folder takes no new file.
bool saveByRename(const std::string& target, const struct stat* old, const WriteBytes& write, SaveLock& lock)
{
    int err = 0;
    TemporaryFile temporary(target, &err);
    if (temporary.fd() < 0) {
        if (old && (err == EACCES || err == EPERM || err == EROFS))
            return false;
        throwForErrno(err);
    }
    const int fd = temporary.fd();

    const mode_t mode = old ? old->st_mode & 07777 : modeForNewFile();
    if (old) {
        struct stat fresh {};
        if (::fstat(fd, &fresh) != 0)
            throwForErrno(errno);
        if ((fresh.st_uid != old->st_uid || fresh.st_gid != old->st_gid)
            && ::fchown(fd, old->st_uid, old->st_gid) != 0) {
            if (errno == EPERM)
                return false;
            throwForErrno(errno);
        }
        copyExtendedAttributes(target, fd);
        if (!copyAccessControlList(target, fd))
            return false;
    }
    if (::fchmod(fd, mode) != 0)
        throwForErrno(errno);
    if (old) {
        // The system drops a set-group-ID bit it would not let us set.
        struct stat fresh {};
        if (::fstat(fd, &fresh) != 0)
            throwForErrno(errno);
        if ((fresh.st_mode & 07777) != mode)
            return false;
    }

    SaveSink sink(fd, true);
    write(sink);
    if (::fsync(fd) != 0)
        throwForErrno(errno);
    // Renamed while it is still open and locked: until then no other save
    // takes it for one a kill left behind.
    if (::rename(temporary.name().c_str(), target.c_str()) != 0) {
        // A folder with the sticky bit lets only the owner replace a file.
        if (old && (errno == EACCES || errno == EPERM))
            return false;
        throwForErrno(errno);
    }
    temporary.keep();
    // The name stands for the new file now: a save that waits looks there.
    lock.adopt(fd);
    return true;
}

std::string readAll(int fd, const struct stat& st)
{
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    for (;;) {
        if (got == bytes.size())
            bytes.resize(std::max<size_t>(2 * bytes.size(), 4096));
        const size_t n = readRetrying(
            [&] { return ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got)); });
        if (n == 0)
            break;
        got += n;
    }
    bytes.resize(got);
    return bytes;
}

// Writes the new bytes into the file itself, keeping its inode and so
// everything about it. A copy of the old bytes is on disk first and goes
// only when the new bytes are; a failed write puts the old bytes back.
void saveInPlace(const std::string& target, std::string_view bytes)
{
    Fd fd(::open(target.c_str(), O_RDWR | O_CLOEXEC));
    if (fd.get() < 0)
        throwForErrno(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throwForErrno(errno);
    const std::string old = readAll(fd.get(), st);
    const std::string copy = writeSaveCopy(target, old, bytes);

    if (const int err = overwriteInPlace(fd.get(), bytes, true)) {
        // Put back the same careful way; if that fails too, the copy stays
        // for the next open to offer.
        if (overwriteInPlace(fd.get(), old, false) == 0) {
            try {
                removeSaveCopy(copy);
            } catch (const IoError&) {
            }
        }
        throwForErrno(err);
    }
    if (::close(fd.release()) != 0)
        throwForErrno(errno);
    try {
        removeSaveCopy(copy);
    } catch (const IoError&) {
        // The new bytes are saved; a copy left over is only offered again.
    }
}

// A device or a pipe takes the bytes as they come; it is never replaced.
void writeIntoSpecialFile(const std::string& target, const WriteBytes& write)
{
    Fd fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
    if (fd.get() < 0)
        throwForErrno(errno);
    if (::lseek(fd.get(), 0, SEEK_SET) < 0 && errno != ESPIPE)
        throwForErrno(errno);
    SaveSink sink(fd.get(), false);
    write(sink);
    if (::close(fd.release()) != 0)
        throwForErrno(errno);
}

} // namespace

void setWriteFailureAfterForTesting(long long bytes)
{
    g_failAfter = bytes;
}

void setSaveStepHookForTesting(std::function<void(SaveStep)> hook)
{
    g_stepHook = std::move(hook);
}

namespace {

// `whole`: the bytes when they are at hand already, which spares a write in
// place collecting them.
void save(const std::string& path, const WriteBytes& write, const std::string_view* whole, SaveLock* held)
{
    bool openFile = false;
    const std::string target = finalTarget(path, openFile);
    if (openFile) {
        if (isOwnStandardOutput(target)) {
            // As "-": from where it stands, in its own mode (appending), cut
            // short nowhere. Opened anew it would start at 0.
            FdSink out(STDOUT_FILENO);
            write(out);
            return;
        }
        writeIntoSpecialFile(target, write); // written through to the open file, whatever it is
        return;
    }
    // Held to the end: what is looked at below is what is written.
    std::optional<SaveLock> own;
    SaveLock& lock = held ? *held : own.emplace(target);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        throwForErrno(errno);
    if (exists && S_ISDIR(old.st_mode))
        throw IoError(io_text::AccessDenied);
    // A rename needs only the folder's permission: without this test a file
    // the user may not write would be replaced all the same.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        throwForErrno(errno);

    if (exists && !S_ISREG(old.st_mode)) {
        writeIntoSpecialFile(target, write);
        return;
    }
    removeLeftTemporaries(directoryOf(target));
    // A rename gives the name a new inode: the other names of a hard-linked
    // file would keep the old bytes.
    const bool keepInode = exists && old.st_nlink > 1;
    if (!keepInode && saveByRename(target, exists ? &old : nullptr, write, lock))
        return;
    // Written in place, the new bytes must be whole before the first old
    // byte is overwritten: their size claims the room first.
    if (whole)
        return saveInPlace(target, *whole);
    const std::string bytes = collectBytes(write);
    saveInPlace(target, bytes);
}

} // namespace

void writeFileAtomically(const std::string& path, std::string_view bytes)
{
    save(path, [bytes](ByteSink& sink) { sink.write(bytes); }, &bytes, nullptr);
}

void writeFileAtomically(const std::string& path, const WriteBytes& write)
{
    save(path, write, nullptr, nullptr);
}

void writeFileAtomically(const std::string& path, std::string_view bytes, SaveLock& held)
{
    save(path, [bytes](ByteSink& sink) { sink.write(bytes); }, &bytes, &held);
}

void writeFileAtomically(const std::string& path, const WriteBytes& write, SaveLock& held)
{
    save(path, write, nullptr, &held);
}

} // namespace kevra
