// The component's reader on arbitrary bytes: never fails, and whatever it
// takes is a well-formed table (every row one cell per language, plus one).
#include "kevra/core/wordlist_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kevra::WordListContents contents;
    if (!kevra::parseWordListLenient(bytes, contents))
        return 0;
    for (const auto& row : contents.rows)
        if (row.size() != contents.languages.size() + 1)
            std::abort();
    return 0;
}
