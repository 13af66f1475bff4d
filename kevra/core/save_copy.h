#pragma once

// The copy of a file's old bytes that a save in place keeps on disk until the
// new bytes are whole and synced. A kill or a crash in between leaves it, and
// it leads back to its file: ".list.lng.XXXXXX.brixo-backup" beside
// "list.lng", or, for a file in a folder that takes no new file, a name made
// of the file's absolute path ("%2Fhome%2Fann%2Flist.lng.XXXXXX.brixo-backup")
// under $XDG_STATE_HOME/brixo-editor/. A short header before the old bytes
// names the file as well, so a shortened name cannot mislead, and tells what
// the file held when the save began and what the save writes (size and hash
// of each): only a file in neither state can need the copy.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kevra {

// What a file holds, in brief.
struct FileState {
    unsigned long long size = 0;
    unsigned long long hash = 0; // XXH3, 64 bits
    bool operator==(const FileState&) const = default;
};
FileState stateOf(std::string_view bytes);

struct SaveCopy {
    std::string path;   // the copy itself
    std::string target; // the absolute name of the file when it was saved
    std::time_t date = 0;
    long nanoseconds = 0; // of the date: which of two copies is newer
    // The file when the save began and what the save writes; absent in the
    // copies of earlier versions, which told neither.
    std::optional<FileState> before, after;
};

// The file's name from the root, its folder's links resolved (the file
// itself need not exist). Throws IoError when the folder cannot be found.
std::string absolutePath(const std::string& path);

// Where copies go when a file's own folder takes none:
// $XDG_STATE_HOME/brixo-editor, by default ~/.local/state/brixo-editor.
std::string stateFolder();

// Writes a complete copy of `old`, the bytes of `target`, that a save of
// `fresh` over them keeps; syncs it and its folder, and returns its name. It
// appears under that name only once it is whole. Throws IoError; then no
// copy is left.
std::string writeSaveCopy(const std::string& target, std::string_view old, std::string_view fresh);

// The copies left for `target`, newest first.
std::vector<SaveCopy> saveCopiesOf(const std::string& target);

// The old bytes a copy holds; `header` (when given) gets what its header
// tells. Throws IoError for a file that is not such a copy ("Read beyond
// end of file").
std::string savedBytesOf(const std::string& copy, SaveCopy* header = nullptr);

// Removes a copy and syncs its folder. Throws IoError.
void removeSaveCopy(const std::string& copy);

} // namespace kevra
