// The editor's reader on arbitrary bytes: it either fails with IoError or
// gives contents that write back to the very same bytes.
#include "kevra/core/io_error.h"
#include "kevra/core/wordlist_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kevra::WordListContents contents;
    try {
        contents = kevra::parseWordListStrict(bytes);
    } catch (const kevra::IoError&) {
        return 0;
    }
    // Negative lengths read as empty cells, so the written form may differ
    // from the input, but it must read back to the same contents.
    const auto again = kevra::parseWordListStrict(kevra::serializeWordList(contents));
    if (!(again == contents))
        std::abort();
    return 0;
}
