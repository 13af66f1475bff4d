#pragma once

// A save in place that a kill or a crash interrupted leaves a copy of the
// file's old bytes (save_copy.h). These find it for a file, put it back, or
// throw it away; the editor offers it when it opens the file, brixo-lng
// warns and has "restore".
//
// A copy is offered only while the file needs it: while it is in the
// unfinished state of that save (marked as no word list, in_place_write.h).
// A kill after the new bytes were whole (while the copy was removed), or
// before the file was touched, leaves a copy that would only undo a save or
// change nothing; so would one whose file was written since. Such a stale
// copy is removed when it is found, and the caller is told. Copies written
// by earlier versions tell nothing of the save and are offered as they
// always were.

#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace kevra {

struct InterruptedSave {
    std::string copy;   // where the old bytes are
    std::time_t date;   // when the save that left them began
};

// Why a copy was stale.
enum class StaleCopy {
    SaveFinished, // the file holds what the save wrote
    SaveNotBegun, // the file holds what it held before the save
    FileChanged,  // the file holds other bytes
};
// Told of each stale copy removed.
using StaleCopyRemoved = std::function<void(const std::string& copy, StaleCopy why)>;

// The newest copy left for the file at `path` (links followed) that the file
// needs, if any. Newer stale copies are removed on the way; nothing is
// looked at while a save of the file runs.
std::optional<InterruptedSave> findInterruptedSave(const std::string& path, const StaleCopyRemoved& removed = {});

// Puts the copy's bytes back into the file, in place and as carefully as a
// save (a kill meanwhile leaves the copy, so this can run again), then
// removes the copy. A file that is gone is made anew. It runs under the
// file's save lock and looks at the file again first: when the copy has
// become stale, it is removed and the file is left as it is (false).
// Throws IoError.
bool restoreInterruptedSave(const std::string& path, const InterruptedSave& save,
                            const StaleCopyRemoved& removed = {});

// Removes the copy. Throws IoError.
void discardInterruptedSave(const InterruptedSave& save);

} // namespace kevra
