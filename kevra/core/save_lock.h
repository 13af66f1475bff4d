#pragma once

// One save of a file at a time, across processes. Two saves of one file that
// run together would mix their bytes when they write in place, so every save
// holds this lock for its whole run: an flock(2) on the file itself, or, for
// a file that does not exist yet, on ".NAME.brixo-lock" beside it (removed
// again). A save by rename gives the name a new inode; the lock then takes
// the new file's along (adopt), and a save that waited on the old inode sees
// that the name moved on and locks the new one. A caller that writes two
// files as one (a list and the file beside it) takes the lock on the first
// and hands it to both writes.

#include "kevra/core/io_error.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kevra {

// Another save of the file held it for the whole wait. Its text names that
// save's process when the system tells it ("Another save of this file is
// running (brixo-lng, process 4242)").
class SaveLockBusy : public IoError {
public:
    using IoError::IoError;
};

class SaveLock {
public:
    // Locks the file at `path` (links followed), waiting at most
    // saveWait() for a save that holds it. Throws SaveLockBusy when that
    // save does not end in time, IoError when the file cannot be opened.
    // A device, a pipe, standard output or a file system without locks is
    // not locked.
    explicit SaveLock(const std::string& path);
    SaveLock(const std::string& path, std::chrono::milliseconds wait);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    const std::string& target() const { return target_; } // `path`, links followed
    // Holds the lock of `fd` (a file renamed over the target) as well, until
    // this lock ends.
    void adopt(int fd);

private:
    std::string target_;
    std::vector<int> fds_;
    std::string lockFile_; // removed when the lock ends
};

// How long a save waits for another save of the same file: 10 s unless set.
std::chrono::milliseconds saveWait();
void setSaveWait(std::chrono::milliseconds wait);

// Test hook: runs when a SaveLock has opened the file it is to lock, before
// it locks it. Empty switches it off.
void setSaveLockOpenedHookForTesting(std::function<void()> hook);

} // namespace kevra
