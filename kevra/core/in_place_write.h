#pragma once

// Writing new bytes over a file's own (the same inode, so every hard link
// and attribute stays), in an order that a kill at any point cannot turn
// into a word list that reads without error but holds neither the old rows
// nor the new: until the new bytes are whole and synced, the file's first
// four bytes (the language count) say 0x7FFFFFFF, more names than a file
// under 8 GB can hold, so every reader fails ("Read beyond end of file").
// The true first four bytes are written last. A copy of the old bytes must
// be on disk all the while (writeSaveCopy): it is what puts a file that a
// kill left unreadable back.

#include <string_view>

namespace kevra {

// Returns 0 or the error number; with `countForTest` the saves' test hook may
// stop it as a full disk would.
int overwriteInPlace(int fd, std::string_view bytes, bool countForTest);

// True when the bytes begin with the mark of a write in place that has not
// finished.
bool markedUnfinished(std::string_view bytes);

} // namespace kevra
