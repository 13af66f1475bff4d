#include "kevra/core/interrupted_save.h"

#include "kevra/core/file_bytes.h"
#include "kevra/core/in_place_write.h"
#include "kevra/core/io_error.h"
#include "kevra/core/posix_file.h"
#include "kevra/core/save_copy.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kevra {

namespace {

// The file the copies belong to: links followed; none for an open file's
// entry (/dev/stdout), which no save writes in place.
std::optional<std::string> copiedFile(const std::string& path)
{
    bool openFile = false;
    std::string target;
    try {
        target = finalTarget(path, openFile);
    } catch (const IoError&) {
        return std::nullopt;
    }
    if (openFile)
        return std::nullopt;
    return target;
}

} // namespace

std::optional<InterruptedSave> findInterruptedSave(const std::string& path)
{
    const auto target = copiedFile(path);
    if (!target)
        return std::nullopt;
    const auto copies = saveCopiesOf(*target);
    if (copies.empty())
        return std::nullopt;
    return InterruptedSave{copies.front().path, copies.front().date};
}

void restoreInterruptedSave(const std::string& path, const InterruptedSave& save)
{
    const std::string bytes = savedBytesOf(save.copy);
    const auto target = copiedFile(path);
    if (!target)
        throwForErrno(ENOENT);
    Fd fd(::open(target->c_str(), O_RDWR | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno != ENOENT)
            throwForErrno(errno);
        writeFileAtomically(*target, bytes);
    } else {
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0)
            throwForErrno(errno);
        if (!S_ISREG(st.st_mode))
            throw IoError(io_text::AccessDenied);
        if (const int err = overwriteInPlace(fd.get(), bytes, false))
            throwForErrno(err);
        if (::close(fd.release()) != 0)
            throwForErrno(errno);
    }
    removeSaveCopy(save.copy);
}

void discardInterruptedSave(const InterruptedSave& save)
{
    removeSaveCopy(save.copy);
}

} // namespace kevra
