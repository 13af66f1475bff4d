#include "kevra/core/posix_file.h"

#include "kevra/core/file_bytes.h"

#include "kevra/core/io_error.h"

#include <cerrno>
#include <cstring>

namespace kevra {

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
        // The system's own English text ("Too many levels of symbolic
        // links"), never one translated by the locale.
        if (const char* text = ::strerrordesc_np(err))
            return text;
        return io_text::IoFailure;
    }
}

void throwForErrno(int err)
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

} // namespace kevra
