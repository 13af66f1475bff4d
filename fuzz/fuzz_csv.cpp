// The CSV reader on arbitrary bytes: it either reads the table or throws the
// one error type; the table, written again and read back, is the same.
#include "editor/document/formats/csv.h"

#include "kevra/core/io_error.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kevra::WordListContents table;
    try {
        table = brixo::formats::readCsv(bytes);
    } catch (const kevra::IoError&) {
        return 0;
    }
    if (brixo::formats::readCsv(brixo::formats::writeCsv(table)) != table)
        std::abort();
    return 0;
}
