/*
 * Passes bytes on to a file descriptor, where an errno from writeOn becomes an exception, or
 * gathers them in a string.
 */
#include "kevra/core/byte_sink.h"

#include "kevra/core/posix_file.h"

namespace kevra {

void FdSink::write(std::string_view bytes)
{
    unsigned long long written = 0;
    if (const int err = writeOn(fd_, bytes, written, false))
        throwForErrno(err);
}

std::string collectBytes(const WriteBytes& write)
{
    std::string bytes;
    StringSink sink(bytes);
    write(sink);
    return bytes;
}

} // namespace kevra
