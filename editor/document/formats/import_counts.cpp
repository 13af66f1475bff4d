/*
 * Puts the counts of an import into one line of text and takes control characters out of language
 * names. Both share ImportCounts: cleanLanguageName raises a count in it while a file is read, and
 * importSummary only reads it, so the summary belongs after the strings, added and addedLanguages
 * members are set.
 */
#include "editor/document/formats/import_counts.h"

namespace brixo::formats {

std::string importSummary(const ImportCounts& c)
{
    const auto n = [](size_t count) { return std::to_string(count); };
    // This opening part is given even when its counts are zero; the clauses after it appear only
    // when they have something to tell.
    std::string line = "imported " + n(c.entries) + (c.entries == 1 ? " entry: " : " entries: ") + n(c.strings)
                       + (c.strings == 1 ? " string (" : " strings (") + n(c.added) + " new); left out " + n(c.plural)
                       + " plural, " + n(c.fuzzy) + " fuzzy, " + n(c.obsolete) + " obsolete, " + n(c.contextClashes)
                       + (c.contextClashes == 1 ? " context clash" : " context clashes");
    if (c.inlineMarkup > 0)
        line += ", " + n(c.inlineMarkup) + " with inline elements";
    if (c.emptyMsgid > 0)
        line += ", " + n(c.emptyMsgid) + " with an empty msgid";
    if (c.repeated > 0)
        line += "; " + n(c.repeated) + (c.repeated == 1 ? " string given twice" : " strings given twice")
                + " with another translation, the last kept";
    if (c.repeatedSame > 0)
        line += "; " + n(c.repeatedSame) + (c.repeatedSame == 1 ? " string given twice" : " strings given twice")
                + " without another translation";
    // The sum lets one lead-in serve both counts, and the comma is added only when the second
    // follows the first.
    if (c.emptyNative + c.nulBytes > 0) {
        line += "; imported as they are: ";
        if (c.emptyNative > 0)
            line += n(c.emptyNative) + " with an empty native string" + (c.nulBytes > 0 ? ", " : "");
        if (c.nulBytes > 0)
            line += n(c.nulBytes) + " with a NUL byte";
    }
    if (c.languageNames > 0)
        line += "; " + n(c.languageNames) + (c.languageNames == 1 ? " language name" : " language names")
                + " without its control characters";
    // One line, however many languages a file brings: the first ten by name.
    constexpr size_t kNamed = 10;
    const size_t added = c.addedLanguages.size();
    // Twelve added languages give ten names, then "and 2 more"; the lead-in goes before the first
    // name only.
    for (size_t k = 0; k < added && k < kNamed; ++k)
        line += (k == 0 ? (added == 1 ? "; added language " : "; added languages ") : ", ") + c.addedLanguages[k];
    if (added > kNamed)
        line += " and " + n(added - kNamed) + " more";
    return line;
}

std::string cleanLanguageName(std::string_view name, ImportCounts& counts)
{
    std::string clean;
    clean.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        // Unsigned, so that bytes from 0x80 up pass the test against 0x20 below. C2 also leads
        // U+00A0 to U+00BF, whose second byte is above 9F; those are kept.
        const auto c = static_cast<unsigned char>(name[i]);
        // C1 controls are U+0080..U+009F, in UTF-8 C2 80..C2 9F.
        if (c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) <= 0x9F
            && static_cast<unsigned char>(name[i + 1]) >= 0x80) {
            ++i;
            continue;
        }
        if (c >= 0x20 && c != 0x7F)
            clean += name[i];
    }
    // Bytes are only ever dropped, so an equal size means an unchanged name: it keeps its outer
    // blanks and is not counted.
    if (clean.size() == name.size())
        return clean;
    const size_t first = clean.find_first_not_of(' ');
    // "\t German" becomes "German". A name with nothing but blanks left becomes empty, which the
    // caller has to handle.
    clean = first == std::string::npos ? std::string() : clean.substr(first, clean.find_last_not_of(' ') - first + 1);
    ++counts.languageNames;
    return clean;
}

} // namespace brixo::formats
