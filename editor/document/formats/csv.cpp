/*
 * Writes a table as CSV and reads one back. The writers all end in the sink version, which fetches
 * the cells block by block, column by column, and emits them record by record through a
 * ChunkedOutput. Reading goes the other way: importCsv takes off the byte order mark, checks the
 * encoding, picks the separator from the first bytes and lets Records cut the text into fields.
 * The header is checked before the first row is taken, and a breach of the format ends the read
 * with an exception that names the line.
 */
#include "editor/document/formats/csv.h"
#include "editor/document/formats/chunked_output.h"

#include "kevra/core/codepage.h"
#include "kevra/core/io_error.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace brixo::formats {

namespace {

// Whether a field must be quoted: it holds a comma, a quote, CR or LF.
bool needsQuotes(std::string_view field)
{
    // Built at compile time and indexed through unsigned char, since the bytes of UTF-8 characters
    // may be negative as plain char.
    static constexpr auto kSpecial = [] {
        std::array<bool, 256> t{};
        t[','] = t['"'] = t['\r'] = t['\n'] = true;
        return t;
    }();
    for (const char c : field)
        if (kSpecial[static_cast<unsigned char>(c)])
            return true;
    return false;
}

// Adds to what `out` already holds: the field a"b is appended as "a""b", quotes included.
void appendField(std::string& out, std::string_view field)
{
    if (!needsQuotes(field)) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// One record of `count` fields; `field(i)` gives the i-th.
template <class Field>
void appendRecord(std::string& out, size_t count, Field field)
{
    for (size_t i = 0; i < count; ++i) {
        if (i > 0)
            out += ',';
        appendField(out, field(i));
    }
    // A record of one empty field would read as an empty line.
    if (count == 1 && field(0).empty())
        out += "\"\"";
    out += "\r\n";
}

[[noreturn]] void fail(size_t line, const std::string& what)
{
    throw kevra::IoError("line " + std::to_string(line) + ": " + what);
}

} // namespace

std::string writeCsv(const kevra::WordListContents& table)
{
    return writeCsv(viewOf(table));
}

std::string writeCsv(const TableView& table)
{
    return kevra::collectBytes([&](kevra::ByteSink& sink) { writeCsv(table, sink); });
}

void writeCsv(const TableView& table, kevra::ByteSink& sink)
{
    const size_t columns = table.languages.size() + 1;
    ChunkedOutput output(sink);
    // A reference to the output's own buffer, which itemEnded() may empty, so no position in it
    // holds from one record to the next.
    std::string& out = output.text();
    appendRecord(out, columns, [&](size_t i) {
        return i == 0 ? std::string_view("native") : std::string_view(table.languages[i - 1]);
    });
    std::vector<std::string_view> cells; // column by column
    forEachBlock(table.rows, [&](size_t first, size_t count) {
        // Columns lie one after another, each `count` cells long: in a block of 100 rows, row 5 of
        // column 2 is cell 205. The stride is this block's count, so the size is set anew for each
        // block.
        cells.resize(columns * count);
        for (size_t c = 0; c < columns; ++c)
            table.cells(c, first, count, cells.data() + c * count);
        for (size_t i = 0; i < count; ++i) {
            appendRecord(out, columns, [&](size_t c) { return cells[c * count + i]; });
            output.itemEnded();
        }
    });
    output.finish();
}

namespace {

// The separator the header uses: "native" followed by ';' or TAB sets it.
char separatorOf(std::string_view bytes)
{
    // The size test keeps the index in range when the file is just "native"; such a file, and a
    // first line with another start, falls back to the comma.
    constexpr std::string_view kNative = "native";
    if (bytes.substr(0, kNative.size()) == kNative && bytes.size() > kNative.size()
        && (bytes[kNative.size()] == ';' || bytes[kNative.size()] == '\t'))
        return bytes[kNative.size()];
    return ',';
}

// The first line as found, for a message: control characters as blanks,
// cut short (never inside a character) when long.
std::string firstLineShown(std::string_view bytes)
{
    constexpr size_t kShown = 60;
    const std::string_view line = bytes.substr(0, bytes.find_first_of("\r\n"));
    size_t cut = std::min(line.size(), kShown);
    // Bytes of the form 10xxxxxx continue a character. If a two-byte character takes bytes 59 and
    // 60, the cut at 60 moves back to 59 and leaves it out whole.
    while (cut < line.size() && cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
        --cut;
    std::string shown(line.substr(0, cut));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return cut < line.size() ? shown + "..." : shown;
}

std::string lowerAtoZ(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The header's languages: each with a name, no name twice (a set of the
// names seen, so that a header of many thousands costs no more than its read).
void checkLanguages(const std::vector<std::string>& header)
{
    // Maps the lower-cased name to its header index, so that the message can give both places:
    // "native,German,GERMAN" reports columns 2 and 3.
    std::unordered_map<std::string, size_t> seen;
    seen.reserve(header.size());
    for (size_t k = 1; k < header.size(); ++k) {
        if (header[k].empty())
            fail(1, "column " + std::to_string(k + 1) + " of the header names no language");
        const auto [at, added] = seen.emplace(lowerAtoZ(header[k]), k);
        if (!added)
            fail(1, "the header names the language '" + header[k] + "' twice (columns "
                        + std::to_string(at->second + 1) + " and " + std::to_string(k + 1) + ")");
    }
}

// The records of the file one by one.
class Records {
public:
    // Keeps only a view, so the bytes must outlive the object. Between calls i_ stands at the
    // start of a record and line_ is that record's line.
    Records(std::string_view bytes, char separator) : bytes_(bytes), separator_(separator) {}

    // The next record into `fields`; false at the end. `line` is where it starts.
    bool next(std::vector<std::string>& fields, size_t& line)
    {
        // A line end at the close of the file starts no further record, so "a,b\r\n" holds one.
        if (i_ >= bytes_.size())
            return false;
        fields.clear();
        line = line_;
        for (;;) {
            // Runs at least once, so an empty line gives one empty field, and "a," gives two
            // fields, the second empty.
            fields.push_back(field());
            if (i_ >= bytes_.size() || bytes_[i_] != separator_)
                break;
            ++i_;
        }
        // field() stops only at a separator, a line end or the end of the input, so what is left
        // here is CR LF, LF or CR alone, or nothing.
        if (i_ < bytes_.size() && bytes_[i_] == '\r')
            ++i_;
        if (i_ < bytes_.size() && bytes_[i_] == '\n')
            ++i_;
        ++line_;
        return true;
    }

private:
    std::string_view bytes_;
    char separator_;
    size_t i_ = 0;
    size_t line_ = 1;

    bool endsField(char c) const { return c == separator_ || c == '\r' || c == '\n'; }

    std::string field()
    {
        std::string out;
        if (i_ < bytes_.size() && bytes_[i_] == '"') {
            // Kept for the message: an unclosed quote runs to the end of the file, and the line
            // where it opened is the useful one.
            const size_t opened = line_;
            for (++i_;;) {
                // Goes from quote to quote. For "a""b" the first run adds a, the doubled quote
                // adds one quote and goes on, the second run adds b, and the next quote closes the
                // field.
                const size_t quote = bytes_.find('"', i_);
                if (quote == std::string_view::npos)
                    fail(opened, "a quoted field is not closed");
                const std::string_view run = bytes_.substr(i_, quote - i_);
                line_ += static_cast<size_t>(std::count(run.begin(), run.end(), '\n'));
                out += run;
                i_ = quote + 1;
                if (i_ < bytes_.size() && bytes_[i_] == '"') {
                    out += '"';
                    ++i_;
                    continue;
                }
                break;
            }
            // The closing quote must be followed by a separator, a line end or the end of the
            // input.
            if (i_ < bytes_.size() && !endsField(bytes_[i_]))
                fail(line_, "text after a closing quote");
            return out;
        }
        const size_t from = i_;
        while (i_ < bytes_.size() && !endsField(bytes_[i_])) {
            if (bytes_[i_] == '"')
                fail(line_, "a quote inside an unquoted field");
            ++i_;
        }
        return std::string(bytes_.substr(from, i_ - from));
    }
};

} // namespace

ImportRead importCsv(std::string_view bytes)
{
    // Must come first: separatorOf and the header test both look at the very first bytes.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    // One check covers the whole file, and firstLineShown relies on it to find character
    // boundaries.
    if (!kevra::isValidUtf8(bytes))
        fail(1, "the file is not UTF-8");
    Records records(bytes, separatorOf(bytes));
    std::vector<std::string> header;
    size_t line = 1;
    if (!records.next(header, line))
        fail(1, "the header 'native,<language>...' is missing");
    if (header[0] != "native")
        fail(1, "the header 'native,<language>...' is missing; found: " + firstLineShown(bytes));
    ImportRead read;
    // Cleaned before checkLanguages, so that names that differ only in control characters count as
    // the same, and one that held nothing else counts as missing.
    for (size_t k = 1; k < header.size(); ++k)
        header[k] = cleanLanguageName(header[k], read.counts);
    checkLanguages(header);
    kevra::WordListContents& table = read.table;
    table.languages.assign(header.begin() + 1, header.end());
    const size_t fields = header.size();
    std::vector<std::string> record;
    while (records.next(record, line)) {
        // Keeps each row as long as the header, with the native string at 0 and language k at k +
        // 1. An empty line counts as one field, so it is refused unless the header is "native"
        // alone.
        if (record.size() != fields)
            fail(line, "expected " + std::to_string(fields) + " fields, found " + std::to_string(record.size()));
        ++read.counts.entries;
        const auto where = [&] { return "line " + std::to_string(line) + ": "; };
        if (record[0].empty()) {
            ++read.counts.emptyNative;
            read.notes.push_back(where() + "an empty native string");
        }
        // Independent of the test above: a record with both traits raises both counts and gets two
        // notes.
        if (std::any_of(record.begin(), record.end(), holdsNul)) {
            ++read.counts.nulBytes;
            read.notes.push_back(where() + "a NUL byte in a field");
        }
        table.rows.push_back(std::move(record));
        // The row was moved into the table, so the next record starts from a fresh vector.
        record = {};
    }
    return read;
}

kevra::WordListContents readCsv(std::string_view bytes)
{
    return importCsv(bytes).table;
}

} // namespace brixo::formats
