#pragma once

// The temporary files of a save: ".list.lng.XXXXXX.tmp" beside "list.lng",
// so that a file left by a crash says what it belongs to, and the next save
// into that folder can tell it from every other file and remove it.

#include <string>

namespace kevra {

// The mkostemps template for a temporary file beside `target`.
std::string temporaryTemplate(const std::string& target);
inline constexpr int kTemporarySuffixLength = 4; // ".tmp"

// True for a name that temporaryTemplate gives (after mkostemps).
bool isTemporaryName(const std::string& name);

// A temporary file, made and locked. The lock tells a save that is running
// from one that was killed; the file is removed on every way out but keep().
class TemporaryFile {
public:
    // Throws IoError; `err` (when given) gets the error number instead.
    explicit TemporaryFile(const std::string& target, int* err = nullptr);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }
    const std::string& name() const { return name_; }
    // The file was renamed: nothing to remove any more.
    void keep() { name_.clear(); }

private:
    std::string name_;
    int fd_ = -1;
};

// Removes the temporary files that killed saves left in `folder`: our own
// naming, the user's own, unlocked, and older than this call. Nothing else
// is touched; failures are ignored (another save will try again).
void removeLeftTemporaries(const std::string& folder);

} // namespace kevra
