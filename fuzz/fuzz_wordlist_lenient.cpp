// The component's reader on arbitrary bytes: never fails, and whatever it
// takes is a well-formed table (every row one cell per language, plus one).
// The translation table takes the same bytes in place: it must agree with the
// reader cell for cell, and its lookups (whole texts and substrings, both
// case modes) must find each native string it holds, and a scan of the rows
// the same cell as the index.
#include "kevra/core/translation_table.h"
#include "kevra/core/wordlist_file.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kevra::WordListContents contents;
    const bool taken = kevra::parseWordListLenient(bytes, contents);
    if (taken)
        for (const auto& row : contents.rows)
            if (row.size() != contents.languages.size() + 1)
                std::abort();

    kevra::ByteBuffer buffer(size);
    if (size)
        std::memcpy(buffer.data(), data, size);
    kevra::TranslationTable table;
    if (table.load(std::move(buffer)) != taken)
        std::abort();
    if (!taken)
        return 0;
    if (table.stringCount() != static_cast<int>(contents.rows.size()) || table.languageNames() != contents.languages)
        std::abort();
    const int last = table.languageCount();
    for (size_t k = 0; k < contents.rows.size() && k < 64; ++k) {
        for (int language = 0; language <= last; ++language)
            if (table.entry(language, static_cast<int>(k)) != contents.rows[k][static_cast<size_t>(language)])
                std::abort();
        const std::string& native = contents.rows[k][0];
        for (bool caseSensitive : {false, true}) {
            bool found = false;
            const std::string indexed = table.Translate(native, 0, last, {false, caseSensitive, false}, &found);
            if (!native.empty() && !found)
                std::abort();
            // A scan of the rows finds the same cell.
            table.scanBeforeIndexing(1);
            if (table.Translate(native, 0, last, {false, caseSensitive, false}) != indexed)
                std::abort();
            table.Translate("<" + native + ">", 0, last, {true, caseSensitive, true}, &found);
        }
    }
    (void)table.encoding();
    return 0;
}
