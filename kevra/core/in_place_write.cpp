/*
 * Overwrites a file through an open descriptor in stages held apart by syncs: mark, room, body
 * from byte 4, cut to length, true head. The first sync puts the mark on disk ahead of any new
 * byte, and the second puts the body there ahead of the head that makes the file readable. An
 * error ends the sequence at once and leaves the file as it then stands.
 */
#include "kevra/core/in_place_write.h"

#include "kevra/core/file_bytes.h"
#include "kevra/core/posix_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kevra {

namespace {

constexpr size_t kHead = 4;
constexpr char kUnreadableHead[kHead] = {'\xFF', '\xFF', '\xFF', '\x7F'};
constexpr size_t kPiece = size_t(1) << 20;

int writeAt(int fd, off_t at, std::string_view bytes, unsigned long long& written, bool countForTest)
{
    if (::lseek(fd, at, SEEK_SET) < 0)
        return errno;
    return writeOn(fd, bytes, written, countForTest);
}

} // namespace

bool markedUnfinished(std::string_view bytes)
{
    return bytes.starts_with(std::string_view(kUnreadableHead, kHead));
}

int overwriteInPlace(int fd, std::string_view bytes, bool countForTest)
{
    unsigned long long written = 0;  // of the new bytes
    // The mark's four bytes are counted apart, so that the other count holds the new bytes alone.
    unsigned long long ignored = 0;
    // A file shorter than four bytes is no word list either way.
    const size_t head = bytes.size() >= kHead ? kHead : 0;
    if (head) {
        if (const int err = writeAt(fd, 0, {kUnreadableHead, kHead}, ignored, false))
            return err;
        if (::fdatasync(fd) != 0)
            return errno;
        saveStepReached(SaveStep::Unreadable);
    }
    // Claiming the room first makes a full disk show before the new bytes
    // are half written.
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno;
    if (bytes.size() > static_cast<size_t>(st.st_size)) {
        // This call returns its error instead of setting errno. EOPNOTSUPP and EINVAL are passed
        // over: the body is then written without claimed room.
        const int err = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
        if (err != 0 && err != EOPNOTSUPP && err != EINVAL)
            return err;
    }
    saveStepReached(SaveStep::RoomClaimed);
    if (::lseek(fd, static_cast<off_t>(head), SEEK_SET) < 0)
        return errno;
    for (size_t at = head; at < bytes.size(); at += kPiece) {
        if (const int err = writeOn(fd, bytes.substr(at, kPiece), written, countForTest))
            return err;
        saveStepReached(SaveStep::BodyPiece);
    }
    // Cuts off the old tail when the new bytes are fewer, before the true head is written.
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
        return errno;
    saveStepReached(SaveStep::Shortened);
    if (head) {
        if (::fdatasync(fd) != 0)
            return errno;
        saveStepReached(SaveStep::BodySynced);
        if (const int err = writeAt(fd, 0, bytes.substr(0, head), written, countForTest))
            return err;
        saveStepReached(SaveStep::HeadWritten);
    }
    if (::fsync(fd) != 0)
        return errno;
    saveStepReached(SaveStep::Synced);
    return 0;
}

} // namespace kevra
