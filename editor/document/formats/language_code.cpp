#include "editor/document/formats/language_code.h"

#include "kevra/core/codepage.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace brixo::formats {

namespace {

struct KnownLanguage {
    std::string_view code, language, territory, native;
};

// Qt's names, written by the build (tools/qt-language-names).
constexpr KnownLanguage kKnown[] = {
#include "qt_language_names.inc"
};

// Upper case, blanks around cut off; empty for text that is not UTF-8.
std::string key(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (!kevra::isValidUtf8(text))
        return {};
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();)
        kevra::appendUtf8(out, kevra::unicodeUpper(kevra::decodeUtf8At(text, at)));
    return out;
}

// A code as the tables hold it: upper case, '_' between its parts.
std::string codeKey(std::string_view code)
{
    std::string out = key(code);
    for (auto& c : out)
        if (c == '-')
            c = '_';
    return out;
}

std::string upperName(const KnownLanguage& known)
{
    std::string name(known.language);
    if (!known.territory.empty())
        name.append(" (").append(known.territory).append(")");
    return key(name);
}

struct Tables {
    std::unordered_map<std::string, const KnownLanguage*> byName, byCode, languageByName;

    Tables()
    {
        // The first to claim a name keeps it: English names, then the
        // territories' forms, then the languages' own names (codes after
        // all of them, in languageCode).
        for (const auto& known : kKnown)
            if (known.territory.empty())
                languageByName.emplace(key(known.language), &known);
        byName = languageByName;
        for (const auto& known : kKnown)
            if (!known.territory.empty())
                byName.emplace(upperName(known), &known);
        for (const auto& known : kKnown)
            byCode.emplace(codeKey(known.code), &known);
        for (const auto& known : kKnown)
            if (!known.native.empty())
                byName.emplace(key(known.native), &known);
    }
};

const Tables& tables()
{
    static const Tables instance;
    return instance;
}

size_t commonPrefix(std::string_view a, std::string_view b)
{
    size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

// "BRAZILIAN PORTUGUESE": the territory whose name the adjective starts
// like (all of it but at most its last two letters, four at least), among
// those Qt has a locale of the language for; the longest match, when one.
const KnownLanguage* byAdjective(const std::string& name)
{
    const size_t blank = name.find(' ');
    if (blank == std::string::npos)
        return nullptr;
    const std::string_view adjective = std::string_view(name).substr(0, blank);
    const auto language = tables().languageByName.find(name.substr(blank + 1));
    if (language == tables().languageByName.end())
        return nullptr;
    const KnownLanguage* best = nullptr;
    size_t bestLength = 0;
    bool tie = false;
    for (const auto& known : kKnown) {
        if (known.territory.empty() || known.language != language->second->language)
            continue;
        const std::string territory = key(known.territory);
        const size_t common = commonPrefix(adjective, territory);
        if (common < 4 || common + 2 < territory.size())
            continue;
        if (common > bestLength)
            best = &known, bestLength = common, tie = false;
        else if (common == bestLength)
            tie = true;
    }
    return tie ? nullptr : best;
}

bool isAsciiLetter(char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// A tag or gettext code in BCP 47's spelling: the primary subtag in lower
// case, a script in title case, a region in upper case, '-' between them;
// gettext's ".charset" dropped, its script modifiers (@latin) as scripts,
// others (@valencia) as variants.
// Nothing when `text` is not written so.
std::optional<std::string> canonicalTag(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    std::string_view modifier;
    if (const size_t at = text.find('@'); at != std::string_view::npos)
        modifier = text.substr(at + 1), text = text.substr(0, at);
    if (const size_t dot = text.find('.'); dot != std::string_view::npos)
        text = text.substr(0, dot);
    std::string out;
    size_t parts = 0;
    bool script = false;
    for (size_t from = 0; from <= text.size(); ++parts) {
        const size_t end = std::min(text.find_first_of("-_", from), text.size());
        std::string part(text.substr(from, end - from));
        from = end + 1;
        const bool letters = std::all_of(part.begin(), part.end(), isAsciiLetter);
        const bool digits = std::all_of(part.begin(), part.end(), isAsciiDigit);
        if (parts == 0 ? !(letters && part.size() >= 2 && part.size() <= 3)
                       : part.empty() || part.size() > 8
                             || !std::all_of(part.begin(), part.end(), [](char c) { return isAsciiLetter(c) || isAsciiDigit(c); }))
            return std::nullopt;
        for (auto& c : part)
            c = static_cast<char>(c | (isAsciiLetter(c) ? 0x20 : 0));
        if (parts > 0 && letters && part.size() == 4)
            part[0] = static_cast<char>(part[0] & ~0x20), script = true;
        else if (parts > 0 && ((letters && part.size() == 2) || (digits && part.size() == 3)))
            for (auto& c : part)
                c = static_cast<char>(isAsciiLetter(c) ? c & ~0x20 : c);
        if (parts > 0)
            out += '-';
        out += part;
    }
    if (modifier == "latin" || modifier == "cyrillic") {
        if (!script)
            out.insert(std::min(out.find('-'), out.size()), modifier == "latin" ? "-Latn" : "-Cyrl");
    } else if (modifier.size() >= 5 && modifier.size() <= 8
               && std::all_of(modifier.begin(), modifier.end(), [](char c) { return isAsciiLetter(c) || isAsciiDigit(c); })) {
        out += '-'; // a variant (ca@valencia: ca-valencia)
        for (const char c : modifier)
            out += static_cast<char>(c | (isAsciiLetter(c) ? 0x20 : 0));
    } else if (!modifier.empty() && modifier != "euro") {
        return std::nullopt;
    }
    return out;
}

} // namespace

std::string languageCode(std::string_view name)
{
    const std::string k = key(name);
    if (k.empty())
        return {};
    const auto& t = tables();
    if (const auto it = t.byName.find(k); it != t.byName.end())
        return std::string(it->second->code);
    if (k.find(' ') == std::string::npos)
        if (const auto it = t.byCode.find(codeKey(name)); it != t.byCode.end())
            return std::string(it->second->code);
    if (const KnownLanguage* known = byAdjective(k))
        return std::string(known->code);
    return {};
}

std::string languageTag(std::string_view text)
{
    const auto dashed = [](std::string code) {
        std::replace(code.begin(), code.end(), '_', '-');
        return code;
    };
    if (std::string code = languageCode(text); !code.empty())
        return dashed(std::move(code));
    const auto tag = canonicalTag(text);
    if (!tag)
        return {};
    if (std::string code = languageCode(*tag); !code.empty())
        return dashed(std::move(code));
    // A script or a region Qt has no locale for: the tag, when Qt knows its language.
    return languageCode(tag->substr(0, tag->find('-'))).empty() ? std::string() : *tag;
}

bool looksLikeLanguageTag(std::string_view text)
{
    return canonicalTag(text).has_value();
}

std::string languageNameOfCode(std::string_view code)
{
    const auto& t = tables();
    const auto it = t.byCode.find(codeKey(code));
    return it == t.byCode.end() ? std::string() : upperName(*it->second);
}

} // namespace brixo::formats
