#include "kevra/core/interrupted_save.h"

#include "kevra/core/file_bytes.h"
#include "kevra/core/in_place_write.h"
#include "kevra/core/io_error.h"
#include "kevra/core/posix_file.h"
#include "kevra/core/save_copy.h"
#include "kevra/core/save_lock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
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

// Why the copy is of no use to the file at `target` any more; none while
// the file needs it, or when that cannot be told (a copy of an earlier
// version, a file gone or unreadable): then it is offered, as it always was.
std::optional<StaleCopy> staleness(const std::string& target, const SaveCopy& copy)
{
    if (!copy.before || !copy.after)
        return std::nullopt;
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    // No state of that save is larger than both; such a file is another's.
    const unsigned long long largest = std::max({copy.before->size, copy.after->size, 4ull});
    if (static_cast<unsigned long long>(st.st_size) > largest)
        return StaleCopy::FileChanged;
    std::string bytes;
    try {
        bytes = readFileBytes(target);
    } catch (const IoError&) {
        return std::nullopt;
    }
    if (markedUnfinished(bytes))
        return std::nullopt;
    const FileState now = stateOf(bytes);
    if (now == *copy.after)
        return StaleCopy::SaveFinished;
    if (now == *copy.before)
        return StaleCopy::SaveNotBegun;
    // New bytes shorter than the mark are written without it: such a file
    // in between tells nothing.
    if (copy.after->size < 4)
        return std::nullopt;
    return StaleCopy::FileChanged;
}

void removeStale(const SaveCopy& copy, StaleCopy why, const StaleCopyRemoved& removed)
{
    try {
        removeSaveCopy(copy.path);
    } catch (const IoError&) {
        return; // another user's, say: left, and still not offered
    }
    if (removed)
        removed(copy.path, why);
}

} // namespace

std::optional<InterruptedSave> findInterruptedSave(const std::string& path, const StaleCopyRemoved& removed)
{
    const auto target = copiedFile(path);
    if (!target)
        return std::nullopt;
    const auto copies = saveCopiesOf(*target);
    if (copies.empty())
        return std::nullopt;
    // A save that runs holds the lock, and its copy is no interrupted one.
    std::optional<SaveLock> lock;
    try {
        lock.emplace(*target, std::chrono::milliseconds(0));
    } catch (const IoError&) {
        return std::nullopt;
    }
    // Newest first: an older copy may be what a restore of a newer one
    // leaves the file needing, so it is judged only once that one is gone.
    for (const SaveCopy& copy : copies) {
        const auto why = staleness(*target, copy);
        if (!why)
            return InterruptedSave{copy.path, copy.date};
        removeStale(copy, *why, removed);
    }
    return std::nullopt;
}

bool restoreInterruptedSave(const std::string& path, const InterruptedSave& save, const StaleCopyRemoved& removed)
{
    SaveCopy copy;
    copy.path = save.copy;
    const std::string bytes = savedBytesOf(save.copy, &copy);
    const auto target = copiedFile(path);
    if (!target)
        throwForErrno(ENOENT);
    SaveLock lock(*target);
    if (const auto why = staleness(*target, copy)) {
        removeStale(copy, *why, removed);
        return false;
    }
    Fd fd(::open(target->c_str(), O_RDWR | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno != ENOENT)
            throwForErrno(errno);
        writeFileAtomically(*target, bytes, lock);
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
    return true;
}

void discardInterruptedSave(const InterruptedSave& save)
{
    removeSaveCopy(save.copy);
}

} // namespace kevra
