#include "tools/brixo-lng/commands.h"
#include "tools/brixo-lng/file_access.h"
#include "tools/brixo-lng/options.h"
#include "tools/brixo-lng/text_cells.h"

#include "editor/document/formats/csv.h"
#include "editor/document/formats/language_match.h"
#include "editor/document/formats/list_text.h"
#include "editor/document/formats/po.h"
#include "editor/document/formats/row_index.h"
#include "editor/document/formats/xliff.h"

#include "kevra/core/codepage.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace brixo::lng {

namespace {

constexpr size_t kNoRow = static_cast<size_t>(-1);

std::string formatOf(const std::string& path)
{
    const auto dot = path.find_last_of('.');
    const std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    if (ext == "po" || ext == "pot")
        return "po";
    if (ext == "csv")
        return "csv";
    if (ext == "xlf" || ext == "xliff")
        return "xliff";
    throw CliError("give --format po|csv|xliff for " + path);
}

// The texts of the foreign file, as a table in UTF-8, with what was left out.
formats::ImportRead readForeign(const std::string& format, const std::string& text)
{
    if (format == "csv")
        return formats::importCsv(text);
    if (format == "xliff")
        return formats::importXliff(text);
    return formats::importPo(text);
}

// The foreign texts in the list's encoding. readPo and readCsv have
// checked every text they return for UTF-8, so a UTF-8 list checks only
// the language names, which may come from the command line.
kevra::WordListContents inListEncoding(const std::string& format, kevra::WordListContents utf8,
                                       kevra::TextEncoding encoding)
{
    if (encoding != kevra::TextEncoding::Utf8 || format == "xliff")
        return formats::contentsFromUtf8(std::move(utf8), encoding);
    kevra::WordListContents names;
    names.languages = std::move(utf8.languages);
    utf8.languages = formats::contentsFromUtf8(std::move(names), encoding).languages;
    return utf8;
}

// The word list as its cells, row after row, each a pointer to a cell as
// the file holds it (length, then bytes): at first into the file's bytes,
// which it keeps, so that reading copies no text; a cell the import sets
// points into `texts`, where the new texts are written the same way.
struct ListCells {
    using Cells = std::vector<const char*, kevra::UninitializedAllocator<const char*>>;
    static constexpr char kEmpty[4] = {};

    kevra::ByteBuffer bytes;
    std::vector<std::string> languages;
    Cells cells;
    size_t width = 1; // cells per row
    std::string texts;

    size_t rows() const { return cells.size() / width; }
    const char*& cell(size_t row, size_t c) { return cells[row * width + c]; }
    std::string_view text(size_t row, size_t c) const { return kevra::cellAt(cells[row * width + c]); }

    // Room for `size` bytes of new cells: `keep` never moves them.
    void reserveTexts(size_t size) { texts.reserve(size); }
    const char* keep(std::string_view text)
    {
        const size_t at = texts.size();
        texts.resize(at + 4 + text.size());
        kevra::putCell(texts.data() + at, text);
        return texts.data() + at;
    }

    // Rows of `wider` cells, the new ones empty.
    void widen(size_t wider)
    {
        Cells out(rows() * wider);
        for (size_t j = 0; j < rows(); ++j) {
            std::copy_n(cells.begin() + static_cast<ptrdiff_t>(j * width), width,
                        out.begin() + static_cast<ptrdiff_t>(j * wider));
            std::fill_n(out.begin() + static_cast<ptrdiff_t>(j * wider + width), wider - width, kEmpty);
        }
        cells = std::move(out);
        width = wider;
    }

    // The file's bytes, built in one buffer of their exact size.
    kevra::ByteBuffer fileBytes() const
    {
        size_t total = 4;
        for (const auto& name : languages)
            total += 4 + name.size();
        for (const char* cell : cells)
            total += 4 + kevra::cellAt(cell).size();
        kevra::ByteBuffer out(total);
        char* p = kevra::putInteger(out.data(), static_cast<uint32_t>(languages.size()));
        for (const auto& name : languages)
            p = kevra::putCell(p, name);
        for (const char* cell : cells)
            p = kevra::putCell(p, kevra::cellAt(cell));
        return out;
    }
};

ListCells readListCells(const std::string& path, kevra::TextEncoding& encoding)
{
    ListCells list;
    kevra::WordListLayout layout;
    readLayout(path, list.bytes, layout);
    encoding = formats::listEncoding(layout);
    list.languages = std::move(layout.languages);
    list.width = list.languages.size() + 1;
    list.cells = std::move(layout.cells);
    return list;
}

} // namespace

Command importCommand()
{
    return {
        "import",
        "fold a PO, CSV or XLIFF file into a word list",
        "Usage: brixo-lng import FILE IN [--format po|csv|xliff] [--language NAME]\n"
        "                        [--encoding utf-8|windows-1252] [--verbose] [--strict] -o OUT\n"
        "Reads the translations in IN (the format from its name, .po .pot .csv\n"
        ".xlf .xliff, or --format) and folds them into the word list FILE as\n"
        "'merge' does, writing the result to OUT (which may be FILE): strings\n"
        "FILE lacks are added, and the last occurrence of a string decides.\n"
        "Unlike 'merge', an empty translation (an untranslated message) leaves\n"
        "FILE's as it is. One line on standard error sums up what was imported\n"
        "and what was left out, per kind, and names the languages added.\n"
        "A language of IN is FILE's language of the same name (a-z without case),\n"
        "else of the same tag (PO's Language: or X-Language:, XLIFF's\n"
        "target-language, a CSV header such as de-DE; FILE's languages have the\n"
        "tags of their names: GERMAN de, BRAZILIAN PORTUGUESE pt-BR), else of the\n"
        "same language when only one of FILE's has it (de_DE is GERMAN). Any\n"
        "other is added, under the English name of its tag (pt_BR: PORTUGUESE\n"
        "(BRAZIL)) or as IN names it. A file that names no language goes into\n"
        "FILE's only one.\n"
        "  --language NAME  IN's language, whatever IN says: a name or a tag,\n"
        "                   found in FILE as above (IN must hold one language)\n"
        "  --encoding E     the bytes the texts are stored as; default the list's\n"
        "                   (Windows-1252 when not all of it is UTF-8)\n"
        "  --verbose        a note for each entry left out or changed, and each\n"
        "                   string added\n"
        "  --strict         fail (exit 1, nothing written) when anything was left\n"
        "                   out or a string was given twice with another translation\n"
        "PO: fuzzy entries, plural forms and obsolete entries are left out. A list\n"
        "keeps no msgctxt: entries told apart by it alone become one string; the\n"
        "translation most of them give stands (the first, between equals), a\n"
        "different one is left out.\n"
        "CSV: the first line is the header 'native,<language>...'; one of\n"
        "'native;...' or 'native<TAB>...' sets that separator.\n"
        "XLIFF: plural groups, units with inline elements (<g>, <x/>, <ph>, ...),\n"
        "units with translate=\"no\" and targets in a state 'needs-...' are left\n"
        "out; po2xliff's PO header unit is skipped. Units with the same source are\n"
        "merged as PO's msgctxt entries are where they name a context (resname).\n"
        "XLIFF 2.0 is refused; entities may add at most 8 times the file's size\n"
        "(64 MB at most); none is read from outside the file.\n"
        "All: empty native strings and strings with a NUL byte are counted apart\n"
        "(--strict refuses them); language names lose control characters.\n",
        [](Args& args, Output& out) {
            const auto a = parseOptions(args, {{"--format", true}, {"--language", true}, {"--encoding", true}, {"-o", true},
                                               {"--verbose", false}, {"--strict", false}});
            const bool verbose = a.has("--verbose");
            a.expectOperands({"FILE", "IN"}, 2);
            if (!a.has("-o"))
                throw UsageError("missing -o OUT");
            const std::string& in = a.operands[1];
            const auto given = a.value("--format");
            const std::string format = given ? *given : formatOf(in); // the name only when not given
            if (format != "po" && format != "csv" && format != "xliff")
                throw CliError("--format must be po, csv or xliff, not '" + format + "'");

            kevra::TextEncoding encoding;
            ListCells list = readListCells(a.operands[0], encoding);
            if (const auto e = a.value("--encoding")) {
                if (*e == "utf-8" || *e == "UTF-8")
                    encoding = kevra::TextEncoding::Utf8;
                else if (*e == "windows-1252" || *e == "Windows-1252")
                    encoding = kevra::TextEncoding::Windows1252;
                else
                    throw CliError("--encoding must be utf-8 or windows-1252, not '" + *e + "'");
            }
            const std::string inName = inputName(in);
            const std::string text = readInput(in);
            // The list's changed and added cells view these texts.
            formats::ImportCounts counts;
            std::vector<size_t> column; // per language of the file: the list's language it goes into
            auto foreign = aboutFile(inName, [&] {
                std::vector<std::string> listNames; // in UTF-8, as the foreign file's
                for (const auto& name : list.languages)
                    listNames.push_back(formats::cellToUtf8(name, encoding));
                auto read = readForeign(format, text);
                auto places = formats::placeLanguages(formats::languagesOf(read), listNames, a.value("--language"));
                counts = read.counts;
                if (a.has("--language"))
                    counts.languageNames = 0; // the file's own names are not used
                counts.addedLanguages = std::move(places.told);
                // Each column under the name of the list's language it goes into.
                for (size_t c = 0; c < places.columns.size(); ++c) {
                    const size_t k = places.columns[c];
                    read.table.languages[c] = k < listNames.size() ? listNames[k] : places.added[k - listNames.size()];
                }
                column = std::move(places.columns);
                if (verbose)
                    for (const auto& note : read.notes)
                        out.note(inName + ": " + note);
                return inListEncoding(format, std::move(read.table), encoding);
            });

            // Languages: the list's own, as placed above, and those added.
            const size_t ownLanguages = list.languages.size();
            for (size_t c = 0; c < column.size(); ++c)
                if (column[c] == list.languages.size())
                    list.languages.push_back(foreign.languages[c]);
            for (auto& k : column)
                ++k; // (cells: the native string first)
            if (list.languages.size() != ownLanguages)
                list.widen(list.languages.size() + 1);
            const size_t cells = list.width;
            const size_t listRows = list.rows();

            // The rows of each native string: the first in `firstRow`, the
            // others chained through `nextRow`. The keys view the list's
            // bytes or the foreign texts, neither of which moves.
            formats::RowIndex firstRow(listRows + foreign.rows.size());
            std::vector<size_t> nextRow(listRows, kNoRow);
            size_t textBytes = 0;
            for (const auto& row : foreign.rows)
                for (const auto& text : row)
                    textBytes += 4 + text.size();
            list.reserveTexts(textBytes);
            list.cells.reserve((listRows + foreign.rows.size()) * cells);
            nextRow.reserve(listRows + foreign.rows.size());
            const auto nativeOf = [&](size_t j) { return list.text(j, 0); };
            for (size_t j = listRows; j-- > 0;) {
                uint32_t& first = firstRow.slot(list.text(j, 0), nativeOf);
                if (first != formats::RowIndex::kNone)
                    nextRow[j] = first;
                first = static_cast<uint32_t>(j);
            }
            // Which strings and cells this import has set already: a string
            // given again is one string, a cell set again a change to count.
            std::vector<bool> stringSeen(listRows), cellSet(listRows * cells);
            for (auto& row : foreign.rows) {
                uint32_t& first = firstRow.slot(row[0], nativeOf);
                if (first == formats::RowIndex::kNone) {
                    if (verbose)
                        out.note(inName + ": a string the list lacks, added: " + escapeCellText(row[0], encoding));
                    ++counts.added;
                    list.cells.resize(list.cells.size() + cells, ListCells::kEmpty);
                    list.cell(list.rows() - 1, 0) = list.keep(row[0]);
                    nextRow.push_back(kNoRow);
                    first = static_cast<uint32_t>(list.rows() - 1);
                    stringSeen.resize(list.rows());
                    cellSet.resize(list.rows() * cells);
                }
                const bool again = stringSeen[first];
                counts.strings += !again;
                stringSeen[first] = true;
                bool changed = false;
                for (size_t c = 0; c < column.size(); ++c) {
                    if (row[c + 1].empty())
                        continue;
                    const size_t set = first * cells + column[c];
                    if (cellSet[set] && list.text(first, column[c]) != row[c + 1]) {
                        ++counts.repeated;
                        changed = true;
                        if (verbose)
                            out.note(inName + ": " + escapeCellText(row[0], encoding)
                                     + " given again with another translation; the last kept");
                    }
                    cellSet[set] = true;
                    const char* text = list.keep(row[c + 1]);
                    for (size_t j = first; j != kNoRow; j = nextRow[j])
                        list.cell(j, column[c]) = text;
                }
                // (gettext's msgfmt refuses a file that gives a msgid twice)
                counts.repeatedSame += again && !changed;
                // Its texts are the list's now: a million rows would
                // otherwise be held twice until the list is written.
                std::vector<std::string>().swap(row);
            }
            foreign = {};
            out.note(inName + ": " + formats::importSummary(counts));
            if (a.has("--strict") && counts.anythingLeftOutOrChanged())
                throw FileError(inName + ": --strict: not all of it imports unchanged; nothing written");
            const kevra::ByteBuffer bytes = list.fileBytes();
            writeOutput(*a.value("-o"), bytes.view());
        },
    };
}

} // namespace brixo::lng
