#include "tools/brixo-lng/commands.h"
#include "tools/brixo-lng/file_access.h"
#include "tools/brixo-lng/language_args.h"
#include "tools/brixo-lng/options.h"
#include "tools/brixo-lng/text_cells.h"

#include "editor/document/formats/csv.h"
#include "editor/document/formats/list_text.h"
#include "editor/document/formats/po.h"
#include "editor/document/formats/xliff.h"

#include <unordered_map>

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

// The texts of the foreign file, as a table in UTF-8.
kevra::WordListContents readForeign(const std::string& format, const std::string& text, const std::string& name,
                                    const std::optional<std::string>& language, Output& out)
{
    if (format == "csv")
        return formats::readCsv(text);
    if (format == "xliff")
        return formats::readXliff(text);
    auto po = formats::readPo(text);
    for (const auto& note : po.notes)
        out.note(name + ": " + note);
    kevra::WordListContents table;
    table.languages.push_back(language.value_or(po.language));
    if (table.languages[0].empty())
        throw CliError("the PO file names no Language: give --language NAME");
    table.rows.reserve(po.messages.size());
    for (auto& m : po.messages)
        table.rows.push_back({std::move(m.id), std::move(m.str)});
    return table;
}

} // namespace

Command importCommand()
{
    return {
        "import",
        "fold a PO, CSV or XLIFF file into a word list",
        "Usage: brixo-lng import FILE IN [--format po|csv|xliff] [--language NAME]\n"
        "                        [--encoding utf-8|windows-1252] -o OUT\n"
        "Reads the translations in IN (the format from its name, .po .pot .csv\n"
        ".xlf .xliff, or --format) and folds them into the word list FILE as\n"
        "'merge' does, writing the result to OUT (which may be FILE): languages\n"
        "and strings FILE lacks are added (each added string is noted), a\n"
        "language named like one of FILE's (a-z without case) is that one, and\n"
        "the last occurrence of a string decides. Unlike 'merge', an empty\n"
        "translation (an untranslated message) leaves FILE's as it is.\n"
        "  --language NAME  the language of a PO file (default: its Language:)\n"
        "  --encoding E     the bytes the texts are stored as; default the list's\n"
        "                   (Windows-1252 when not all of it is UTF-8)\n"
        "PO: fuzzy entries and plural forms are left out, with a note. A list\n"
        "keeps no msgctxt: entries told apart by it alone become one string, the\n"
        "first translation standing; a different one is left out, with a note.\n",
        [](Args& args, Output& out) {
            const auto a = parseOptions(args, {{"--format", true}, {"--language", true}, {"--encoding", true}, {"-o", true}});
            a.expectOperands({"FILE", "IN"}, 2);
            if (!a.has("-o"))
                throw CliError("missing -o OUT");
            const std::string& in = a.operands[1];
            const auto given = a.value("--format");
            const std::string format = given ? *given : formatOf(in); // the name only when not given
            if (format != "po" && format != "csv" && format != "xliff")
                throw CliError("--format must be po, csv or xliff, not '" + format + "'");
            if (a.has("--language") && format != "po")
                throw CliError("--language is for PO files, which name one language");

            kevra::WordListContents list = readContents(a.operands[0]);
            auto encoding = formats::listEncoding(list);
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
            const auto foreign = aboutFile(inName, [&] {
                return formats::contentsFromUtf8(readForeign(format, text, inName, a.value("--language"), out), encoding);
            });

            // Languages: the list's own where the names match, else added.
            std::vector<size_t> column;
            for (const auto& name : foreign.languages) {
                int k = findLanguageNamed(list, name);
                if (k < 0) {
                    list.languages.push_back(name);
                    for (auto& row : list.rows)
                        row.emplace_back();
                    k = static_cast<int>(list.languages.size()) - 1;
                }
                column.push_back(static_cast<size_t>(k) + 1);
            }
            const size_t cells = list.languages.size() + 1;

            // The rows of each native string: the first in `firstRow`, the
            // others chained through `nextRow`. The keys are the list's own
            // cells, which stay where they are from here on (rows added
            // later move as vectors, their cells untouched).
            std::unordered_map<std::string_view, size_t> firstRow;
            std::vector<size_t> nextRow(list.rows.size(), kNoRow);
            firstRow.reserve(list.rows.size() + foreign.rows.size());
            for (size_t j = list.rows.size(); j-- > 0;) {
                auto [it, added] = firstRow.try_emplace(list.rows[j][0], j);
                if (!added) {
                    nextRow[j] = it->second;
                    it->second = j;
                }
            }
            for (const auto& row : foreign.rows) {
                auto it = firstRow.find(row[0]);
                if (it == firstRow.end()) {
                    out.note(inName + ": a string the list lacks, added: " + escapeCellText(row[0], encoding));
                    list.rows.emplace_back(cells);
                    list.rows.back()[0] = row[0];
                    nextRow.push_back(kNoRow);
                    it = firstRow.emplace(list.rows.back()[0], list.rows.size() - 1).first;
                }
                for (size_t c = 0; c < column.size(); ++c) {
                    if (row[c + 1].empty())
                        continue;
                    for (size_t j = it->second; j != kNoRow; j = nextRow[j])
                        list.rows[j][column[c]] = row[c + 1];
                }
            }
            writeOutput(*a.value("-o"), kevra::serializeWordList(list));
        },
    };
}

} // namespace brixo::lng
