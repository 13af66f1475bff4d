#include "editor/document/formats/xliff_parts.h"

#include "kevra/core/codepage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace brixo::formats::xliff_parts {

namespace {

// The layout writeXliff gives, read without a general parser: files of
// hundreds of megabytes are common, and a general parser spends most of
// the import there. It takes only exactly that layout, with texts that are
// plainly well formed (our five entities, valid UTF-8, no character XML
// forbids); anything else, even what is valid XML, is left to libxml2.
class OwnLayout {
public:
    explicit OwnLayout(std::string_view bytes) : bytes_(bytes), rest_(bytes) {}

    std::optional<ImportRead> read()
    {
        Units units;
        units.limitCellsTo(bytes_.size());
        std::string original, tag, note, source, target;
        if (!take("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"))
            return std::nullopt;
        while (take("  <file original=\"")) {
            tag.clear(), note.clear();
            if (!text(original, '"') || !take("\" source-language=\"en\""))
                return std::nullopt;
            if (take(" target-language=\"") && !(text(tag, '"') && take("\"")))
                return std::nullopt;
            if (!take(" datatype=\"plaintext\">\n    <header>\n      <note from=\"") || !take(kLanguageNote)
                || !take("\">") || !text(note, '<') || !take("</note>\n    </header>\n    <body>\n"))
                return std::nullopt;
            units.startFile(note, tag);
            if (units.overLimit)
                return std::nullopt; // libxml2's reading names the fault
            // A unit's place is its byte offset until a note needs its line.
            for (size_t at = bytes_.size() - rest_.size(); take("      <trans-unit id=\"");
                 at = bytes_.size() - rest_.size()) {
                if (!digits() || !take("\""))
                    return std::nullopt;
                take(" approved=\"yes\""); // a translated unit's, which reads alike
                if (!take(" xml:space=\"preserve\">\n        <source>") || !text(source, '<') || !take("</source>\n"))
                    return std::nullopt;
                // (Exports before the states wrote a bare <target>, and none for an empty one.)
                target.clear();
                if ((take("        <target state=\"translated\">") || take("        <target state=\"new\">")
                     || take("        <target>"))
                    && !(text(target, '<') && take("</target>\n")))
                    return std::nullopt;
                if (!take("      </trans-unit>\n"))
                    return std::nullopt;
                units.add(source, std::move(target), at);
                if (units.overLimit)
                    return std::nullopt;
            }
            if (!take("    </body>\n  </file>\n"))
                return std::nullopt;
        }
        if (!take("</xliff>\n") || !rest_.empty() || units.languages.empty())
            return std::nullopt;
        units.offsetsToLines(bytes_);
        return std::move(units).read();
    }

private:
    std::string_view bytes_, rest_;

    bool take(std::string_view literal)
    {
        if (rest_.substr(0, literal.size()) != literal)
            return false;
        rest_.remove_prefix(literal.size());
        return true;
    }

    bool digits()
    {
        size_t n = 0;
        while (n < rest_.size() && rest_[n] >= '0' && rest_[n] <= '9')
            ++n;
        rest_.remove_prefix(n);
        return n > 0;
    }

    // The text up to `end` (not taken), its entities decoded, into `out`.
    bool text(std::string& out, char end)
    {
        const size_t stop = rest_.find(end);
        if (stop == std::string_view::npos)
            return false;
        const std::string_view raw = rest_.substr(0, stop);
        rest_.remove_prefix(stop);
        out.clear();
        const char* p = raw.data();
        const size_t n = raw.size();
        size_t from = 0, i = 0;
        bool nonAscii = false;
        while (i < n) {
            if (i + 8 <= n) {
                uint64_t v;
                std::memcpy(&v, p + i, 8);
                if (!(mayNeedLook(v) | (v & kHighs))) {
                    i += 8;
                    continue;
                }
            }
            for (const size_t blockEnd = std::min(n, i + 8); i < blockEnd; ++i) {
                const auto b = static_cast<unsigned char>(p[i]);
                if (b >= 0x80) {
                    nonAscii = true;
                    continue;
                }
                if (((b == '\t' || b == '\n') && end == '<') || (b >= 0x20 && b != '&' && b != '<' && b != '>' && b != '"'))
                    continue; // (an attribute's TAB and LF would read as blanks)
                if (b != '&')
                    return false; // a bare CR, a control character, markup: not as we write
                static constexpr std::pair<std::string_view, char> kEntities[] = {
                    {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#13;", '\r'}};
                const std::string_view at = raw.substr(i);
                const auto* e = std::find_if(std::begin(kEntities), std::end(kEntities),
                                             [&](const auto& entity) { return at.substr(0, entity.first.size()) == entity.first; });
                if (e == std::end(kEntities))
                    return false;
                out.append(p + from, i - from).push_back(e->second);
                i += e->first.size() - 1;
                from = i + 1;
            }
        }
        out.append(p + from, n - from);
        if (nonAscii) {
            if (!kevra::isValidUtf8(out))
                return false;
            for (size_t k = out.find('\xEF'); k != std::string::npos; k = out.find('\xEF', k + 1))
                if (k + 2 < out.size() && out[k + 1] == '\xBF' && (out[k + 2] == '\xBE' || out[k + 2] == '\xBF'))
                    return false; // U+FFFE, U+FFFF
        }
        return true;
    }
};

} // namespace

std::optional<ImportRead> readOwnLayout(std::string_view bytes)
{
    if (bytes.size() >= UINT32_MAX) // (units' places are kept in 32 bits)
        return std::nullopt;
    return OwnLayout(bytes).read();
}

} // namespace brixo::formats::xliff_parts
