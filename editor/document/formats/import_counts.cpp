#include "editor/document/formats/import_counts.h"

namespace brixo::formats {

std::string importSummary(const ImportCounts& c)
{
    const auto n = [](size_t count) { return std::to_string(count); };
    std::string line = "imported " + n(c.entries) + (c.entries == 1 ? " entry: " : " entries: ") + n(c.strings)
                       + (c.strings == 1 ? " string (" : " strings (") + n(c.added) + " new); left out " + n(c.plural)
                       + " plural, " + n(c.fuzzy) + " fuzzy, " + n(c.obsolete) + " obsolete, " + n(c.contextClashes)
                       + (c.contextClashes == 1 ? " context clash" : " context clashes");
    if (c.inlineMarkup > 0)
        line += ", " + n(c.inlineMarkup) + " with inline elements";
    if (c.repeated > 0)
        line += "; " + n(c.repeated) + (c.repeated == 1 ? " string given twice" : " strings given twice")
                + " with another translation, the last kept";
    for (size_t k = 0; k < c.addedLanguages.size(); ++k)
        line += (k == 0 ? (c.addedLanguages.size() == 1 ? "; added language " : "; added languages ") : ", ")
                + c.addedLanguages[k];
    return line;
}

} // namespace brixo::formats
