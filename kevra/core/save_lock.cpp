#include "kevra/core/save_lock.h"

#include "kevra/core/posix_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace kevra {

namespace {

std::atomic<long long> g_waitMs{10000};
std::function<void()> g_openedHook;

constexpr const char* kLockSuffix = ".brixo-lock";

// ".list.lng.brixo-lock" beside "list.lng", shortened to fit as a name.
std::string lockFileOf(const std::string& target)
{
    const auto slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    const size_t added = 1 + std::char_traits<char>::length(kLockSuffix);
    if (name.size() + added > NAME_MAX)
        name.resize(NAME_MAX - added);
    return folder + '.' + name + kLockSuffix;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// "brixo-lng, process 4242" for the process that holds the flock on the
// file, from /proc/locks; empty when the system does not tell.
std::string holderOf(const struct stat& file)
{
    FILE* locks = std::fopen("/proc/locks", "re");
    if (!locks)
        return {};
    long holder = -1, sameInode = -1;
    char line[256];
    while (std::fgets(line, sizeof line, locks)) {
        // "3: FLOCK  ADVISORY  WRITE 4242 08:01:131090 0 EOF"; a waiter's
        // line has "->" before FLOCK and is left out by the match.
        char type[16], kind[16], mode[16];
        long pid = 0;
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        if (std::sscanf(line, "%*d: %15s %15s %15s %ld %x:%x:%llu", type, kind, mode, &pid, &major, &minor, &inode) != 7
            || std::string_view(type) != "FLOCK" || inode != file.st_ino)
            continue;
        if (makedev(major, minor) == file.st_dev) {
            holder = pid;
            break;
        }
        sameInode = pid; // a file system whose device numbers stat gives otherwise
    }
    std::fclose(locks);
    if (holder < 0)
        holder = sameInode;
    if (holder <= 0)
        return {};
    std::string text = "process " + std::to_string(holder);
    if (FILE* comm = std::fopen(("/proc/" + std::to_string(holder) + "/comm").c_str(), "re")) {
        char name[64] = {};
        if (std::fgets(name, sizeof name, comm)) {
            std::string program(name);
            while (!program.empty() && program.back() == '\n')
                program.pop_back();
            if (!program.empty())
                text = program + ", " + text;
        }
        std::fclose(comm);
    }
    return text;
}

void closeQuietly(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

} // namespace

std::chrono::milliseconds saveWait()
{
    return std::chrono::milliseconds(g_waitMs.load());
}

void setSaveWait(std::chrono::milliseconds wait)
{
    g_waitMs = std::max<long long>(0, wait.count());
}

void setSaveLockOpenedHookForTesting(std::function<void()> hook)
{
    g_openedHook = std::move(hook);
}

SaveLock::SaveLock(const std::string& path) : SaveLock(path, saveWait()) {}

SaveLock::SaveLock(const std::string& path, std::chrono::milliseconds wait)
{
    bool openFile = false;
    target_ = finalTarget(path, openFile);
    if (openFile)
        return;
    const std::string& target = target_;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + wait;
    auto pause = std::chrono::milliseconds(1);
    const std::string lockFile = lockFileOf(target);
    for (;;) {
        struct stat st {};
        const bool exists = ::stat(target.c_str(), &st) == 0;
        if (!exists && errno != ENOENT)
            throwForErrno(errno);
        if (exists && !S_ISREG(st.st_mode))
            return; // written through, never in place: nothing to mix
        int fd = -1;
        if (exists) {
            fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            if (fd < 0 && errno == EACCES) // a file the user may write but not read
                fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
            if (fd < 0) {
                if (errno == ENOENT) // removed meanwhile
                    continue;
                throwForErrno(errno);
            }
        } else {
            fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
            if (fd < 0 && errno == EACCES)
                fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            if (fd < 0)
                return; // a folder that takes no file: the save itself fails
        }
        if (g_openedHook)
            g_openedHook();
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            if (err == EINTR) {
                closeQuietly(fd);
                continue;
            }
            if (err != EWOULDBLOCK) { // a file system without locks: saves run as they always did
                closeQuietly(fd);
                return;
            }
            struct stat held {};
            const bool known = ::fstat(fd, &held) == 0;
            closeQuietly(fd);
            const auto now = Clock::now();
            if (now >= deadline) {
                const std::string holder = known ? holderOf(held) : std::string();
                throw SaveLockBusy(holder.empty() ? "Another save of this file is running"
                                                  : "Another save of this file is running (" + holder + ')');
            }
            std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
            pause = std::min(pause * 2, std::chrono::milliseconds(50));
            continue;
        }
        // Locked; but the save that held it may have renamed a new file
        // over the name meanwhile, or made the file: then the lock is on
        // what the name no longer stands for.
        struct stat locked {}, named {};
        const bool ok = ::fstat(fd, &locked) == 0;
        if (exists) {
            if (ok && ::stat(target.c_str(), &named) == 0 && sameFile(locked, named)) {
                fds_.push_back(fd);
                return;
            }
        } else if (ok && ::stat(lockFile.c_str(), &named) == 0 && sameFile(locked, named)) {
            if (::stat(target.c_str(), &named) != 0 && errno == ENOENT) {
                fds_.push_back(fd);
                lockFile_ = lockFile;
                return;
            }
            ::unlink(lockFile.c_str()); // ours while we hold it; the file is there now
        }
        closeQuietly(fd);
    }
}

SaveLock::~SaveLock()
{
    // Removed while it is still locked: a save that waits on it then finds
    // the name gone and looks again.
    if (!lockFile_.empty())
        ::unlink(lockFile_.c_str());
    for (const int fd : fds_)
        ::close(fd);
}

void SaveLock::adopt(int fd)
{
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy >= 0)
        fds_.push_back(copy);
}

} // namespace kevra
