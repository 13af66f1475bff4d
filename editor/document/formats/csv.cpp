#include "editor/document/formats/csv.h"
#include "editor/document/formats/chunked_output.h"

#include "kevra/core/codepage.h"
#include "kevra/core/io_error.h"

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

kevra::WordListContents readCsv(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    if (!kevra::isValidUtf8(bytes))
        fail(1, "the file is not UTF-8");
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
                if (i < bytes.size() && bytes[i] != ',' && bytes[i] != '\r' && bytes[i] != '\n')
                    fail(line, "text after a closing quote");
            } else {
                while (i < bytes.size() && bytes[i] != ',' && bytes[i] != '\r' && bytes[i] != '\n') {
                    if (bytes[i] == '"')
                        fail(line, "a quote inside an unquoted field");
                    field += bytes[i++];
                }
            }
            record.push_back(std::move(field));
            if (i < bytes.size() && bytes[i] == ',') {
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
    }
    if (records.empty())
        fail(1, "the header 'native,<language>...' is missing");
    kevra::WordListContents table;
    table.languages.assign(records[0].begin() + 1, records[0].end());
    const size_t fields = records[0].size();
    for (size_t r = 1; r < records.size(); ++r) {
        if (records[r].size() != fields)
            fail(recordLines[r],
                 "expected " + std::to_string(fields) + " fields, found " + std::to_string(records[r].size()));
        table.rows.push_back(std::move(records[r]));
    }
    return table;
}

} // namespace brixo::formats
