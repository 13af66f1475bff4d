#include "kevra/core/file_bytes.h"

#include "kevra/core/io_error.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kevra {

namespace {

long long g_failAfter = -1;

[[noreturn]] void throwForErrno(int err)
{
    throw IoError(ioErrorText(err));
}

std::string directoryOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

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

// Reads the whole file through `grow(size)`, which must give room for `size`
// bytes in all (keeping those already read) and return where they start.
// After each read of at most `piece` bytes, `arrived(start, got, capacity)`.
template <typename Grow, typename Arrived>
size_t readWholeFile(const std::string& path, Grow&& grow, size_t piece, Arrived&& arrived)
{
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        throwForErrno(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throwForErrno(errno);
    if (S_ISDIR(st.st_mode))
        throw IoError(io_text::AccessDenied);

    // Read straight into a buffer of the file's size; if the file grew, go on
    // with a larger one up to its real end.
    size_t capacity = S_ISREG(st.st_mode) && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
    char* buffer = grow(capacity);
    size_t got = 0;
    for (;;) {
        if (got == capacity) {
            // One more byte than expected tells a file that grew from one
            // that ended where fstat said.
            char probe;
            const ssize_t n = ::read(fd.get(), &probe, 1);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throwForErrno(errno);
            if (n == 0)
                break;
            capacity = std::max<size_t>(2 * capacity, 1 << 16);
            buffer = grow(capacity);
            buffer[got++] = probe;
            continue;
        }
        const ssize_t n = ::read(fd.get(), buffer + got, std::min(piece, capacity - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwForErrno(errno);
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
        arrived(static_cast<const char*>(buffer), got, capacity);
    }
    return got;
}

} // namespace

const char* ioErrorText(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return io_text::FileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return io_text::AccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return io_text::DiskFull;
    default:
        return io_text::IoFailure;
    }
}

bool fileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string readFileBytes(const std::string& path)
{
    std::string bytes;
    bytes.resize(readWholeFile(
        path,
        [&](size_t size) {
            bytes.resize(size);
            return bytes.data();
        },
        SIZE_MAX, [](const char*, size_t, size_t) {}));
    return bytes;
}

ByteBuffer readFileBuffer(const std::string& path, const BytesArrived& arrived)
{
    ByteBuffer buffer;
    // Pieces small enough to stay in the processor's cache for `arrived`.
    constexpr size_t kPiece = 256 << 10;
    const size_t size = readWholeFile(
        path,
        [&](size_t size) {
            ByteBuffer larger(size);
            if (buffer.size())
                std::memcpy(larger.data(), buffer.data(), buffer.size());
            buffer = std::move(larger);
            return buffer.data();
        },
        arrived ? kPiece : SIZE_MAX,
        [&](const char* start, size_t got, size_t expected) {
            if (arrived)
                arrived(start, got, expected);
        });
    buffer.shrink(size);
    return buffer;
}

void setWriteFailureAfterForTesting(long long bytes)
{
    g_failAfter = bytes;
}

void writeFileAtomically(const std::string& path, std::string_view bytes)
{
    struct stat target {};
    const bool targetExists = ::stat(path.c_str(), &target) == 0;
    if (targetExists && S_ISDIR(target.st_mode))
        throw IoError(io_text::AccessDenied);
    // The rename below needs only the folder's permission: without this test
    // a file the user may not write would be replaced all the same.
    if (targetExists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        throwForErrno(errno);

    std::string tmpl = directoryOf(path) + "/.brixo-save-XXXXXX";
    Fd fd(::mkostemp(tmpl.data(), O_CLOEXEC));
    if (fd.get() < 0)
        throwForErrno(errno);
    const std::string tmpName = tmpl;
    auto fail = [&](int err) {
        ::unlink(tmpName.c_str());
        throwForErrno(err);
    };

    size_t written = 0;
    while (written < bytes.size()) {
        size_t want = bytes.size() - written;
        if (g_failAfter >= 0) {
            if (static_cast<long long>(written) >= g_failAfter)
                fail(ENOSPC);
            want = std::min<size_t>(want, static_cast<size_t>(g_failAfter) - written);
        }
        const ssize_t n = ::write(fd.get(), bytes.data() + written, want);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        written += static_cast<size_t>(n);
    }
    if (g_failAfter >= 0 && static_cast<long long>(written) > g_failAfter)
        fail(ENOSPC);

    const mode_t mode = targetExists ? (target.st_mode & 07777) : [] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    if (::fchmod(fd.get(), mode) != 0)
        fail(errno);
    if (::fsync(fd.get()) != 0)
        fail(errno);
    if (::close(fd.release()) != 0)
        fail(errno);
    if (::rename(tmpName.c_str(), path.c_str()) != 0)
        fail(errno);
}

} // namespace kevra
