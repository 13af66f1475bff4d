#pragma once

#include <string>

#include <fcntl.h>
#include <unistd.h>

// The baseline reader: read() of the whole file into a buffer of its size,
// with no checks beyond stopping at an error or the end.
inline void plainRead(const std::string& path, char* buffer, size_t size)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, buffer + got, size - got);
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
}
