// The PO reader on arbitrary bytes: it either reads the file or throws the
// one error type; what it read, written again and read back, is the same.
#include "editor/document/formats/po.h"

#include "kevra/core/io_error.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    brixo::formats::PoRead read;
    try {
        read = brixo::formats::readPo(bytes);
    } catch (const kevra::IoError&) {
        return 0;
    }
    // The header's msgid is empty; such messages cannot be written back.
    std::vector<brixo::formats::PoMessage> messages;
    for (const auto& m : read.messages)
        if (!m.id.empty())
            messages.push_back(m);
    const auto again = brixo::formats::readPo(brixo::formats::writePo("f", "L", messages));
    if (again.messages.size() != messages.size())
        std::abort();
    for (size_t i = 0; i < messages.size(); ++i)
        if (again.messages[i].id != messages[i].id || again.messages[i].str != messages[i].str)
            std::abort();
    return 0;
}
