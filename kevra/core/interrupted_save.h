#pragma once

// A save in place that a kill or a crash interrupted leaves a copy of the
// file's old bytes (save_copy.h). These find it for a file, put it back, or
// throw it away; the editor offers it when it opens the file, brixo-lng
// warns and has "restore".

#include <ctime>
#include <optional>
#include <string>

namespace kevra {

struct InterruptedSave {
    std::string copy;   // where the old bytes are
    std::time_t date;   // when the save that left them began
};

// The newest copy left for the file at `path` (links followed), if any.
std::optional<InterruptedSave> findInterruptedSave(const std::string& path);

// Puts the copy's bytes back into the file, in place and as carefully as a
// save (a kill meanwhile leaves the copy, so this can run again), then
// removes the copy. A file that is gone is made anew. Throws IoError.
void restoreInterruptedSave(const std::string& path, const InterruptedSave& save);

// Removes the copy. Throws IoError.
void discardInterruptedSave(const InterruptedSave& save);

} // namespace kevra
