#include "kevra/core/posix_file.h"

#include "kevra/core/io_error.h"

#include <cerrno>

namespace kevra {

void throwForErrno(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        throw IoError(io_text::FileNotFound);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        throw IoError(io_text::AccessDenied);
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        throw IoError(io_text::DiskFull);
    default:
        throw IoError(io_text::IoFailure);
    }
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
