// The XLIFF reader on arbitrary bytes: it either reads the table or throws
// the one error type, and every row holds a cell per language.
#include "editor/document/formats/xliff.h"

#include "kevra/core/io_error.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const auto table = brixo::formats::readXliff(bytes);
        for (const auto& row : table.rows)
            if (row.size() != table.languages.size() + 1)
                std::abort();
    } catch (const kevra::IoError&) {
    }
    return 0;
}
