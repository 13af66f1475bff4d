/*
 * Creates the temporary file a save writes beside its target, and clears away those left by
 * processes that died. The constructor has mkostemps complete the template, then takes an flock,
 * which the system drops when the process ends. removeLeftTemporaries relies on that: after
 * checking name, kind, owner and age, it deletes a file only if it gets the lock itself. The
 * template and isTemporaryName must change together.
 */
#include "kevra/core/temporary_file.h"

#include "kevra/core/posix_file.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kevra {

namespace {

constexpr size_t kRandomLength = 6; // mkostemps' "XXXXXX"
constexpr const char* kSuffix = ".tmp";

} // namespace

std::string temporaryTemplate(const std::string& target)
{
    const auto slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    constexpr size_t kAdded = 1 + 1 + kRandomLength + kTemporarySuffixLength; // ".", ".XXXXXX", ".tmp"
    // With a NAME_MAX of 255, kAdded is 12, so a longer name is cut to 243 bytes and the result
    // still fits.
    if (name.size() + kAdded > NAME_MAX)
        name.resize(NAME_MAX - kAdded);
    return folder + '.' + name + '.' + std::string(kRandomLength, 'X') + kSuffix;
}

bool isTemporaryName(const std::string& name)
{
    // "." NAME "." XXXXXX ".tmp", NAME not empty
    const size_t n = name.size();
    if (n < 1 + 1 + 1 + kRandomLength + kTemporarySuffixLength || name.front() != '.' || !name.ends_with(kSuffix))
        return false;
    // For ".a.Ab12Cd.tmp", 13 bytes, this is 13 - 4 - 6 = 3, with the dot before it at 2.
    const size_t random = n - kTemporarySuffixLength - kRandomLength;
    if (name[random - 1] != '.')
        return false;
    for (size_t i = random; i < random + kRandomLength; ++i) {
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    }
    return true;
}

TemporaryFile::TemporaryFile(const std::string& target, int* err)
    : name_(temporaryTemplate(target))
{
    // mkostemps overwrites the X's in name_ itself, which then holds the real path.
    fd_ = ::mkostemps(name_.data(), kTemporarySuffixLength, O_CLOEXEC);
    if (fd_ < 0) {
        const int e = errno;
        name_.clear();
        if (!err)
            throwForErrno(e);
        *err = e;
        return;
    }
    // Held until the file is closed: a save that runs now keeps its file.
    ::flock(fd_, LOCK_EX | LOCK_NB);
}

TemporaryFile::~TemporaryFile()
{
    if (!name_.empty())
        ::unlink(name_.c_str());
    if (fd_ >= 0)
        ::close(fd_);
}

void removeLeftTemporaries(const std::string& folder)
{
    // A second's grace: file times are coarser than the clock.
    const time_t startedBefore = std::time(nullptr) - 1;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int at = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isTemporaryName(name))
            continue;
        struct stat st {};
        // Called at second 100, this spares files from 99 on, including one just created but not
        // yet locked.
        if (::fstatat(at, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != ::geteuid() || st.st_mtime >= startedBefore)
            continue;
        // The name may lead elsewhere by now: the open follows no link and waits on no FIFO, and
        // inode and device must match those checked above.
        Fd file(::openat(at, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        struct stat opened {};
        if (file.get() < 0 || ::fstat(file.get(), &opened) != 0 || opened.st_ino != st.st_ino
            || opened.st_dev != st.st_dev)
            continue;
        // A save that is still writing holds its lock.
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        ::unlinkat(at, name.c_str(), 0);
    }
    ::closedir(dir);
}

} // namespace kevra
