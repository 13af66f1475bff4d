#pragma once

// A word list read for one pass over its rows, in order (dump), with the
// editor's strict reader's rules. A regular file is laid out through a
// window and read again through one while its rows are handed on, so a large
// list never takes memory of its size (fresh memory costs more to touch than
// the copies of the file's bytes); standard input and other streams are
// read whole first.

#include "kevra/core/byte_buffer.h"
#include "kevra/core/codepage.h"
#include "kevra/core/file_bytes.h"
#include "kevra/core/wordlist_file.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brixo::lng {

class ListRows {
public:
    // Lays the list out. Throws FileError naming it: "Read beyond end of
    // file" when it is not whole, and the reasons a read fails.
    explicit ListRows(const std::string& path);

    const std::vector<std::string>& languages() const { return layout_.languages; }
    kevra::TextEncoding encoding() const;
    size_t cellsPerRow() const { return layout_.languages.size() + 1; }

    // row(cells) for each row in order: cells[c] is the text of its cell c,
    // valid during the call. Throws FileError ("The file changed while it was
    // read") when a streamed file changed since it was laid out.
    using Row = std::function<void(const std::string_view* cells)>;
    void forEachRow(const Row& row);

private:
    std::string name_;                   // for messages
    std::unique_ptr<kevra::WindowedFile> file_; // a streamed file, open from layout to rows
    kevra::WordListOffsets offsets_;     // and its layout
    kevra::ByteBuffer bytes_;        // else the whole list,
    kevra::WordListLayout layout_;   // and its layout (names and encoding in either case)
};

} // namespace brixo::lng
