/*
 * Reads and writes gettext PO files. readPo walks the bytes line by line and gathers one Entry at
 * a time; its finish step takes the entry as the header, leaves it out with a count and a note, or
 * appends it to the messages. Once the lines are read, mergeContexts reduces messages that share a
 * msgid to one if any message has a msgctxt, and importPo turns the result into table rows. Broken
 * syntax stops the whole read with kevra::IoError. The writePo overloads all end in the one that
 * takes views and a sink.
 */
#include "editor/document/formats/po.h"
#include "editor/document/formats/chunked_output.h"
#include "editor/document/formats/context_merge.h"
#include "editor/document/formats/language_match.h"
#include "editor/document/formats/po_string.h"

#include "kevra/core/codepage.h"
#include "kevra/core/io_error.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace brixo::formats {

namespace {

[[noreturn]] void fail(size_t line, const std::string& what)
{
    throw kevra::IoError("line " + std::to_string(line) + ": " + what);
}

int octal(char c) { return c >= '0' && c <= '7' ? c - '0' : -1; }
int hex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // Setting bit 0x20 turns A to F into a to f, and no character outside those two ranges lands
    // there by it. The -1 for the rest is what ends the digit loop in unquote.
    c = static_cast<char>(c | 0x20);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The text of a quoted string that starts `line` (after blanks). Its own
// bytes must be UTF-8; `highEscape` is set when an escape (\303) made a
// byte of 0x80 or more, which the whole string must then be checked for.
std::string unquote(std::string_view s, size_t lineNo, bool& highEscape)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    // The length is tested first because a lone quote is both front and back.
    if (s.size() < 2 || s.front() != '"' || s.back() != '"')
        fail(lineNo, "a string must be in double quotes");
    s = s.substr(1, s.size() - 2);
    // Checked before the escapes are resolved, so that from here on only an escape can bring in a
    // byte that breaks UTF-8.
    if (!kevra::isValidUtf8(s))
        fail(lineNo, "a string is not valid UTF-8");
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '"') {
            // `"a" "b"`: gettext would join them, we do not guess
            size_t next = i + 1;
            while (next < s.size() && (s[next] == ' ' || s[next] == '\t'))
                ++next;
            if (next < s.size() && s[next] == '"')
                fail(lineNo, "two strings on one line");
            fail(lineNo, "a double quote inside a string must be written \\\"");
        }
        if (s[i] != '\\') {
            // Plain text up to the next escape or quote, in one piece.
            size_t run = i + 1;
            while (run < s.size() && s[run] != '\\' && s[run] != '"')
                ++run;
            out.append(s.substr(i, run - i));
            // The loop's own ++i then lands on run, the escape or quote that ended the piece.
            i = run - 1;
            continue;
        }
        // Reached by "abc\": its last quote was escaped, and cutting the outer quotes leaves the
        // backslash at the end.
        if (++i == s.size())
            fail(lineNo, "backslash at the end of a string");
        switch (s[i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'v': out += '\v'; break;
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case '\'': out += '\''; break;
        case '?': out += '?'; break;
        case 'x': {
            int value = 0, digits = 0;
            // Takes two digits at most: \x414 gives A and then a plain 4.
            while (i + 1 < s.size() && hex(s[i + 1]) >= 0 && digits < 2)
                value = value * 16 + hex(s[++i]), ++digits;
            if (digits == 0)
                fail(lineNo, "\\x needs hex digits");
            out += static_cast<char>(value);
            highEscape = highEscape || value >= 0x80;
            break;
        }
        default: {
            if (octal(s[i]) < 0)
                fail(lineNo, std::string("unknown escape \\") + s[i]);
            int value = octal(s[i]), digits = 1;
            // Up to three digits: \303 is 3*64 + 0*8 + 3 = 195, the byte C3, and sets highEscape.
            // A line with \303 alone is not yet an error, because \251 on a continuation line may
            // complete the character; readPo checks the joined strings at the end.
            while (i + 1 < s.size() && octal(s[i + 1]) >= 0 && digits < 3)
                value = value * 8 + octal(s[++i]), ++digits;
            out += static_cast<char>(value);
            highEscape = highEscape || value >= 0x80;
        }
        }
    }
    return out;
}

std::string headerField(std::string_view header, std::string_view name)
{
    size_t from = 0;
    while (from < header.size()) {
        size_t end = header.find('\n', from);
        if (end == std::string_view::npos)
            end = header.size();
        const auto line = header.substr(from, end - from);
        // The colon must follow the name at once: looking for Language passes over Language-Team:,
        // where a '-' comes next. The first line that fits wins, and a missing field gives the
        // same empty string as an empty one.
        if (line.size() > name.size() && line.substr(0, name.size()) == name && line[name.size()] == ':') {
            auto value = line.substr(name.size() + 1);
            while (!value.empty() && value.front() == ' ')
                value.remove_prefix(1);
            while (!value.empty() && (value.back() == ' ' || value.back() == '\r'))
                value.remove_suffix(1);
            return std::string(value);
        }
        from = end + 1;
    }
    return {};
}

std::string lower(std::string s)
{
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Whether the flags of a "#," line ("fuzzy, c-format") hold `flag`.
bool hasFlag(std::string_view flags, std::string_view flag)
{
    while (!flags.empty()) {
        const size_t comma = std::min(flags.find(','), flags.size());
        std::string_view word = flags.substr(0, comma);
        while (!word.empty() && (word.front() == ' ' || word.front() == '\t'))
            word.remove_prefix(1);
        while (!word.empty() && (word.back() == ' ' || word.back() == '\t' || word.back() == '\r'))
            word.remove_suffix(1);
        if (word == flag)
            return true;
        flags.remove_prefix(std::min(comma + 1, flags.size()));
    }
    return false;
}

// A byte order mark of UTF-16, or a NUL beside the first character as UTF-16
// puts it beside every ASCII one.
bool looksUtf16(std::string_view bytes)
{
    if (bytes.size() < 2)
        return false;
    const auto b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
    return (b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF) || ((b0 == 0) != (b1 == 0));
}

// One entry as it is gathered line by line.
struct Entry {
    // The line of the entry's first keyword, not of the comments before it; errors and notes about
    // the entry as a whole name it.
    size_t line = 0;
    bool fuzzy = false;
    bool plural = false;
    // Optional, since a missing msgid is an error while an empty one marks the header.
    std::optional<std::string> context, id, str;
    // It points into this same Entry, so the entry must not be copied or moved while its lines are
    // gathered; assigning {} clears it.
    std::string* last = nullptr; // the string that continuation lines extend
    std::string unused;          // plural strings, read and left out

    // Flags do not count: a fuzzy comment is read before the entry's first keyword.
    bool started() const { return context || id || str; }
};

// A list keeps one translation per native string and no context, so
// messages told apart only by msgctxt become one, in the place of the first:
// its translation is the one most of them give (see context_merge.h), another
// one is left out with a note. Without any msgctxt nothing changes.
void mergeContexts(PoRead& result, const std::vector<size_t>& lines,
                   const std::vector<std::optional<std::string>>& contexts)
{
    // contexts is empty or as long as result.messages, as finish in readPo keeps it, so
    // contexts[i] below stays within range once one is found.
    size_t withContext = 0;
    for (const auto& c : contexts)
        withContext += c.has_value();
    if (withContext == 0)
        return;
    result.notes.push_back(std::to_string(withContext) + (withContext == 1 ? " entry has" : " entries have")
                           + " a msgctxt, which a word list does not keep: merged by msgid");
    // The messages of each msgid, in file order, the first one's place kept.
    std::unordered_map<std::string_view, size_t> groupOf;
    std::vector<std::vector<size_t>> groups;
    std::vector<size_t> groupAt(result.messages.size());
    for (size_t i = 0; i < result.messages.size(); ++i) {
        // The keys are views of the ids inside result.messages, so no id may be moved away before
        // the last lookup here.
        const auto [at, added] = groupOf.emplace(result.messages[i].id, groups.size());
        if (added)
            groups.emplace_back();
        groups[at->second].push_back(i);
        groupAt[i] = at->second;
    }
    std::vector<size_t> standing(groups.size());
    for (size_t g = 0; g < groups.size(); ++g) {
        const auto& members = groups[g];
        const size_t chosen = standingTranslation(members.size(), [&](size_t k) -> std::string_view {
            return result.messages[members[k]].str;
        });
        // An answer of members.size() means that none was picked, and the first message stands.
        standing[g] = chosen == members.size() ? members[0] : members[chosen];
    }
    std::vector<PoMessage> kept;
    kept.reserve(groups.size());
    for (size_t i = 0; i < result.messages.size(); ++i) {
        const size_t g = groupAt[i];
        const PoMessage& chosen = result.messages[standing[g]];
        const auto& m = result.messages[i];
        // An empty or equal translation loses nothing and gets no note. With A, B, A and A
        // standing, only B is a clash, and one message remains.
        if (i != standing[g] && !m.str.empty() && m.str != chosen.str) {
            ++result.counts.contextClashes;
            result.notes.push_back("line " + std::to_string(lines[i]) + ": another translation of " + m.id
                                   + (contexts[i] ? " (msgctxt " + *contexts[i] + ")" : std::string()) + " left out; line "
                                   + std::to_string(lines[standing[g]]) + "'s kept");
        }
    }
    // A second pass, because the loop above still reads the ids and translations that are moved
    // out here. Groups were made in order of first appearance, which is the order kept.
    for (const auto& members : groups) {
        const size_t g = groupAt[members[0]];
        kept.push_back({std::move(result.messages[members[0]].id), std::move(result.messages[standing[g]].str)});
    }
    result.messages = std::move(kept);
}

} // namespace

std::string writePo(std::string_view project, std::string_view language, const std::vector<PoMessage>& messages)
{
    return kevra::collectBytes([&](kevra::ByteSink& sink) { writePo(project, language, messages, sink); });
}

void writePo(std::string_view project, std::string_view language, const std::vector<PoMessage>& messages,
             kevra::ByteSink& sink)
{
    std::vector<PoMessageView> views;
    views.reserve(messages.size());
    for (const auto& m : messages)
        views.push_back({m.id, m.str});
    writePo(project, language, views, sink);
}

void writePo(std::string_view project, std::string_view language, const std::vector<PoMessageView>& messages,
             kevra::ByteSink& sink)
{
    ChunkedOutput output(sink);
    std::string& out = output.text();
    // The header is an entry with an empty msgid, which is how readPo knows it again.
    appendPoString(out, "msgid", "");
    appendPoString(out, "msgstr",
                   "Project-Id-Version: " + std::string(project) + "\nPO-Revision-Date: \nLast-Translator: \n"
                   "Language-Team: \nLanguage: " + std::string(language) + "\nMIME-Version: 1.0\n"
                   "Content-Type: text/plain; charset=UTF-8\nContent-Transfer-Encoding: 8bit\n");
    // Ids should not be empty: readPo takes a second empty msgid for the header's and leaves the
    // message out.
    for (const auto& m : messages) {
        out += '\n';
        appendPoString(out, "msgid", m.id);
        appendPoString(out, "msgstr", m.str);
        output.itemEnded();
    }
    output.finish();
}

PoRead readPo(std::string_view bytes)
{
    PoRead result;
    if (looksUtf16(bytes))
        throw kevra::IoError("the file is UTF-16: convert it with iconv");
    // The mark would otherwise stick to the first line and hide its keyword or '#'.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    Entry entry;
    std::vector<size_t> lines;                           // of each message
    std::vector<std::optional<std::string>> contexts;    // of each message, once any has one
    bool headerSeen = false;
    bool highEscape = false; // see unquote

    // Closes the gathered entry and starts an empty one. It runs when a comment, msgctxt or msgid
    // follows a msgstr, and once at the end of the input. A complete entry takes one branch:
    // header, empty msgid, plural, fuzzy or message; so a plural entry that is also fuzzy counts
    // as plural alone.
    auto finish = [&] {
        if (!entry.started()) {
            entry = {};
            return;
        }
        if (!entry.id || !entry.str)
            fail(entry.line, entry.id ? "msgstr missing" : "msgid missing");
        const auto where = [&] { return "line " + std::to_string(entry.line) + ": "; };
        // Tested ahead of the fuzzy flag, so that a header marked fuzzy, as templates have it,
        // still gives its language and charset.
        const bool header = entry.id->empty() && !entry.context && !headerSeen;
        result.counts.entries += !header;
        if (header) {
            headerSeen = true;
            const std::string contentType = headerField(*entry.str, "Content-Type");
            const auto at = lower(contentType).find("charset=");
            const std::string charset = at == std::string::npos ? "" : lower(contentType.substr(at + 8));
            // CHARSET is the placeholder of gettext templates, and ASCII is a part of UTF-8; a
            // header without a charset is accepted too.
            if (!charset.empty() && charset != "utf-8" && charset != "charset" && charset != "ascii"
                && charset != "us-ascii")
                fail(entry.line, "charset " + contentType.substr(at + 8) + " is not UTF-8; convert the file with msgconv");
            result.language = cleanLanguageName(headerField(*entry.str, "Language"), result.counts);
            if (result.language.empty()) // lconvert names the language in X-Language: alone
                result.language = cleanLanguageName(headerField(*entry.str, "X-Language"), result.counts);
        } else if (entry.id->empty()) {
            // The header's id again (or with a msgctxt): no string to look up.
            ++result.counts.emptyMsgid;
            result.notes.push_back(where() + "an empty msgid, the header's, given again; left out");
        } else if (entry.plural) {
            ++result.counts.plural;
            result.notes.push_back(where() + "plural forms are not supported; left out: " + *entry.id);
        } else if (entry.fuzzy) {
            ++result.counts.fuzzy;
            result.notes.push_back(where() + "fuzzy translation left out: " + *entry.id);
        } else {
            if (holdsNul(*entry.id) || holdsNul(*entry.str)) {
                ++result.counts.nulBytes;
                result.notes.push_back(where() + "a NUL byte in a string: " + escapePoText(*entry.id));
            }
            result.messages.push_back({std::move(*entry.id), std::move(*entry.str)});
            lines.push_back(entry.line);
            if (entry.context || !contexts.empty()) {
                // Fills in the messages before the first msgctxt: when it comes with the fifth,
                // resize(4) adds four empty ones and the push makes five. From then on each
                // message adds its own, empty or not.
                contexts.resize(result.messages.size() - 1);
                contexts.push_back(std::move(entry.context));
            }
        }
        entry = {};
    };

    // Room for every message at once: a million of them, grown by doubling,
    // would for a while take twice their room.
    // (each takes two lines and some 20 bytes at least)
    const size_t mostMessages =
        std::min(static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) / 2, bytes.size() / 20) + 1;
    // Only an estimate for the reserve: 3000 line ends in 40000 bytes give min(1500, 2000) + 1 =
    // 1501.
    result.messages.reserve(mostMessages);
    lines.reserve(mostMessages);

    size_t lineNo = 0;
    size_t from = 0;
    while (from < bytes.size()) {
        size_t end = bytes.find('\n', from);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(from, end - from);
        from = end + 1;
        ++lineNo;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        // CRLF leaves one CR at the end, which is dropped. A CR that remains is refused: a file
        // with CR alone would arrive here as one long line.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.find('\r') != std::string_view::npos)
            fail(lineNo, "line ends are CR only");
        // A blank line does not end an entry; a quoted line after it still continues the last
        // string.
        if (line.empty())
            continue;
        if (line[0] == '#') {
            // A comment after the strings starts the next entry.
            if (entry.str)
                finish();
            if (line.substr(0, 2) == "#,") {
                if (hasFlag(line.substr(2), "fuzzy"))
                    entry.fuzzy = true;
            } else if (line.substr(0, 2) == "#~") {
                // Obsolete entries are comments too, counted by their msgid;
                // the flags before one are its own, not the next entry's.
                if (!entry.started())
                    entry.fuzzy = false;
                std::string_view rest = line.substr(2);
                while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
                    rest.remove_prefix(1);
                // The character after msgid is tested so that msgid_plural does not count the same
                // obsolete entry twice.
                if (rest.substr(0, 5) == "msgid" && (rest.size() == 5 || rest[5] == ' ' || rest[5] == '\t'))
                    ++result.counts.obsolete, ++result.counts.entries;
            }
            continue;
        }
        if (line[0] == '"') {
            // last is null once an entry is finished, so a quoted line after a comment that closed
            // one fails here.
            if (!entry.last)
                fail(lineNo, "a string continues nothing");
            *entry.last += unquote(line, lineNo, highEscape);
            continue;
        }
        size_t blank = 0; // (find_first_of would call memchr for every byte)
        while (blank < line.size() && line[blank] != ' ' && line[blank] != '\t')
            ++blank;
        // The keyword runs to the first blank: msgid"text" without one is an unknown keyword.
        const std::string_view keyword = line.substr(0, blank);
        std::string_view rest = line.substr(blank);
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
        // A msgstr already read makes this the next entry, with or without a blank line between;
        // without one, the checks below refuse a second msgid.
        if ((keyword == "msgctxt" || keyword == "msgid") && entry.str)
            finish();
        if (!entry.started())
            entry.line = lineNo;
        if (keyword == "msgctxt") {
            if (entry.context || entry.id)
                fail(lineNo, "msgctxt out of place");
            entry.context = unquote(rest, lineNo, highEscape);
            entry.last = &*entry.context;
        } else if (keyword == "msgid") {
            if (entry.id)
                fail(lineNo, "msgid out of place");
            entry.id = unquote(rest, lineNo, highEscape);
            entry.last = &*entry.id;
        } else if (keyword == "msgid_plural") {
            if (!entry.id || entry.str)
                fail(lineNo, "msgid_plural out of place");
            // The plural strings are still parsed, so that errors in them are reported and their
            // continuation lines have a target.
            entry.plural = true;
            entry.unused = unquote(rest, lineNo, highEscape);
            entry.last = &entry.unused;
        } else if (keyword == "msgstr" || keyword.substr(0, 7) == "msgstr[") {
            if (!entry.id)
                fail(lineNo, "msgstr without msgid");
            if (keyword == "msgstr" && entry.str)
                fail(lineNo, "a second msgstr in one entry");
            if (keyword != "msgstr" && !entry.plural)
                fail(lineNo, std::string(keyword) + " without msgid_plural");
            if (keyword == "msgstr") {
                entry.str = unquote(rest, lineNo, highEscape);
                entry.last = &*entry.str;
            } else {
                // plural forms: keep the first, the entry is left out anyway
                std::string text = unquote(rest, lineNo, highEscape);
                // str must be set even for an entry that is left out: it tells finish, and the
                // tests that call it, that the entry is complete.
                if (!entry.str) {
                    entry.str = std::move(text);
                    entry.last = &*entry.str;
                } else {
                    entry.unused = std::move(text);
                    entry.last = &entry.unused;
                }
            }
        } else {
            fail(lineNo, "unknown keyword '" + std::string(keyword) + "'");
        }
    }
    finish();
    // Obsolete entries count as entries, so a file of nothing else is accepted.
    if (!headerSeen && result.counts.entries == 0)
        throw kevra::IoError("the file holds no PO header or entry");
    // Escapes (\303) may make bytes that are no UTF-8 either.
    for (size_t i = 0; highEscape && i < result.messages.size(); ++i)
        if (!kevra::isValidUtf8(result.messages[i].id) || !kevra::isValidUtf8(result.messages[i].str))
            fail(lines[i], "a string is not valid UTF-8");
    // Comes after the check above, which needs lines[i] to belong to messages[i]; merging shortens
    // the messages alone.
    mergeContexts(result, lines, contexts);
    return result;
}

ImportRead importPo(std::string_view bytes)
{
    PoRead po = readPo(bytes);
    ImportRead read;
    read.counts = po.counts;
    read.notes = std::move(po.notes);
    // Stands beside the one name in table.languages, so that languagesOf takes it with its tag.
    // The rows hold two cells, the msgid and its translation, though only the translation's
    // language is listed.
    read.languages.push_back(tagOrName(po.language));
    read.table.languages.push_back(po.language);
    read.table.rows.reserve(po.messages.size());
    for (auto& m : po.messages) {
        // (a braced list would copy the texts: its elements are const)
        auto& row = read.table.rows.emplace_back();
        row.reserve(2);
        row.push_back(std::move(m.id));
        row.push_back(std::move(m.str));
    }
    return read;
}

} // namespace brixo::formats
