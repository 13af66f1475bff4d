#include "editor/document/formats/csv.h"
#include "editor/document/formats/chunked_output.h"

#include "kevra/core/codepage.h"
#include "kevra/core/io_error.h"

#include <algorithm>
#include <array>

namespace brixo::formats {

namespace {

// Whether a field must be quoted: it holds a comma, a quote, CR or LF.
bool needsQuotes(std::string_view field)
{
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
    std::string& out = output.text();
    appendRecord(out, columns, [&](size_t i) {
        return i == 0 ? std::string_view("native") : std::string_view(table.languages[i - 1]);
    });
    std::vector<std::string_view> cells; // column by column
    forEachBlock(table.rows, [&](size_t first, size_t count) {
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
    while (cut < line.size() && cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
        --cut;
    std::string shown(line.substr(0, cut));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return cut < line.size() ? shown + "..." : shown;
}

bool sameName(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The header's languages: each with a name, no name twice.
void checkLanguages(const std::vector<std::string>& header)
{
    for (size_t k = 1; k < header.size(); ++k) {
        if (header[k].empty())
            fail(1, "column " + std::to_string(k + 1) + " of the header names no language");
        for (size_t before = 1; before < k; ++before)
            if (sameName(header[before], header[k]))
                fail(1, "the header names the language '" + header[k] + "' twice (columns "
                            + std::to_string(before + 1) + " and " + std::to_string(k + 1) + ")");
    }
}

} // namespace

ImportRead importCsv(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    if (!kevra::isValidUtf8(bytes))
        fail(1, "the file is not UTF-8");
    const char separator = separatorOf(bytes);
    const auto endsField = [separator](char c) { return c == separator || c == '\r' || c == '\n'; };
    std::vector<std::vector<std::string>> records;
    std::vector<size_t> recordLines;
    size_t line = 1;
    size_t i = 0;
    while (i < bytes.size()) {
        std::vector<std::string> record;
        recordLines.push_back(line);
        for (;;) {
            std::string field;
            if (i < bytes.size() && bytes[i] == '"') {
                const size_t opened = line;
                ++i;
                for (;;) {
                    if (i >= bytes.size())
                        fail(opened, "a quoted field is not closed");
                    if (bytes[i] == '"') {
                        if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (bytes[i] == '\n')
                        ++line;
                    field += bytes[i++];
                }
                if (i < bytes.size() && !endsField(bytes[i]))
                    fail(line, "text after a closing quote");
            } else {
                while (i < bytes.size() && !endsField(bytes[i])) {
                    if (bytes[i] == '"')
                        fail(line, "a quote inside an unquoted field");
                    field += bytes[i++];
                }
            }
            record.push_back(std::move(field));
            if (i < bytes.size() && bytes[i] == separator) {
                ++i;
                continue;
            }
            break;
        }
        if (i < bytes.size() && bytes[i] == '\r')
            ++i;
        if (i < bytes.size() && bytes[i] == '\n')
            ++i;
        ++line;
        records.push_back(std::move(record));
        if (records.size() == 1 && records[0][0] != "native")
            fail(1, "the header 'native,<language>...' is missing; found: " + firstLineShown(bytes));
    }
    if (records.empty())
        fail(1, "the header 'native,<language>...' is missing");
    checkLanguages(records[0]);
    ImportRead read;
    kevra::WordListContents& table = read.table;
    table.languages.assign(records[0].begin() + 1, records[0].end());
    const size_t fields = records[0].size();
    for (size_t r = 1; r < records.size(); ++r) {
        if (records[r].size() != fields)
            fail(recordLines[r],
                 "expected " + std::to_string(fields) + " fields, found " + std::to_string(records[r].size()));
        table.rows.push_back(std::move(records[r]));
    }
    read.counts.entries = table.rows.size();
    return read;
}

kevra::WordListContents readCsv(std::string_view bytes)
{
    return importCsv(bytes).table;
}

} // namespace brixo::formats
