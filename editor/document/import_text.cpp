#include "editor/document/import_text.h"

#include "editor/document/document_rules.h"
#include "editor/document/text_index.h"
#include "editor/document/text_lines.h"

#include "kevra/core/file_bytes.h"


namespace brixo {

ImportResult importTextLines(const WordList& list, std::string_view bytes)
{
    const auto lines = textLines(bytes);
    ImportResult result;
    result.lineRead = !lines.empty();

    // Views into the list's rows and into `bytes`: both outlive the set.
    TextIndex<CaseAzText> present(static_cast<size_t>(list.rowCount()) + lines.size());
    for (int j = 0; j < list.rowCount(); ++j)
        present.insert(list.native(j));
    for (auto line : lines)
        if (present.insert(line).second)
            result.rowsToAppend.emplace_back(line);
    return result;
}

ImportResult importTextFile(const WordList& list, const std::string& path)
{
    return importTextLines(list, kevra::readFileBytes(path));
}

} // namespace brixo
