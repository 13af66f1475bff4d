/*
 * Turns a NotesStore into the text of a notes file and such text back into a store, and makes the
 * hash that names a list's bytes. Writing appends to one string, with the entries ordered through
 * a list of indices. Reading is done by a Reader that takes the bytes line by line: a fixed first
 * line, headings up to the first empty line, then one fact per line, gathered into entries. The
 * first thing found wrong ends the reading with a NotesFileError, so a half-read store never
 * reaches the caller.
 */
#include "editor/document/notes/notes_file.h"

#include "editor/document/cell_text.h"
#include "editor/document/text_index.h"

#include <xxhash.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <numeric>

namespace brixo {

namespace {

using kevra::TextEncoding;

constexpr std::string_view kUtf8Name = "utf-8";
constexpr std::string_view kWindows1252Name = "windows-1252";

std::string_view encodingName(TextEncoding e) { return e == TextEncoding::Utf8 ? kUtf8Name : kWindows1252Name; }

// The fields of one line, split at TABs (escaped texts hold none). No line
// has more than kMostFields; one with more counts kMostFields + 1.
constexpr size_t kMostFields = 8;
// The views point into the line that was split and hold only as long as its bytes. The slot beyond
// kMostFields takes the rest of an overlong line.
struct Fields {
    std::array<std::string_view, kMostFields + 1> at;
    size_t n = 0;

    std::string_view operator[](size_t i) const { return at[i]; }
    size_t size() const { return n; }
};

// Empty fields are kept: two TABs in a row enclose one, and an empty line gives a single empty
// field, so index 0 can be read without looking at n.
Fields fieldsOf(std::string_view line)
{
    Fields fields;
    size_t from = 0;
    for (;;) {
        const size_t at = line.find('\t', from);
        // With eight fields stored, the rest goes unsplit into the ninth slot and the walk stops,
        // so a line full of TABs cannot run past the array.
        if (fields.n == kMostFields) {
            fields.at[fields.n++] = line.substr(from);
            return fields;
        }
        fields.at[fields.n++] = line.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
        if (at == std::string_view::npos)
            return fields;
        from = at + 1;
    }
}

// Takes a number only as std::to_string writes it: "", "01", "+1" and "1x" are refused, and so is
// 4294967296, which overflows uint32_t. One spelling per number matters to entryFor, whose key is
// the raw text: with "01" let in, one row could become two entries. "0" passes here; the callers
// check their own ranges.
std::optional<uint32_t> numberOf(std::string_view text)
{
    uint32_t n = 0;
    if (text.empty() || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return n;
}

class Writer {
public:
    explicit Writer(TextEncoding encoding) : encoding_(encoding) {}

    std::string out;

    void text(std::string_view bytes) { appendCellText(out, bytes, encoding_); }
    // Puts in the text as it stands, so it must hold no TAB or line break: fixed words, numbers,
    // or text that is escaped already. Raw texts go through textField.
    void field(std::string_view plain)
    {
        out += '\t';
        out += plain;
    }
    void textField(std::string_view bytes)
    {
        out += '\t';
        text(bytes);
    }

private:
    TextEncoding encoding_;
};

// Reads one notes file, line by line, into a store.
class Reader {
public:
    // Keeps a view of the bytes and a reference to the name, not copies, so both must outlive the
    // Reader.
    Reader(std::string_view bytes, const std::string& fileName) : bytes_(bytes), file_(fileName) {}

    // Good for one call, since the store is moved out at the end. The first empty line switches
    // from headings to entries for good; a later one goes to readEntryLine and fails there for
    // want of four fields. A file that ends before an empty line gives a store with headings
    // alone.
    NotesStore read()
    {
        readHeaderLine();
        bool entries = false;
        while (nextLine()) {
            if (!entries) {
                if (line_.empty())
                    entries = true;
                else
                    readHeaderField();
                continue;
            }
            readEntryLine();
        }
        return std::move(store_);
    }

private:
    // Blames the line nextLine read last, so a line has to be checked in full before the next one
    // is read.
    [[noreturn]] void fail(const std::string& what) const { throw NotesFileError(file_, number_, what); }

    bool nextLine()
    {
        if (at_ >= bytes_.size())
            return false;
        // Without a final LF, find gives npos and min makes that the end of the bytes, so the last
        // line is still read. A final LF adds no empty line: for an "a" and its LF, at_ is 2 after
        // the first line, which is the size, and the reading ends.
        const size_t end = std::min(bytes_.find('\n', at_), bytes_.size());
        line_ = bytes_.substr(at_, end - at_);
        at_ = end + 1;
        ++number_;
        // A checkout may have turned LF into CR LF; an escaped text holds no CR.
        if (!line_.empty() && line_.back() == '\r')
            line_.remove_suffix(1);
        return true;
    }

    void readHeaderLine()
    {
        const bool any = nextLine();
        number_ = 1; // an empty file is wrong on its first line too
        if (!any || line_ != kNotesHeader) {
            // The prefix is 12 bytes long. The line is quoted in the message only when it is valid
            // UTF-8 without a NUL, which keeps the bytes of a binary file out of it.
            if (line_.substr(0, 12) == "brixo-notes " && line_.find('\0') == std::string_view::npos
                && kevra::isValidUtf8(line_))
                fail("a notes file of another version ('" + std::string(line_) + "'; this program reads '"
                     + std::string(kNotesHeader) + "')");
            fail("not a notes file (the first line is not '" + std::string(kNotesHeader) + "')");
        }
    }

    // Reports a bad escape as a NotesFileError, so that it too names the file and the line. As
    // fail does not return, the catch needs no return value.
    std::string text(std::string_view escaped, TextEncoding encoding) const
    {
        try {
            return unescapeCellText(escaped, encoding);
        } catch (const CellTextError& e) {
            fail(e.what());
        }
    }
    std::string text(std::string_view escaped) const { return text(escaped, store_.encoding); }

    void expectFields(const Fields& fields, size_t n, std::string_view what) const
    {
        // An overlong line counts as nine fields whatever it really holds, hence "more than 8" in
        // the message instead of a number.
        if (fields.size() != n)
            fail(std::string(what) + " takes " + std::to_string(n) + " fields, not "
                 + (fields.size() > kMostFields ? "more than " + std::to_string(kMostFields) : std::to_string(fields.size())));
    }

    // Names and tags are decoded with the encoding known when their line is reached, so the
    // encoding line has to come before them, as writeNotesText puts it. Without one, the store's
    // default of UTF-8 holds.
    void readHeaderField()
    {
        const auto fields = fieldsOf(line_);
        if (fields[0] == "encoding") {
            expectFields(fields, 2, "encoding");
            if (fields[1] == kUtf8Name)
                store_.encoding = TextEncoding::Utf8;
            else if (fields[1] == kWindows1252Name)
                store_.encoding = TextEncoding::Windows1252;
            else
                fail("unknown encoding '" + text(fields[1], TextEncoding::Utf8) + "'");
        } else if (fields[0] == "list") {
            expectFields(fields, 2, "list");
            store_.listHash = text(fields[1], TextEncoding::Utf8);
        } else if (fields[0] == "language") {
            expectFields(fields, 4, "language");
            if (fields[2] != "tag")
                fail("unknown language field '" + text(fields[2], TextEncoding::Utf8) + "'");
            store_.languages[text(fields[1])].tag = text(fields[3]);
        } else {
            fail("unknown heading '" + text(fields[0], TextEncoding::Utf8) + "'");
        }
    }

    // Finds or makes the entry a line belongs to. The lookup uses the escaped bytes as written, so
    // the native string is unescaped once per entry and not once per line. The reference is good
    // until the next entry is added, which may move the vector's elements.
    NotesEntry& entryFor(std::string_view escapedNative, std::string_view k)
    {
        // Both views lie in one line with a single TAB between them, so the stretch from the start
        // of the first to the end of the second is the whole key, without a copy. It points into
        // the file's bytes and stays valid when the next line is read.
        const std::string_view key(escapedNative.data(), static_cast<size_t>(k.data() + k.size() - escapedNative.data()));
        // The writer keeps the lines of one row together, so this comparison mostly spares the
        // index lookup. The number needs no second check, as an equal key has passed it.
        if (!store_.entries.empty() && key == lastKey_)
            return store_.entries[lastIndex_];
        const auto occurrence = numberOf(k);
        if (!occurrence || *occurrence == 0)
            fail("'" + text(k, TextEncoding::Utf8) + "' is no row number (1, 2, ...)");
        lastKey_ = key;
        const auto [at, added] = index_.insert(key, static_cast<int>(store_.entries.size()));
        lastIndex_ = static_cast<size_t>(*at);
        if (!added)
            return store_.entries[lastIndex_]; // lines of one row apart: a hand edit or a merge
        NotesEntry& e = store_.entries.emplace_back();
        e.native = text(escapedNative);
        e.occurrence = *occurrence;
        return e;
    }

    void readEntryLine()
    {
        const auto fields = fieldsOf(line_);
        if (fields.size() < 4)
            fail("a line of notes needs a native string, a row number, a kind and a field");
        NotesEntry& e = entryFor(fields[0], fields[1]);
        const std::string_view kind = fields[2];
        if (kind == "row")
            readRowField(e, fields);
        else if (kind == "cell")
            readCellField(e, fields);
        else
            fail("unknown kind '" + text(kind, TextEncoding::Utf8) + "' (row or cell)");
    }

    // An empty field stands for "not seen yet". An empty value must therefore be refused: let
    // through, it would hide that the line was there, and a second one would pass.
    void setOnce(std::string& field, std::string value, std::string_view what) const
    {
        if (!field.empty())
            fail("a second " + std::string(what) + " for one row");
        if (value.empty())
            fail("an empty " + std::string(what));
        field = std::move(value);
    }

    void readRowField(NotesEntry& e, const Fields& fields)
    {
        const std::string_view name = fields[3];
        if (name == "obsolete") {
            expectFields(fields, 4, "obsolete");
            e.obsolete = true;
            return;
        }
        // Every row field but obsolete carries one text. Context lines add up, while note and
        // previous may come once.
        expectFields(fields, 5, name);
        if (name == "note")
            setOnce(e.note, text(fields[4]), "note");
        else if (name == "previous")
            setOnce(e.previousNative, text(fields[4]), "previous native string");
        else if (name == "context")
            e.context.push_back(text(fields[4]));
        else
            fail("unknown row field '" + text(name, TextEncoding::Utf8) + "'");
    }

    void readCellField(NotesEntry& e, const Fields& fields)
    {
        if (fields.size() < 5)
            fail("a cell's line needs a language and a field");
        std::string language = text(fields[3]);
        auto it = std::find_if(e.cells.begin(), e.cells.end(), [&](const auto& c) { return c.first == language; });
        // The name is moved from only when no cell bears it, after the search that compares with
        // it is over.
        CellNotes& cell = it != e.cells.end() ? it->second : e.cells.emplace_back(std::move(language), CellNotes()).second;
        const std::string_view name = fields[4];
        if (name == "note") {
            expectFields(fields, 6, "note");
            setOnce(cell.note, text(fields[5]), "note");
        } else if (name == "review") {
            expectFields(fields, 8, "review");
            if (cell.review)
                fail("a second review mark for one cell");
            ReviewMark mark;
            const auto reason = reviewReasonFromName(fields[5]);
            if (!reason)
                fail("unknown review reason '" + text(fields[5], TextEncoding::Utf8) + "'");
            mark.reason = *reason;
            const auto percent = numberOf(fields[6]);
            if (!percent || *percent > 100)
                fail("'" + text(fields[6], TextEncoding::Utf8) + "' is no percentage (0 to 100)");
            mark.percent = static_cast<int>(*percent);
            // May be empty, so it does not go through setOnce as the notes do.
            mark.from = text(fields[7]);
            cell.review = std::move(mark);
        } else {
            fail("unknown cell field '" + text(name, TextEncoding::Utf8) + "'");
        }
    }

    std::string_view bytes_;
    const std::string& file_;
    size_t at_ = 0;
    size_t number_ = 0;
    std::string_view line_;
    std::string_view lastKey_;
    size_t lastIndex_ = 0;
    TextIndex<ExactText> index_; // "NATIVE<TAB>K" as written: the entry
    NotesStore store_;
};

} // namespace

NotesFileError::NotesFileError(const std::string& file, size_t line, const std::string& what)
    : std::runtime_error(file + (line ? ":" + std::to_string(line) : std::string()) + ": " + what), file_(file), line_(line)
{
}

// An entry "Open" with occurrence 2 and a French note "x" gives the fields Open, 2, cell, French,
// note, x. Empty notes and previous strings get no line, as the reader would refuse them; an entry
// with nothing to tell leaves no trace in the file.
std::string writeNotesText(const NotesStore& store)
{
    Writer w(store.encoding);
    // The writer's own buffer under a short name: plain appends and w's fields land in the same
    // string, in order.
    std::string& out = w.out;
    out += kNotesHeader;
    out += "\nencoding\t";
    out += encodingName(store.encoding);
    out += '\n';
    if (!store.listHash.empty()) {
        out += "list";
        // Escaped as UTF-8 whatever the list's encoding is, because the reader decodes it so.
        w.field(escapeCellText(store.listHash, TextEncoding::Utf8));
        out += '\n';
    }
    for (const auto& [name, language] : store.languages) {
        if (language.empty())
            continue;
        out += "language";
        w.textField(name);
        w.field("tag");
        w.textField(language.tag);
        out += '\n';
    }
    out += '\n';

    // The native strings escaped once, for the order and the lines.
    std::vector<std::string> natives(store.entries.size());
    for (size_t i = 0; i < natives.size(); ++i)
        natives[i] = escapeCellText(store.entries[i].native, store.encoding);
    std::vector<size_t> order(natives.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Sorts indices, as the store is const. Occurrences compare as numbers: row 2 of a text comes
    // before row 10, where comparing the digits as text would put 10 first.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (const int c = natives[a].compare(natives[b]))
            return c < 0;
        return store.entries[a].occurrence < store.entries[b].occurrence;
    });

    std::string key;
    std::vector<std::string> sorted;
    std::vector<std::pair<std::string_view, const CellNotes*>> cells;
    // The views in cells point at these strings. A std::map leaves its nodes in place when it
    // grows, so they stay valid while more languages are added.
    std::map<std::string, std::string, std::less<>> escapedLanguages; // a list has few
    const auto escapedLanguage = [&](const std::string& name) -> std::string_view {
        auto it = escapedLanguages.find(name);
        if (it == escapedLanguages.end())
            it = escapedLanguages.emplace(name, escapeCellText(name, store.encoding)).first;
        return it->second;
    };
    for (const size_t i : order) {
        const NotesEntry& e = store.entries[i];
        key = natives[i];
        key += '\t';
        key += std::to_string(e.occurrence);
        auto line = [&](std::string_view kind) {
            out += key;
            w.field(kind);
        };
        // Cells first, by language, then the row's fields by name: each
        // row's lines in the order of their bytes.
        cells.clear();
        for (const auto& [language, notes] : e.cells)
            if (!notes.empty())
                cells.emplace_back(escapedLanguage(language), &notes);
        std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [language, notes] : cells) {
            if (!notes->note.empty()) {
                line("cell");
                w.field(language);
                w.field("note");
                w.textField(notes->note);
                out += '\n';
            }
            if (notes->review) {
                line("cell");
                w.field(language);
                w.field("review");
                w.field(reviewReasonName(notes->review->reason));
                w.field(std::to_string(notes->review->percent));
                w.textField(notes->review->from);
                out += '\n';
            }
        }
        sorted.clear();
        // Escaped before sorting, so that the order is that of the bytes written. The lines below
        // then use field, since textField would escape a second time.
        for (const auto& place : e.context)
            sorted.push_back(escapeCellText(place, store.encoding));
        std::sort(sorted.begin(), sorted.end());
        for (const auto& place : sorted) {
            line("row");
            w.field("context");
            w.field(place);
            out += '\n';
        }
        if (!e.note.empty()) {
            line("row");
            w.field("note");
            w.textField(e.note);
            out += '\n';
        }
        if (e.obsolete) {
            line("row");
            w.field("obsolete");
            out += '\n';
        }
        if (!e.previousNative.empty()) {
            line("row");
            w.field("previous");
            w.textField(e.previousNative);
            out += '\n';
        }
    }
    return out;
}

NotesStore readNotesText(std::string_view bytes, const std::string& fileName)
{
    return Reader(bytes, fileName).read();
}

std::string listBytesHash(std::string_view bytes)
{
    const XXH128_hash_t h = XXH3_128bits(bytes.data(), bytes.size());
    // Two halves of 16 digits, the high one first, and the closing NUL. Padding with zeros keeps
    // the hash at one length, so equal hashes are equal strings.
    char hex[33];
    std::snprintf(hex, sizeof hex, "%016llx%016llx", static_cast<unsigned long long>(h.high64),
                  static_cast<unsigned long long>(h.low64));
    return "xxh3-128:" + std::string(hex);
}

} // namespace brixo
