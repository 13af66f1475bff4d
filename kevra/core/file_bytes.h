#pragma once

#include "kevra/core/byte_buffer.h"
#include "kevra/core/byte_sink.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct stat;

namespace kevra {

class SaveLock;

// True when a regular file (or a link to one) of that name exists.
bool fileExists(const std::string& path);

// Reads the whole file into memory. Throws IoError ("File not found",
// "File access denied", ...) when it cannot be opened or read.
std::string readFileBytes(const std::string& path);
// The same into a buffer that is not cleared first: for large files. With
// `arrived`, the file is read in pieces and `arrived(start, bytesSoFar,
// expectedSize)` is called after each, so the bytes can be looked at while
// they are fresh. When the file grows while it is read the buffer moves to a
// larger block: `start` then changes, with the bytes so far copied over.
using BytesArrived = std::function<void(const char* start, size_t got, size_t expected)>;
ByteBuffer readFileBuffer(const std::string& path, const BytesArrived& arrived = {});

// A reader that sees the bytes through a window it moves along them:
// `window(data, offset, size, total)` gets `size` bytes from `offset` on at
// `data` (`total`: the size expected in all) and returns where the next
// window must start, from `offset` to offset + size. A window that starts
// where the one before did is a larger one.
using WindowArrived = std::function<size_t(const char* data, size_t offset, size_t size, size_t total)>;

// The same, for a reader that keeps the bytes: a file of kMapFrom bytes or
// more is mapped read-only rather than read, so its bytes stay shared with
// the system's cache of the file. Mapped only when it is a regular file with
// one name (so that our own saves, which write in place only a file with
// several names, replace it by a rename and leave the mapping whole) and
// when it did not change between opening and mapping it; else it is read.
// `window` sees the bytes of a mapped file read into a small buffer of its
// own, a window at a time, never through the mapping: the first touch of
// each page of a fresh mapping costs more than the kernel's copy of it, and
// this way only the pages that lookups read later are ever touched. The
// bytes of a file that is read arrive in one window from offset 0 that
// grows (and moves when the file grew). IoError when a mapped file is
// shortened while its windows are read.
constexpr size_t kMapFrom = size_t(256) << 10;
ByteBuffer mapFileBuffer(const std::string& path, const WindowArrived& window = {});
// A file opened for a reader that goes over it more than once and keeps
// none of its bytes (a dump of a large list): each pass sees all its bytes
// through a window, as mapFileBuffer's `window` does, so no memory the size
// of the file is ever taken. The constructor throws IoError as a read does.
class WindowedFile {
public:
    explicit WindowedFile(const std::string& path);
    ~WindowedFile();
    WindowedFile(const WindowedFile&) = delete;
    WindowedFile& operator=(const WindowedFile&) = delete;

    // Only a regular file can be read again (a pipe gives its bytes once).
    bool regular() const;
    size_t size() const; // of a regular file, as it was opened
    // One pass over a regular file. IoError when a read fails, and
    // ChangedWhileRead when the file changed since it was opened.
    void read(const WindowArrived& window) const;

private:
    int fd_ = -1;
    std::unique_ptr<struct stat> opened_; // what fstat said when it was opened
};

// Test hook: runs in mapFileBuffer after the file was opened and looked at,
// before it is mapped. Empty switches it off.
void setBetweenOpenAndMapForTesting(std::function<void()> hook);

// Saves bytes as the file at path; the one write routine of every save.
// A symbolic link is followed, so the bytes go to its final target (created
// when missing) and the link stays. The new bytes go to a temporary file
// beside the target (".list.lng.XXXXXX.tmp"), flushed and renamed over it,
// when the new file can be given the old one's owner, group, mode, access
// control list and extended attributes (those the system lets us set). A
// file with several hard links, one whose owner, group or ACL cannot be given
// back, or one in a folder that takes no new file is written in place
// instead: a copy of its old bytes is on disk first (save_copy.h), and until
// the new bytes are whole the file reads as no word list (in_place_write.h);
// a copy that a kill leaves is found and put back with interrupted_save.h.
// Temporary files that killed saves left in the folder are removed. The
// save holds the file's SaveLock (save_lock.h) for its whole run; when
// another save holds it longer than saveWait(), SaveLockBusy is thrown and
// nothing is written.
// Standard output, by any of its names (/dev/stdout, /proc/self/fd/1), is
// written through the open descriptor from where it stands, as "-" is.
// On failure the target keeps its old bytes, no temporary file is left, and
// IoError is thrown ("File not found", "File access denied", "Disk full", ...).
void writeFileAtomically(const std::string& path, std::string_view bytes);
// The same with the bytes made while they are written: `write` hands them to
// the sink piece by piece, straight into the temporary file (or a device).
// A file written in place gets them collected first; `write` may then run
// twice. An error `write` throws ends the save the same way.
void writeFileAtomically(const std::string& path, const WriteBytes& write);
// The same under a lock the caller holds already: on this file, or on the
// first of files that are saved as one.
void writeFileAtomically(const std::string& path, std::string_view bytes, SaveLock& held);
void writeFileAtomically(const std::string& path, const WriteBytes& write, SaveLock& held);

// The program's text for a system error number ("File not found", "Disk
// full", ...), the one every file operation here reports; for others the
// system's English text ("Too many levels of symbolic links").
const char* ioErrorText(int err);

// Test hook: when set, writeFileAtomically fails as if the disk were full
// after writing this many bytes of the new file (the temporary one, or the
// target itself when written in place). -1 switches it off.
void setWriteFailureAfterForTesting(long long bytes);

// The steps of a write in place, in order (a restore takes them from
// Unreadable on). BodyPiece comes once per megabyte.
enum class SaveStep {
    CopyWritten,  // the copy of the old bytes is written and synced
    CopyKept,     // ... and under its own name, its folder synced
    Unreadable,   // the file's first bytes say it is no word list
    RoomClaimed,
    BodyPiece,    // new bytes after the first four
    Shortened,
    BodySynced,
    HeadWritten,  // the true first four bytes
    Synced,       // the file holds the new bytes, on disk
    CopyRemoved,
};
// Test hook: called after every step (a test may end the process there, as
// a kill would). An empty function switches it off.
void setSaveStepHookForTesting(std::function<void(SaveStep)> hook);

} // namespace kevra
