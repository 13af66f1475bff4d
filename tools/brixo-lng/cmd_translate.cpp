/*
 * Looks up texts in a word list and prints one escaped translation per text. The command line is
 * parsed and checked first, then the table is loaded and the language numbers are checked against
 * it. Only then are the texts taken, from the arguments or from standard input, and each is
 * unescaped, looked up and appended to the output in order. Errors about a single text carry its
 * position.
 */
#include "tools/brixo-lng/commands.h"
#include "tools/brixo-lng/file_access.h"
#include "tools/brixo-lng/options.h"
#include "tools/brixo-lng/tsv_format.h"

#include "kevra/core/io_error.h"
#include "kevra/core/translation_table.h"

#include <charconv>
#include <iostream>
#include <iterator>
#include <new>
#include <optional>
#include <stdexcept>

#include <sys/stat.h>

namespace brixo::lng {

namespace {

// The checked command line. At most one of language and languageName is set; with neither, the
// target is language 0, the native text. With fromStdin set, texts is empty and the lines are read
// later.
struct TranslateArgs {
    std::string file;
    std::optional<int> language;
    std::optional<std::string> languageName;
    int source = 0;
    kevra::TranslateOptions options;
    bool fromStdin = false;
    std::vector<std::string> texts; // still escaped
};

// Accepts a whole decimal number and nothing around it. std::from_chars skips no spaces and takes
// no plus sign, reports a value too large for int through ec, and stops at the first foreign
// character, so "12x" is caught by comparing end. "-1" passes here and is left to the range checks
// of the callers.
int parseNumber(const std::string& option, const std::string& value)
{
    int n = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (value.empty() || ec != std::errc() || end != value.data() + value.size())
        throw CliError(option + " needs a whole number, not '" + value + "'");
    return n;
}

// Makes the checks that need only the command line. Whether a language number or name exists has
// to wait until the table is loaded.
TranslateArgs parseArgs(Args& args)
{
    TranslateArgs a;
    const ParsedArgs parsed = parseOptions(
        args, {{"--language", true, true}, {"--language-name", true, true}, {"--source", true},
               {"--filter-symbols", false, true}, {"--case-sensitive", false, true}, {"--substrings", false, true},
               {"--stdin", false, true}});
    // Counting the values of both options together refuses a repeated option as well as a mix of
    // the two, so one target at most remains.
    if (parsed.values("--language").size() + parsed.values("--language-name").size() > 1)
        throw UsageError("give --language or --language-name once");
    if (const auto v = parsed.value("--language"))
        a.language = parseNumber("--language", *v);
    a.languageName = parsed.value("--language-name");
    if (const auto v = parsed.value("--source"))
        a.source = parseNumber("--source", *v);
    a.options.filterSymbols = parsed.has("--filter-symbols");
    a.options.caseSensitive = parsed.has("--case-sensitive");
    a.options.searchSubStrings = parsed.has("--substrings");
    a.fromStdin = parsed.has("--stdin");
    const std::vector<std::string>& positional = parsed.operands;
    if (positional.empty())
        throw UsageError("missing FILE");
    a.file = positional.front();
    a.texts.assign(positional.begin() + 1, positional.end());
    // One stream cannot be read twice: loading the list from "-" would use up the input that the
    // texts should come from.
    if (a.fromStdin && a.file == "-")
        throw CliError("standard input cannot hold both FILE and the texts");
    if (a.fromStdin && !a.texts.empty())
        throw UsageError("give TEXT arguments or --stdin, not both");
    if (!a.fromStdin && a.texts.empty())
        throw UsageError("missing TEXT (or --stdin)");
    return a;
}

// The lines of standard input; a final LF is optional, and a CR before an LF
// belongs to the line end.
std::vector<std::string> readStdinLines()
{
    const std::string input(std::istreambuf_iterator<char>(std::cin), {});
    std::vector<std::string> lines;
    size_t from = 0;
    // When the input ends with LF, from equals the size after the last line and the loop ends, so
    // no empty text is added. Empty input gives no lines.
    while (from < input.size()) {
        const size_t end = input.find('\n', from);
        if (end == std::string::npos) {
            lines.push_back(input.substr(from));
            break;
        }
        // The bracketed condition counts as 1 when a CR precedes the LF: for "ab\r\n" end is 3 and
        // the length 3 - 0 - 1 = 2. Testing end > from first keeps input[end - 1] from reaching
        // before the string when the input starts with LF.
        lines.push_back(input.substr(from, end - from - (end > from && input[end - 1] == '\r')));
        from = end + 1;
    }
    return lines;
}

// Loads the table with the component's lenient reader; what the component
// passes over in silence becomes an error here, since a tool must not answer
// from no table.
void load(const std::string& file, kevra::TranslationTable& table)
{
    struct stat st {};
    // The order matters: "-" is not looked up as a path, and st holds a usable mode only after
    // stat has succeeded.
    if (file == "-" || ::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        // Standard input, pipes and what is missing or no file go through the
        // shared input layer, which names each failure.
        kevra::WordListContents contents;
        if (!kevra::parseWordListLenient(readInput(file), contents))
            throw FileError(inputName(file) + ": " + kevra::io_text::ReadBeyondEnd);
        table.load(std::move(contents));
        return;
    }
    // A regular file is read as the component reads it: into one buffer, its
    // cells used where they stand.
    const auto outcome = kevra::loadLanguageList(file, table);
    // Each status other than Loaded leaves by an exception, so the caller goes on only with a
    // loaded table. A file that ends too early gets the same message here as on the path above.
    switch (outcome.status) {
    case kevra::LoadResult::Loaded:
        return;
    case kevra::LoadResult::NotFound:
        throw FileError(inputName(file) + ": " + kevra::io_text::FileNotFound);
    case kevra::LoadResult::Unreadable:
        throw FileError(inputName(file) + ": " + outcome.ioError);
    case kevra::LoadResult::EndsInHeader:
    case kevra::LoadResult::EndsInRow:
        throw FileError(inputName(file) + ": " + kevra::io_text::ReadBeyondEnd);
    }
}

// Finds the target number in the loaded table. A name is looked up in the table, and a negative
// answer means that it is unknown.
int chooseLanguage(const TranslateArgs& a, const kevra::TranslationTable& table)
{
    if (a.languageName) {
        const int n = table.LanguageByName(*a.languageName);
        if (n < 0)
            throw CliError("no language named '" + *a.languageName + "' in " + a.file);
        return n;
    }
    const int n = a.language.value_or(0);
    // The count itself is a valid number because 0 stands for the native text: with two languages
    // 0, 1 and 2 are accepted and 3 is refused.
    if (n < 0 || n > table.languageCount())
        throw CliError("Invalid language!");
    return n;
}

} // namespace

Command translateCommand()
{
    return {
        "translate",
        "translate texts as the Kevra component does",
        "Usage: brixo-lng translate FILE [--language N | --language-name NAME] [--source S]\n"
        "                           [--filter-symbols] [--case-sensitive] [--substrings]\n"
        "                           (--stdin | TEXT...)\n"
        "Loads the word list FILE as the translation component does and prints the\n"
        "translation of each TEXT, or of each line of standard input, one per line.\n"
        "Texts and results use the escaping of 'dump' (\\\\ \\t \\r \\n \\xHH).\n"
        "  --language N         target language number, 0 (native) to the language\n"
        "                       count; default 0\n"
        "  --language-name NAME target language by name (a-z compared without case)\n"
        "  --source S           language the texts are written in; default 0\n"
        "  --filter-symbols     remove every '&' before the lookup\n"
        "  --case-sensitive     compare byte for byte instead of folding a-z\n"
        "  --substrings         with no whole match, replace the longest native\n"
        "                       string the text contains\n"
        "A file that ends inside a string keeps the strings before it, as the\n"
        "component reads it. A substring replacement larger than 16 times its\n"
        "text plus 64 MB is an error (exit 1). Use -- before a TEXT that starts\n"
        "with '-'.\n",
        [](Args& args, Output& out) {
            const TranslateArgs a = parseArgs(args);
            kevra::TranslationTable table;
            load(a.file, table);
            const int target = chooseLanguage(a, table);
            if (a.source < 0 || a.source > table.languageCount())
                throw CliError("--source " + std::to_string(a.source) + " is not a language of " + a.file + " (0 to "
                               + std::to_string(table.languageCount()) + ")");

            std::vector<std::string> texts = a.texts;
            std::string where = "argument ";
            // Standard input is read only after the table and both language numbers have proved
            // usable, so a wrong FILE is reported without waiting for input.
            if (a.fromStdin) {
                texts = readStdinLines();
                where = "line ";
            }
            // A few texts are found faster by comparing them with every native
            // string than by hashing all of them first.
            constexpr size_t kScannedTexts = 4;
            // The table is told how many texts will follow before the first lookup. Five texts or
            // more skip this call.
            if (texts.size() <= kScannedTexts)
                table.scanBeforeIndexing(static_cast<int>(texts.size()));
            std::string translated;
            for (size_t i = 0; i < texts.size(); ++i) {
                std::string text;
                try {
                    text = unescapeCell(texts[i]);
                } catch (const CliError& e) {
                    // Positions count from 1 and leave FILE out, so the first TEXT is "argument
                    // 1".
                    throw CliError(where + std::to_string(i + 1) + ": " + e.what());
                }
                // A whole-text match is escaped straight from the table's bytes.
                std::string_view result;
                try {
                    // The result is a view and owns no bytes, and translated is a buffer shared by
                    // all rounds. The view therefore has to be used up before the next lookup,
                    // which the append below does.
                    table.lookup(text, a.source, target, a.options, result, translated);
                } catch (const kevra::TranslationTooLarge& e) {
                    throw std::runtime_error(where + std::to_string(i + 1) + ": " + e.what() + " (" + a.file + ")");
                } catch (const std::bad_alloc&) {
                    throw std::runtime_error(where + std::to_string(i + 1) + ": out of memory (" + a.file + ")");
                }
                // Escaping turns line breaks inside a translation into \r and \n, so each text
                // yields exactly one line of output and line n answers text n.
                appendEscaped(out.text, result);
                out.text += '\n';
            }
        },
    };
}

} // namespace brixo::lng
