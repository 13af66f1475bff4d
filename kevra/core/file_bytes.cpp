#include "kevra/core/file_bytes.h"

#include "kevra/core/io_error.h"
#include "kevra/core/posix_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kevra {

namespace {

// Reads the whole file through `grow(size)`, which must give room for `size`
// bytes in all (keeping those already read) and return where they start.
// After each read of at most `piece` bytes, `arrived(start, got, capacity)`.
// The file opened for reading, and what fstat says of it; IoError when it
// cannot be opened or is a folder.
int openForReading(const std::string& path, struct stat& st)
{
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        throwForErrno(errno);
    if (::fstat(fd.get(), &st) != 0)
        throwForErrno(errno);
    if (S_ISDIR(st.st_mode))
        throw IoError(io_text::AccessDenied);
    return fd.release();
}

template <typename Grow, typename Arrived>
size_t readWholeFile(const Fd& fd, const struct stat& st, Grow&& grow, size_t piece, Arrived&& arrived)
{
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
            if (readRetrying([&] { return ::read(fd.get(), &probe, 1); }) == 0)
                break;
            capacity = std::max<size_t>(2 * capacity, 1 << 16);
            buffer = grow(capacity);
            buffer[got++] = probe;
            continue;
        }
        const size_t n = readRetrying([&] { return ::read(fd.get(), buffer + got, std::min(piece, capacity - got)); });
        if (n == 0)
            break;
        got += n;
        arrived(static_cast<const char*>(buffer), got, capacity);
    }
    return got;
}

template <typename Grow, typename Arrived>
size_t readWholeFile(const std::string& path, Grow&& grow, size_t piece, Arrived&& arrived)
{
    struct stat st {};
    const Fd fd(openForReading(path, st));
    return readWholeFile(fd, st, grow, piece, arrived);
}

// Reads an open file into a ByteBuffer, handing `arrived` the bytes in
// pieces small enough to stay in the processor's cache.
ByteBuffer readIntoBuffer(const Fd& fd, const struct stat& st, const BytesArrived& arrived)
{
    ByteBuffer buffer;
    constexpr size_t kPiece = 256 << 10;
    const size_t size = readWholeFile(
        fd, st,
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

// Hands a file's `total` bytes to `window` a window at a time, each read
// into one buffer that stays in the processor's cache, from where the
// window before asked; a window that asks for no progress gets a larger one.
// A full window lies in one huge page: its 64 small pages would cost a
// fault each, several times what one huge page costs.
void readWindows(int fd, size_t total, const WindowArrived& window)
{
    constexpr size_t kWindow = 256 << 10;
    constexpr size_t kHugePage = size_t(2) << 20;
    size_t room = std::min(kWindow, total);
    const auto take = [&](size_t size) {
        return std::unique_ptr<char, TableFree>(
            static_cast<char*>(allocateTable(size < kWindow ? size : std::max(size, kHugePage))));
    };
    auto buffer = take(room);
    for (size_t offset = 0; offset < total;) {
        const size_t want = std::min(room, total - offset);
        for (size_t got = 0; got < want;) {
            const size_t n = readRetrying([&] {
                return ::pread(fd, buffer.get() + got, want - got, static_cast<off_t>(offset + got));
            });
            if (n == 0)
                throw IoError(io_text::ReadBeyondEnd); // shortened since it was mapped
            got += n;
        }
        const size_t next = window(buffer.get(), offset, want, total);
        if (offset + want == total)
            break;
        if (next == offset) {
            room *= 2;
            buffer = take(room);
        }
        offset = next;
    }
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_nlink == b.st_nlink
        && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec
        && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

std::function<void()> betweenOpenAndMapForTesting;

} // namespace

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
    struct stat st {};
    const Fd fd(openForReading(path, st));
    return readIntoBuffer(fd, st, arrived);
}

ByteBuffer mapFileBuffer(const std::string& path, const WindowArrived& window)
{
    struct stat st {};
    const Fd fd(openForReading(path, st));
    const auto read = [&](const struct stat& now) {
        if (!window)
            return readIntoBuffer(fd, now, {});
        return readIntoBuffer(fd, now, [&](const char* start, size_t got, size_t expected) {
            window(start, 0, got, expected);
        });
    };
    // Only a file that nothing but a rename of a whole new file is likely to
    // change: one name, a regular file, large enough for a mapping to pay.
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_size < static_cast<off_t>(kMapFrom)
        || static_cast<unsigned long long>(st.st_size) > SIZE_MAX)
        return read(st);
    if (betweenOpenAndMapForTesting)
        betweenOpenAndMapForTesting();
    const auto size = static_cast<size_t>(st.st_size);
    // Not populated: its pages are mapped as lookups reach them.
    void* p = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd.get(), 0);
    if (p == MAP_FAILED)
        return read(st);
    ByteBuffer buffer = ByteBuffer::mapping(static_cast<const char*>(p), size);
    // Changed since it was opened (shortened, rewritten, linked): read instead.
    struct stat now {};
    if (::fstat(fd.get(), &now) != 0 || !sameFile(st, now))
        return read(now);
    if (window)
        readWindows(fd.get(), size, window);
    return buffer;
}

WindowedFile::WindowedFile(const std::string& path) : opened_(std::make_unique<struct stat>())
{
    fd_ = openForReading(path, *opened_);
}

bool WindowedFile::regular() const
{
    return S_ISREG(opened_->st_mode) && static_cast<unsigned long long>(opened_->st_size) <= SIZE_MAX;
}

size_t WindowedFile::size() const
{
    return regular() ? static_cast<size_t>(opened_->st_size) : 0;
}

WindowedFile::~WindowedFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void WindowedFile::read(const WindowArrived& window) const
{
    const auto changed = [&] {
        struct stat now {};
        return ::fstat(fd_, &now) != 0 || !sameFile(*opened_, now);
    };
    try {
        readWindows(fd_, size(), window);
    } catch (const IoError&) {
        if (changed()) // a shortened file ends a read early
            throw IoError(io_text::ChangedWhileRead);
        throw;
    }
    if (changed())
        throw IoError(io_text::ChangedWhileRead);
}

void setBetweenOpenAndMapForTesting(std::function<void()> hook)
{
    betweenOpenAndMapForTesting = std::move(hook);
}

} // namespace kevra
