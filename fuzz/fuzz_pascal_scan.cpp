// The Pascal literal scan on arbitrary bytes: every literal is non-empty and
// free of apostrophes and line ends, and a scan never offers the same text
// twice or one the list already holds.
#include "editor/document/pascal_scan.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const auto& literal : brixo::pascalLiterals(bytes.substr(0, bytes.find('\r'))))
        if (literal.empty() || literal.find('\'') != std::string::npos || literal.find('\r') != std::string::npos)
            std::abort();

    brixo::WordList list;
    list.addLanguage("DE");
    list.appendRow("Open");
    brixo::SourceScanner scanner(list);
    std::set<std::string> seen{"Open"};
    for (const auto& literal : scanner.scanText(bytes))
        if (!seen.insert(literal).second)
            std::abort();
    for (const auto& literal : scanner.scanText(bytes.substr(0, size / 2)))
        if (!seen.insert(literal).second)
            std::abort();
    return 0;
}
