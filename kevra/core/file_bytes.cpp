#include "kevra/core/file_bytes.h"

#include "kevra/core/io_error.h"
#include "kevra/core/posix_file.h"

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

} // namespace kevra
