#include "kevra/core/byte_sink.h"

#include "kevra/core/file_bytes.h"
#include "kevra/core/io_error.h"

#include <cerrno>
#include <unistd.h>

namespace kevra {

void FdSink::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw IoError(ioErrorText(errno));
        if (n == 0)
            throw IoError(io_text::DiskFull);
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

std::string collectBytes(const WriteBytes& write)
{
    std::string bytes;
    StringSink sink(bytes);
    write(sink);
    return bytes;
}

} // namespace kevra
