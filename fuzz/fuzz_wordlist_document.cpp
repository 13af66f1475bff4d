// The editor's document read from arbitrary bytes: it fails exactly when the
// reader into strings fails, holds the same texts, and saves (also after
// language and cell edits) the bytes the plain writer gives for its texts.
#include "editor/document/word_list.h"
#include "kevra/core/io_error.h"
#include "kevra/core/wordlist_file.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void checkSave(const brixo::WordList& list)
{
    check(list.toFileBytes().view() == kevra::serializeWordList(list.toContents()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kevra::WordListContents expected;
    bool readable = true;
    try {
        expected = kevra::parseWordListStrict(bytes);
    } catch (const kevra::IoError&) {
        readable = false;
    }
    kevra::ByteBuffer buffer(size);
    if (size)
        std::memcpy(buffer.data(), data, size);
    brixo::WordList list;
    try {
        list = brixo::WordList::fromFileBytes(std::move(buffer));
    } catch (const kevra::IoError&) {
        check(!readable);
        return 0;
    }
    check(readable);
    check(list.toContents() == expected);
    checkSave(list);

    const auto before = list.snapshot();
    list.addLanguage("new");
    if (list.rowCount() > 0) {
        list.setTranslation(0, list.languageCount() - 1, "x");
        list.setNative(list.rowCount() - 1, "last");
    }
    checkSave(list);
    list.deleteLanguage(0);
    checkSave(list);
    list.restoreSnapshot(before);
    check(list.toContents() == expected);
    return 0;
}
