/*
 * Writes a word list as PO, CSV or XLIFF. The options are checked as far as possible before the
 * list is read, the rest once its languages are known. All three writers get their texts from one
 * UTF-8 table view, which looks either into the list itself or into a converted copy. The view
 * owns no cell texts, so the list or the copy has to live until the output is written.
 */
#include "tools/brixo-lng/commands.h"
#include "tools/brixo-lng/file_access.h"
#include "tools/brixo-lng/language_args.h"
#include "tools/brixo-lng/options.h"

#include "editor/document/formats/csv.h"
#include "editor/document/formats/language_code.h"
#include "editor/document/formats/list_text.h"
#include "editor/document/formats/po.h"
#include "editor/document/formats/row_index.h"
#include "editor/document/formats/xliff.h"


namespace brixo::lng {

namespace {

// Gives the part after the last slash: "lists/ui.lng" becomes "ui.lng". A path without a slash
// comes back whole, one that ends in a slash gives an empty name.
std::string baseName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The native strings and the translations into the chosen languages only,
// copied straight from the list's rows.
kevra::WordListContents pick(const WordList& list, const std::vector<int>& languages)
{
    // Each row gets the native string first and then one cell per chosen language, in the order of
    // `languages`, so cell c + 1 belongs to out.languages[c]. The cells are copies and do not
    // depend on the list afterwards.
    kevra::WordListContents out;
    for (const int k : languages)
        out.languages.push_back(list.languageName(k));
    out.rows.reserve(static_cast<size_t>(list.rowCount()));
    for (int j = 0; j < list.rowCount(); ++j) {
        std::vector<std::string> cells;
        cells.reserve(languages.size() + 1);
        cells.emplace_back(list.native(j));
        for (const int k : languages)
            cells.emplace_back(list.translation(j, k));
        out.rows.push_back(std::move(cells));
    }
    return out;
}

// The messages of one language; a PO file cannot hold an empty or a repeated msgid.
std::vector<formats::PoMessageView> poMessages(const formats::TableView& table, const std::string& name, Output& out)
{
    std::vector<formats::PoMessageView> messages;
    messages.reserve(table.rows);
    // Skipped rows make message numbers and row numbers drift apart. With the rows "A", "", "B",
    // "B", message 1 comes from row index 2, and the note for the last one says that row 4 repeats
    // row 3.
    std::vector<size_t> rowOf; // of each message
    formats::RowIndex seen(table.rows);
    std::vector<std::string_view> natives, translations;
    // Reads the two columns a block at a time into buffers that are used again for the next block.
    // The messages keep views of the texts, not of these buffers, so they stay valid as long as
    // what the table looks at. Column 1 must be the only language, which the command makes sure
    // of.
    formats::forEachBlock(table.rows, [&](size_t first, size_t count) {
        natives.resize(count);
        translations.resize(count);
        table.cells(0, first, count, natives.data());
        table.cells(1, first, count, translations.data());
        for (size_t i = 0; i < count; ++i) {
            const size_t j = first + i;
            const std::string_view native = natives[i], translation = translations[i];
            // An empty native string is noted only when a translation is lost with it; a row empty
            // in both cells is dropped silently.
            if (native.empty()) {
                if (!translation.empty())
                    out.note(name + ": row " + std::to_string(j + 1) + ": PO cannot hold an empty native string; left out");
                continue;
            }
            // The index stores message numbers, and the lambda gives it the text behind a number
            // to compare with. A free slot means the string is new. The first row with a string is
            // kept and later ones are left out, even if their translation differs.
            uint32_t& message = seen.slot(native, [&](uint32_t m) { return messages[m].id; });
            if (message != formats::RowIndex::kNone) {
                out.note(name + ": row " + std::to_string(j + 1) + ": the same native string as row "
                         + std::to_string(rowOf[message] + 1) + "; left out");
                continue;
            }
            // The size before push_back is the number the new message gets. It goes in through the
            // reference, which enters the string in the index.
            message = static_cast<uint32_t>(messages.size());
            messages.push_back({native, translation});
            rowOf.push_back(j);
        }
    });
    return messages;
}

// The list's own texts, seen where they are: only for a UTF-8 list.
formats::TableView viewOfList(const WordList& list, const std::vector<int>& languages)
{
    formats::TableView table;
    for (const int k : languages)
        table.languages.push_back(list.languageName(k));
    table.rows = static_cast<size_t>(list.rowCount());
    // The function keeps references to `list` and `languages`, so both must outlive the table.
    // Column 0 is the native string in the table and in the list; with languages {2}, table column
    // 1 is list column 3.
    table.cells = [&list, &languages](size_t c, size_t first, size_t count, std::string_view* out) {
        list.columnCells(c == 0 ? 0 : languages[c - 1] + 1, static_cast<int>(first), static_cast<int>(count), out);
    };
    return table;
}

} // namespace

Command exportCommand()
{
    return {
        "export",
        "write a word list as PO, CSV or XLIFF for translators",
        "Usage: brixo-lng export FILE --format po|csv|xliff [--language NAME]...\n"
        "                        [--language-code CODE] -o OUT\n"
        "Writes the word list FILE in a translators' format, in UTF-8 (a\n"
        "Windows-1252 list's texts converted):\n"
        "  po     gettext PO of one language (give --language when FILE has more):\n"
        "         msgid the native string, msgstr the translation. An empty or\n"
        "         repeated native string is left out, with a note. The header's\n"
        "         Language: is the code of the language's name (GERMAN: de,\n"
        "         PORTUGUESE (BRAZIL) or BRAZILIAN PORTUGUESE: pt_BR), or the name\n"
        "         itself when it names no language Qt knows.\n"
        "  csv    RFC 4180: a header 'native,<language>...', one record per string.\n"
        "  xliff  XLIFF 1.2: one <file> per language, its tag as target-language\n"
        "         (GERMAN: de, BRAZILIAN PORTUGUESE: pt-BR; left out for a name\n"
        "         without one), its name in a note; <source> and <target>, a\n"
        "         translated unit approved in state \"translated\", an empty\n"
        "         one in state \"new\".\n"
        "Without --language every language is written. 'import' reads them back.\n"
        "  --language-code CODE  the PO header's Language: (for example sr@latin)\n",
        [](Args& args, Output& out) {
            const auto a = parseOptions(args, {{"--format", true}, {"--language", true, true}, {"--language-code", true}, {"-o", true}});
            a.expectOperands({"FILE"}, 1);
            // A missing --format becomes an empty string, which fails the same test as an unknown
            // format but gets its own message.
            const std::string format = a.value("--format").value_or("");
            if (format != "po" && format != "csv" && format != "xliff")
                throw CliError(format.empty() ? "missing --format po|csv|xliff"
                                              : "--format must be po, csv or xliff, not '" + format + "'");
            if (!a.has("-o"))
                throw UsageError("missing -o OUT");
            const std::string& path = a.operands[0];
            const WordList list = readList(path);
            const auto languages = chooseLanguages(list, a.values("--language"), inputName(path));
            // How many languages there are is known only after the list was read and --language
            // applied, so this cannot be checked with the other options above.
            if (format == "po" && languages.size() != 1)
                throw CliError("a PO file holds one language: give --language NAME");
            if (a.has("--language-code") && format != "po")
                throw CliError("--language-code is for PO files");
            if (format == "xliff" && languages.empty()) // it holds one <file> per language, and at least one
                throw FileError(inputName(path) + ": XLIFF needs a language; the list has none");
            // A UTF-8 list is written from its own texts; a Windows-1252 one is converted first.
            const auto encoding = list.textEncoding();
            // Declared outside the branch because `table` views it until the output is written.
            kevra::WordListContents converted;
            formats::TableView table;
            if (encoding == kevra::TextEncoding::Utf8) {
                table = viewOfList(list, languages);
            } else {
                // The chosen languages are picked first, so that only their texts are converted.
                converted = formats::contentsToUtf8(pick(list, languages), encoding);
                table = formats::viewOf(converted);
            }

            const std::string output = *a.value("-o");
            if (format == "po") {
                // The messages and their notes are made before writeOutput is called, so a writer
                // that runs twice does not note a row twice.
                const auto messages = poMessages(table, inputName(path), out);
                // gettext's tools take a name they do not know as it is; without
                // the header msgfmt --check warns, and import could not tell the language.
                std::string code = a.value("--language-code").value_or(formats::languageCode(table.languages[0]));
                // Reached with an empty code when the language's name has none, or when
                // --language-code was given an empty value. The name is there to use, since PO
                // output has exactly one language.
                if (code.empty())
                    code = table.languages[0];
                writeOutput(output, [&](kevra::ByteSink& sink) {
                    formats::writePo(baseName(path), code, messages, sink);
                });
            } else if (format == "csv") {
                writeOutput(output, [&](kevra::ByteSink& sink) { formats::writeCsv(table, sink); });
            } else {
                std::vector<std::string> notes; // assigned, not added to: a save may run the writer twice
                writeOutput(output, [&](kevra::ByteSink& sink) { notes = formats::writeXliff(baseName(path), table, sink); });
                // The notes are passed on after writeOutput has returned, when they are those of
                // the last run of the writer.
                for (const auto& note : notes)
                    out.note(inputName(path) + ": " + note);
            }
        },
    };
}

} // namespace brixo::lng
