#pragma once

// Small pieces shared by the file reader and the file writer of the core.

#include <string>

#include <unistd.h>

namespace kevra {

// Throws the IoError whose text fits the system error number.
[[noreturn]] void throwForErrno(int err);

// The folder part of a path ("." for a bare name).
std::string directoryOf(const std::string& path);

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
