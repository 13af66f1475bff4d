#pragma once

// Small pieces shared by the file reader and the file writer of the core.

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

#include <unistd.h>

namespace kevra {

// Throws the IoError whose text fits the system error number.
[[noreturn]] void throwForErrno(int err);

// Calls `read` (a read(2)-like call) again while a signal interrupts it and
// returns the count it gives; throws the IoError for any other failure.
template <typename Read>
size_t readRetrying(Read&& read)
{
    for (;;) {
        const ssize_t n = read();
        if (n >= 0)
            return static_cast<size_t>(n);
        if (errno != EINTR)
            throwForErrno(errno);
    }
}

// Writes all of `bytes` to `fd` from where it stands, after the `written`
// ones already there (which it counts on). With `countForTest`, the saves'
// test hook may stop it as a full disk would. Returns 0 or the error number.
int writeOn(int fd, std::string_view bytes, unsigned long long& written, bool countForTest);

// The folder part of a path ("." for a bare name).
std::string directoryOf(const std::string& path);

// Where the bytes of a save to `path` go: symbolic links followed to their
// last target. `openFile` tells an entry of /proc/<process>/fd reached by any
// name (/dev/stdout, /dev/fd/3), where following stops.
std::string finalTarget(std::string path, bool& openFile);

// Tells the saves' test hook (setSaveStepHookForTesting) of a step done.
enum class SaveStep;
void saveStepReached(SaveStep step);

// A file descriptor closed when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release()
    {
        int f = fd_;
        fd_ = -1;
        return f;
    }

private:
    int fd_;
};

} // namespace kevra
