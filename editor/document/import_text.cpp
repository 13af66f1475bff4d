/*
 * Picks out the lines of a text that the list lacks, using one index over the list's native
 * strings and the lines together. The list is only read here; appending the result is left to the
 * caller.
 */
#include "editor/document/import_text.h"

#include "editor/document/document_rules.h"
#include "editor/document/text_index.h"
#include "editor/document/text_lines.h"

#include "kevra/core/file_bytes.h"

namespace brixo {

ImportResult importTextLines(const WordList& list, std::string_view bytes, LineEnds ends)
{
    const auto lines = textLines(bytes, ends);
    ImportResult result;
    result.lineRead = !lines.empty();
    result.lineFeedsMissed = missesLineFeedEnds(bytes, ends);

    // Views into the list's rows and into `bytes`: both outlive the index.
    std::vector<std::string_view> natives;
    natives.reserve(static_cast<size_t>(list.rowCount()));
    for (int j = 0; j < list.rowCount(); ++j)
        natives.push_back(list.native(j));
    TextIndex<CaseAzText> present(natives.size() + lines.size());
    // The rows go in first, so a line that equals one is not reported as new: with a row "Open",
    // the lines "OPEN", "Save" and "save" yield just "Save".
    present.insertAll(natives, [](size_t) {});
    present.insertAll(lines, [&](size_t i) { result.rowsToAppend.emplace_back(lines[i]); });
    return result;
}

ImportResult importTextFile(const WordList& list, const std::string& path, LineEnds ends)
{
    return importTextLines(list, kevra::readFileBytes(path), ends);
}

} // namespace brixo
