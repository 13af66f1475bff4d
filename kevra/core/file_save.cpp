// Saving a file so that a failed save never damages the file that was there,
// and a successful one leaves the file the user named what it was: the same
// link, the same owner, group, mode and hard links, only new bytes.

#include "kevra/core/file_bytes.h"

#include "kevra/core/io_error.h"
#include "kevra/core/posix_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace kevra {

namespace {

long long g_failAfter = -1;

// An entry of /proc/<process>/fd, by whatever name it is reached
// (/dev/stdout, /dev/fd/1, /proc/self/fd/1): the system's name for an open
// file, which may be a pipe or a file in no folder. Opening it reaches the
// open file itself; what the link reads is only a description of it.
bool isOpenFileEntry(const std::string& path)
{
    char* folder = ::realpath(directoryOf(path).c_str(), nullptr);
    if (!folder)
        return false;
    const std::string resolved(folder);
    std::free(folder);
    return resolved.starts_with("/proc/") && resolved.ends_with("/fd");
}

// Where the bytes of a save go: symbolic links followed to their last target,
// which need not exist yet (a save through a dangling link creates it), or
// to an open file's entry, where `openFile` is set and following stops.
std::string finalTarget(std::string path, bool& openFile)
{
    for (int hops = 0; hops < 40; ++hops) {
        if ((openFile = isOpenFileEntry(path)))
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

// ".list.lng.XXXXXX.tmp" beside "list.lng": a file left by a crash says what
// it belongs to.
std::string temporaryTemplate(const std::string& target)
{
    const auto slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    constexpr size_t kAdded = 1 + 7 + 4; // ".", ".XXXXXX", ".tmp"
    if (name.size() + kAdded > NAME_MAX)
        name.resize(NAME_MAX - kAdded);
    return folder + '.' + name + ".XXXXXX.tmp";
}

constexpr int kSuffixLength = 4; // ".tmp"

// Removes the temporary file on every way out but the rename.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string name) : name_(std::move(name)) {}
    ~TemporaryFile()
    {
        if (!name_.empty())
            ::unlink(name_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& name() const { return name_; }
    void keep() { name_.clear(); }

private:
    std::string name_;
};

} // namespace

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

// Writes all bytes from the start of the file.
int writeAll(int fd, std::string_view bytes, bool countForTest)
{
    if (::lseek(fd, 0, SEEK_SET) < 0 && errno != ESPIPE)
        return errno;
    unsigned long long written = 0;
    return writeOn(fd, bytes, written, countForTest);
}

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

// A rename would drop an access control list of the old file.
bool hasAccessControlList(const std::string& target)
{
    return ::getxattr(target.c_str(), "system.posix_acl_access", nullptr, 0) >= 0;
}

// Writes a temporary file beside the target and renames it over the target.
// Returns false, with nothing left behind and the target untouched, when the
// result would not be the old file with new bytes: its owner, group or mode
// cannot be given to the new file, or the folder takes no new file.
bool saveByRename(const std::string& target, const struct stat* old, const WriteBytes& write)
{
    std::string name = temporaryTemplate(target);
    Fd fd(::mkostemps(name.data(), kSuffixLength, O_CLOEXEC));
    if (fd.get() < 0) {
        if (old && (errno == EACCES || errno == EPERM || errno == EROFS))
            return false;
        throwForErrno(errno);
    }
    TemporaryFile temporary(name);

    const mode_t mode = old ? old->st_mode & 07777 : modeForNewFile();
    if (old) {
        struct stat fresh {};
        if (::fstat(fd.get(), &fresh) != 0)
            throwForErrno(errno);
        if ((fresh.st_uid != old->st_uid || fresh.st_gid != old->st_gid)
            && ::fchown(fd.get(), old->st_uid, old->st_gid) != 0) {
            if (errno == EPERM)
                return false;
            throwForErrno(errno);
        }
    }
    if (::fchmod(fd.get(), mode) != 0)
        throwForErrno(errno);
    if (old) {
        // The system drops a set-group-ID bit it would not let us set.
        struct stat fresh {};
        if (::fstat(fd.get(), &fresh) != 0)
            throwForErrno(errno);
        if ((fresh.st_mode & 07777) != mode)
            return false;
    }

    SaveSink sink(fd.get(), true);
    write(sink);
    if (::fsync(fd.get()) != 0)
        throwForErrno(errno);
    if (::close(fd.release()) != 0)
        throwForErrno(errno);
    if (::rename(temporary.name().c_str(), target.c_str()) != 0) {
        // A folder with the sticky bit lets only the owner replace a file.
        if (old && (errno == EACCES || errno == EPERM))
            return false;
        throwForErrno(errno);
    }
    temporary.keep();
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
// everything about it. The old bytes are read first and put back when the
// write fails part way.
void saveInPlace(const std::string& target, std::string_view bytes)
{
    Fd fd(::open(target.c_str(), O_RDWR | O_CLOEXEC));
    if (fd.get() < 0)
        throwForErrno(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throwForErrno(errno);
    const std::string old = readAll(fd.get(), st);

    auto failWith = [&](int err) {
        writeAll(fd.get(), old, false);
        ::ftruncate(fd.get(), static_cast<off_t>(old.size()));
        ::fsync(fd.get());
        throwForErrno(err);
    };
    // Claiming the room first makes a full disk show before any old byte is
    // overwritten.
    if (bytes.size() > old.size()) {
        const int err = ::posix_fallocate(fd.get(), 0, static_cast<off_t>(bytes.size()));
        if (err != 0 && err != EOPNOTSUPP && err != EINVAL)
            failWith(err);
    }
    if (const int err = writeAll(fd.get(), bytes, true))
        failWith(err);
    if (::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0)
        failWith(errno);
    if (::fsync(fd.get()) != 0)
        failWith(errno);
    if (::close(fd.release()) != 0)
        throwForErrno(errno);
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

namespace {

// `whole`: the bytes when they are at hand already, which spares a write in
// place collecting them.
void save(const std::string& path, const WriteBytes& write, const std::string_view* whole)
{
    bool openFile = false;
    const std::string target = finalTarget(path, openFile);
    if (openFile) { // written through to the open file, whatever it is
        writeIntoSpecialFile(target, write);
        return;
    }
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
    // A rename gives the name a new inode: the other names of a hard-linked
    // file would keep the old bytes.
    const bool keepInode = exists && (old.st_nlink > 1 || hasAccessControlList(target));
    if (!keepInode && saveByRename(target, exists ? &old : nullptr, write))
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
    save(path, [bytes](ByteSink& sink) { sink.write(bytes); }, &bytes);
}

void writeFileAtomically(const std::string& path, const WriteBytes& write)
{
    save(path, write, nullptr);
}

} // namespace kevra
