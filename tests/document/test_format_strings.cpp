/*
 * Checks that placeholders in a translation match those of its native string, where an empty
 * result of formatMismatch means that they do. Pairs are judged twice, once with the kind guessed
 * from the text and once with the kind given, and the verdicts are held against msgfmt where it
 * can be run. A second set of pairs is parsed out of gettext's own test scripts when those have
 * been fetched; that test is skipped otherwise. The remaining tests pin the wording of the
 * messages and which parts of a text count as placeholders.
 */
#include "editor/document/checks/format_strings.h"

#include "support/run_tool.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

using namespace brixo::checks;

namespace {

// Guess is no kind that gettext knows, so it has no flag and falls through to the empty string.
const char* flagOf(FormatKind kind) {
    switch (kind) {
    case FormatKind::C: return "c-format";
    case FormatKind::Qt: return "qt-format";
    case FormatKind::Python: return "python-format";
    case FormatKind::PythonBrace: return "python-brace-format";
    case FormatKind::Guess: break;
    }
    return "";
}

// Escapes only quotes and backslashes. A line break would go into the PO string raw and make it
// malformed, so the texts given here must hold none.
std::string poQuoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text)
        out += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return out + "\"";
}

// msgfmt's own verdict on the pair, as an entry flagged with the kind.
bool msgfmtAccepts(const std::string& native, const std::string& translation, FormatKind kind, const TempDir& dir) {
    // The header entry declares UTF-8 because one of the cases has a letter outside ASCII. The
    // flag line directly above the msgid is what makes msgfmt apply the rules of that kind.
    const std::string po = dir.write("case.po", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n#, " +
                                                    std::string(flagOf(kind)) + "\nmsgid " + poQuoted(native) +
                                                    "\nmsgstr " + poQuoted(translation) + "\n");
    // Only the exit code counts, so the compiled catalogue is thrown away.
    return runTool("msgfmt", {"--check-format", "-o", "/dev/null", po}, dir).code == 0;
}

struct Case {
    const char* native;
    const char* translation;
    FormatKind kind; // the flag msgfmt judges it with
    bool agrees;
    // A default initialiser may read a member declared before it, so a row with four values
    // expects the same verdict from all three judges. The {count:>8} row gives true, false: the
    // guess accepts the pair, while the named kind and msgfmt refuse it.
    bool msgfmtAgrees = agrees; // where gettext's rules differ from the guess (see the README)
};

// Translations a translator writes, judged three ways: the guess a word list
// gets, the rules of the kind, and msgfmt itself.
const Case kCases[] = {
    {"Copy %s to %s", "%2$s: %1$s kopieren", FormatKind::C, true},
    {"%d files", "%i Dateien", FormatKind::C, true},
    {"%5d files", "%3d Dateien", FormatKind::C, true},
    {"%-10s|", "%10s|", FormatKind::C, true},
    {"%s of %d", "%d von %s", FormatKind::C, false},
    {"%s of %d", "%2$d von %1$s", FormatKind::C, true},
    {"%d files", "Dateien", FormatKind::C, false},
    {"%d files", "%ld Dateien", FormatKind::C, false},
    {"%d%% done", "%d %% fertig", FormatKind::C, true},
    {"%*d", "%d", FormatKind::C, false},
    {"Copy %1 to %2", "Nach %2 kopieren: %1", FormatKind::Qt, true},
    {"Copy %1", "Kopiere %1 %3", FormatKind::Qt, false},
    {"%L1 bytes", "%1 Bytes", FormatKind::Qt, true},
    {"%1 bytes", "%L1 Bytes", FormatKind::Qt, false},
    {"Hello %(name)s", "Hallo %(name)s", FormatKind::Python, true},
    {"Hello %(name)s", "Hallo", FormatKind::Python, false},
    {"Hello %(name)s", "Hallo %(name)s, %(title)s", FormatKind::Python, false},
    {"%(count)d of %(total)d", "%(total)d: %(count)d", FormatKind::Python, true},
    {"%(count)d files", "%(count)s Dateien", FormatKind::Python, false},
    {"{0} of {1}", "{0} von", FormatKind::PythonBrace, false},
    {"{name} was saved", "{name} wurde gespeichert", FormatKind::PythonBrace, true},
    {"{name} was saved", "{Name} wurde gespeichert", FormatKind::PythonBrace, false},
    // gettext names a field by all between its braces, its format specifier too.
    {"{count:>8} files", "{count:>6} Dateien", FormatKind::PythonBrace, true, false},
    {"{{literal}} {0}", "{{wörtlich}} {0}", FormatKind::PythonBrace, true},
};

} // namespace

TEST(FormatStrings, TranslationsAreJudgedAsMsgfmtJudgesThem) {
    TempDir dir;
    // msgfmt is optional. Without it the two verdicts of formatMismatch are still checked against
    // the table.
    const bool haveMsgfmt = runTool("msgfmt", {"--version"}, dir).code == 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.native) + " -> " + c.translation + " (" + flagOf(c.kind) + ")");
        // The second call puts the message itself into the failure output, since the comparison
        // alone would show only true or false.
        EXPECT_EQ(formatMismatch(c.native, c.translation).empty(), c.agrees) << formatMismatch(c.native, c.translation);
        EXPECT_EQ(formatMismatch(c.native, c.translation, c.kind).empty(), c.msgfmtAgrees);
        if (haveMsgfmt) {
            EXPECT_EQ(msgfmtAccepts(c.native, c.translation, c.kind, dir), c.msgfmtAgrees);
        }
    }
}

TEST(FormatStrings, MessagesNameWhatIsMissingAndWhatIsAdded) {
    // %d stands in both texts and is not mentioned; only %s is lost and only %x is new.
    EXPECT_EQ(formatMismatch("%s of %d", "%d von %x"), "placeholders missing: %s; placeholders not in the native string: %x");
    EXPECT_EQ(formatMismatch("Hello %(name)s", "Hallo %(nom)s"),
              "placeholders missing: %(name)s; placeholders not in the native string: %(nom)s");
    // The same placeholders are on both sides, so nothing is missing or added. Unnumbered ones
    // take their arguments by position, and %d would receive the argument meant for %s.
    EXPECT_EQ(formatMismatch("%s of %d", "%d von %s"),
              "placeholders in another order than in the native string (number them, as %2$s, to reorder)");
    EXPECT_EQ(formatMismatch("{0} of {1}", "{1}"), "placeholders missing: {0}");
    // The native string holds %% and %d and so is a format string, which makes the lone % of the
    // translation worth reporting.
    EXPECT_EQ(formatMismatch("50%% of %d", "50 % von %d"), "a \"%\" that starts no placeholder (write \"%%\")");
    // With the kind given, the native string needs no placeholder of its own for the translation
    // to be judged as a format string.
    EXPECT_EQ(formatMismatch("abc", "%", FormatKind::C), "the translation is no valid format string: a \"%\" that starts no directive");
}

TEST(FormatStrings, ProseIsNoDirective) {
    // A "%" or "{" of prose is left alone where the native string is no format string.
    EXPECT_EQ(formatMismatch("100% sure", "100 % sicher"), "");
    EXPECT_EQ(formatMismatch("Use { and }", "Benutze { und }"), "");
    // Empty braces and doubled braces both yield nothing when the kind is guessed.
    EXPECT_TRUE(formatDirectives("100% sure, {} {{x}}").empty());
    const auto found = formatDirectives("%1$s %(n)d %L2 {x.y!r:>3} %5.2f");
    // An assertion, because the lines below index into the result.
    ASSERT_EQ(found.size(), 5u);
    EXPECT_EQ(found[0].kind, FormatKind::C);
    EXPECT_EQ(found[1].kind, FormatKind::Python);
    EXPECT_EQ(found[2].kind, FormatKind::Qt);
    EXPECT_EQ(found[3].kind, FormatKind::PythonBrace);
    // begin and end bound a half-open range, and it spans the attribute, the conversion and the
    // format specifier along with both braces.
    EXPECT_EQ(found[3].end - found[3].begin, std::string("{x.y!r:>3}").size());
    EXPECT_EQ(found[4].kind, FormatKind::C);
}

// gettext's own tables of cases (its tests format-c-2 and the like), fetched
// by scripts/gettext-format-tests.sh from Debian's source of gettext.
namespace {

// note keeps the whole comment line that introduced the case, for the failure trace; valid is read
// from the same line.
struct GettextCase {
    std::string native, translation, note;
    bool valid;
};

// Returns the text between the first quote and the next unescaped one. \n and \t are translated
// and any other escaped character stands for itself, which covers \" and \\.
std::string unquote(const std::string& line) {
    std::string out;
    size_t open = line.find('"');
    for (size_t i = open + 1; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            char e = line[++i];
            out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        } else {
            out += line[i];
        }
    }
    return out;
}

// Walks a shell script line by line and collects the cases inside its here-documents. A case is
// complete at its msgstr, so the order must be note, msgid, msgstr. A file that cannot be opened
// gives an empty result, which the caller reports.
std::vector<GettextCase> readGettextCases(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    bool inData = false;
    std::vector<GettextCase> cases;
    GettextCase pending;
    while (std::getline(in, line)) {
        // Both conditions are needed: a here-document whose opening line does not name a .data
        // file is passed over, even if it holds msgid lines.
        if (line.rfind("cat <<\\EOF", 0) == 0 && line.find(".data") != std::string::npos) {
            inData = true;
        } else if (line == "EOF") {
            inData = false;
        } else if (inData && (line.rfind("# Valid", 0) == 0 || line.rfind("# Invalid", 0) == 0)) {
            // Starting afresh keeps the texts of the previous case out of this one.
            pending = {};
            pending.valid = line.rfind("# Valid", 0) == 0;
            pending.note = line;
        } else if (inData && line.rfind("msgid ", 0) == 0) {
            pending.native = unquote(line);
        } else if (inData && line.rfind("msgstr ", 0) == 0) {
            pending.translation = unquote(line);
            cases.push_back(pending);
        }
    }
    return cases;
}

// The macro must expand to a string literal, since it is joined to the path by literal
// concatenation.
const std::string kGettextTests = BRIXO_SOURCE_DIR "/.cache/gettext-tests/";

struct GettextTable {
    const char* file;
    FormatKind kind;
    // Cases where the guess, which has no flag to go by, differs from msgfmt;
    // the README lists them with the reasons.
    std::set<std::string> guessDiffers;
};

const GettextTable kTables[] = {
    {"format-c-2", FormatKind::C, {}},
    // "%2d" is C's directive to the guess, whatever letters follow in Qt's cases.
    {"format-qt-2", FormatKind::Qt,
     {"abc%02def -> xyz%2", "abc%2def -> xyz%2", "abc%2def -> xyz%2uvw%2", "abc%2def%2 -> xyz%2uvw",
      "abc%3%1%2def -> xyz%2%1%3"}},
    // The guess takes C's types: a signed and an unsigned integer differ.
    {"format-python-2", FormatKind::Python,
     {"abc%i -> xyz%X", "abc%i -> xyz%o", "abc%i -> xyz%u", "abc%i -> xyz%x"}},
    {"format-python-brace-2", FormatKind::PythonBrace, {}},
};

} // namespace

TEST(FormatStrings, VerdictsEqualGettextsOwnTables) {
    // Only the first table decides about skipping. Once it is there, another table that is absent
    // or empty is a failure, and the loop goes on to the next.
    if (!std::ifstream(kGettextTests + "format-c-2"))
        GTEST_SKIP() << "gettext's tables are not in " << kGettextTests << " (scripts/gettext-format-tests.sh)";
    for (const auto& table : kTables) {
        const auto cases = readGettextCases(kGettextTests + table.file);
        if (cases.empty()) {
            ADD_FAILURE() << "no cases in " << kGettextTests + table.file
                          << " (scripts/gettext-format-tests.sh fetches them)";
            continue;
        }
        std::set<std::string> guessDiffers;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(table.file) + ": " + c.note + ": " + c.native + " -> " + c.translation);
            EXPECT_EQ(formatMismatch(c.native, c.translation, table.kind).empty(), c.valid);
            if (formatMismatch(c.native, c.translation).empty() != c.valid)
                guessDiffers.insert(c.native + " -> " + c.translation);
        }
        // Sets are compared, so the test fails both when the guess differs on a new pair and when
        // a listed pair no longer differs.
        EXPECT_EQ(guessDiffers, table.guessDiffers) << table.file;
    }
}
