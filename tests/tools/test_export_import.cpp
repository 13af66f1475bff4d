// End-to-end tests of "brixo-lng export" and "brixo-lng import": round trips
// through PO, CSV and XLIFF give back the same bytes, gettext accepts
// what we write and what it writes imports, the XLIFF 1.2 schema accepts ours.

#include "kevra/core/wordlist_file.h"
#include "support/run_tool.h"
#include "support/xliff_schema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using Contents = kevra::WordListContents;

// Standard input is left out here: a test that feeds the tool bytes calls runTool itself with a
// fourth argument, as the one that reads the list from "-" does.
ToolResult run(const std::vector<std::string>& args, const TempDir& dir)
{
    return runTool(BRIXO_LNG_EXE, args, dir);
}

// The shell's own lookup decides: "command -v" exits 0 when the name is found on PATH. The name
// goes into the command line unquoted, so pass a plain program name.
bool haveProgram(const std::string& name)
{
    // Both streams go to /dev/null so that a found path does not mix with the test's output; just
    // the exit status counts.
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// What an import that leaves nothing out prints: its summary line alone.
bool onlyACleanSummary(const std::string& err)
{
    // The text begins after the "; " of the summary and ends with the line break, so it must close
    // the output exactly. "1 context clash" or a tail such as "; added language FR" makes the
    // check fail.
    const std::string clean = " left out 0 plural, 0 fuzzy, 0 obsolete, 0 context clashes\n";
    // The size test comes first because err.size() - clean.size() is unsigned and would wrap round
    // for a shorter text. The count of line breaks then rules out notes printed before the
    // summary, which the suffix test alone would let through.
    return err.rfind("brixo-lng: ", 0) == 0 && err.find(": imported ") != std::string::npos
           && err.size() > clean.size() && err.compare(err.size() - clean.size(), clean.size(), clean) == 0
           && std::count(err.begin(), err.end(), '\n') == 1;
}

// The same list with every translation empty: what a translator starts from.
Contents withoutTranslations(Contents list)
{
    // Cell 0 is the native string, the key that import matches on, so clearing starts at cell 1.
    // Rows keep their width and the languages stay, so an import into this list has nothing to
    // add.
    for (auto& row : list.rows)
        for (size_t c = 1; c < row.size(); ++c)
            row[c].clear();
    // The parameter is a copy, so the constant lists that the tests share stay as they are.
    return list;
}

// A row holds the native string and then one cell per language. Literals are split after some
// escapes because \x takes every hex digit that follows: in "\x96" "ffnen" the two f's would
// otherwise join the escape. The rows cover quotes, backslashes, CR LF against a bare LF, outer
// blanks, tabs, an empty cell, a long line and printf marks, each a place where a format's quoting
// could change bytes.
const Contents kUtf8List{
    {"DE", "FR"},
    {{"&Open", "\xC3\x96" "ffnen", "&Ouvrir"},
     {"Say \"hi\", \\ back", "Sag \"hallo\", \\ zur\xC3\xBC" "ck", ""},
     {"Line one\r\nline two", "Zeile eins\r\nZeile zwei", "Ligne\nDeux"},
     {" blanks\tand tabs ", " Leer\tzeichen ", " blancs "},
     {"A sentence long enough that a PO file wraps it over more than one line of text, as gettext does.",
      "Ein Satz, der lang genug ist, dass eine PO-Datei ihn \xC3\xBC" "ber mehr als eine Zeile umbricht.", "x"},
     {"%s of %d", "%s von %d", "%s sur %d"}}};

// Windows-1252: é, €, ü, Ç, and 0x81, the byte the code page leaves free.
const Contents kWindows1252List{{"FRAN\xC7" "AIS", "DEUTSCH"},
                                {{"Caf\xE9", "Caf\xE9", "Kaff\xE9\x65"},
                                 {"Price in \x80", "Prix en \x80", "Preis in \x80"},
                                 {"M\xFCller", "M\xFCller \x81", "M\xFCller"}}};

// One case of the round trip: a list and the format it travels through.
struct RoundTrip {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold just
    // letters, digits or underscores, as GoogleTest demands.
    std::string name;
    Contents list;
    // Serves both as the value of --format and, for CSV and XLIFF, as the extension of the
    // exported file. The import gets no --format, so the extension has to tell it the format.
    std::string format;
};

// Holds no state: each case makes its own TempDir, so the cases do not depend on each other or on
// their order.
class ExportImport : public testing::TestWithParam<RoundTrip> {};

// Exports the full list, then imports the result into the same list without translations. What
// comes out can equal the original only if every translation survived the trip, since the starting
// list holds none.
TEST_P(ExportImport, GivesBackTheSameBytes)
{
    TempDir dir;
    const auto& list = GetParam().list;
    const auto& format = GetParam().format;
    const auto original = dir.write("list.lng", kevra::serializeWordList(list));
    const auto empty = dir.write("empty.lng", kevra::serializeWordList(withoutTranslations(list)));
    const auto out = dir.file("out.lng");

    // PO differs from the other two formats in holding a single language, so it needs one export
    // and one import per language where CSV and XLIFF carry them all at once.
    if (format == "po") {
        // One file per language, each folded into the list in turn.
        ASSERT_EQ(std::system(("cp " + shellQuote(empty) + " " + shellQuote(out)).c_str()), 0);
        // "out" starts as a copy of the empty list and is both input and output of each import, so
        // the languages pile up: for the UTF-8 list DE is filled first, then FR beside it. An
        // import that disturbed the other column would show in the last comparison.
        for (const auto& language : list.languages) {
            const auto po = dir.file("l.po");
            auto r = run({"export", original, "--format", "po", "--language", language, "-o", po}, dir);
            ASSERT_EQ(r.code, 0) << r.err;
            // Silence means that no row was left out; a row PO cannot hold would be noted here
            // even though the exit code stays 0.
            EXPECT_EQ(r.err, "");
            // Only the verdict is wanted, so the compiled catalogue goes to /dev/null.
            const auto check = runTool("msgfmt", {"--check", "-o", "/dev/null", po}, dir);
            EXPECT_EQ(check.code, 0) << check.err;
            // msgfmt can warn and still exit 0, so its error output has to be empty as well.
            EXPECT_EQ(check.err, "");
            // No --language is given, so the import has to find the column from the file's own
            // header.
            r = run({"import", out, po, "-o", out}, dir);
            ASSERT_EQ(r.code, 0) << r.err;
            EXPECT_TRUE(onlyACleanSummary(r.err)) << r.err;
        }
    } else {
        const auto file = dir.file("l." + format);
        auto r = run({"export", original, "--format", format, "-o", file}, dir);
        ASSERT_EQ(r.code, 0) << r.err;
        if (format == "xliff") {
            // Checked before the import, so that a file which our own reader accepts but the
            // schema does not is still caught.
            EXPECT_PRED_FORMAT1(IsValidXliff, TempDir::read(file));
        }
        r = run({"import", empty, file, "-o", out}, dir);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(onlyACleanSummary(r.err)) << r.err;
    }
    // Compares whole files, not parsed contents, so a change in row order, language names or the
    // stored form of a cell counts as a difference too.
    EXPECT_EQ(TempDir::read(out), TempDir::read(original));
}

// Each list goes through each format, which makes six tests. The lambda takes the case's name in
// place of GoogleTest's running number, so a failure reads as .../Windows1252Csv.
INSTANTIATE_TEST_SUITE_P(Cases, ExportImport,
                         testing::Values(RoundTrip{"Utf8Po", kUtf8List, "po"},
                                         RoundTrip{"Utf8Csv", kUtf8List, "csv"},
                                         RoundTrip{"Utf8Xliff", kUtf8List, "xliff"},
                                         RoundTrip{"Windows1252Po", kWindows1252List, "po"},
                                         RoundTrip{"Windows1252Csv", kWindows1252List, "csv"},
                                         RoundTrip{"Windows1252Xliff", kWindows1252List, "xliff"}),
                         [](const auto& info) { return info.param.name; });

// The PO header's Language: is a code; import maps it back to the list's
// language of that code, or, into a list without one, to its English name.
TEST(ExportImportCommands, PoLanguageIsACodeThatImportMapsBack)
{
    TempDir dir;
    const Contents list{{"German", "BRAZILIAN PORTUGUESE", "KLINGONISH"}, {{"Open", "\xC3\x96" "ffnen", "Abrir", "poSmoH"}}};
    const auto original = dir.write("list.lng", kevra::serializeWordList(list));
    const auto empty = dir.write("empty.lng", kevra::serializeWordList(withoutTranslations(list)));
    // A list without languages or rows: whatever language the import gives it can come only from
    // the PO file.
    const auto nothing = dir.write("nothing.lng", kevra::serializeWordList({}));
    // For each language: its name in the exported list, the code expected in the header, and the
    // name an empty list gets when that code is imported. The last two differ from the first where
    // the code maps to another name: BRAZILIAN PORTUGUESE goes out as pt_BR and comes back as
    // PORTUGUESE (BRAZIL).
    const struct {
        std::string language, header, nameInANewList;
    } cases[] = {
        {"German", "de", "GERMAN"},
        {"BRAZILIAN PORTUGUESE", "pt_BR", "PORTUGUESE (BRAZIL)"},
        {"KLINGONISH", "KLINGONISH", "KLINGONISH"}, // no code: the name, which gettext takes as it is
    };
    const auto out = dir.file("out.lng");
    ASSERT_EQ(std::system(("cp " + shellQuote(empty) + " " + shellQuote(out)).c_str()), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const auto po = dir.file("l.po");
        auto r = run({"export", original, "--format", "po", "--language", c.language, "-o", po}, dir);
        ASSERT_EQ(r.code, 0) << r.err;
        // Looks for the line as the PO file spells it: in quotes, with a backslash and an n before
        // the closing quote, and then a real line break.
        EXPECT_NE(TempDir::read(po).find("\"Language: " + c.header + "\\n\"\n"), std::string::npos) << TempDir::read(po);
        // Folds the language into the list that already knows it by name; the three passes
        // together must rebuild the original, which is compared after the loop.
        r = run({"import", out, po, "-o", out}, dir);
        ASSERT_EQ(r.code, 0) << r.err;
        // The input is the untouched empty list each time and new.lng is overwritten, so the
        // result holds this one language and none from an earlier pass.
        r = run({"import", nothing, po, "-o", dir.file("new.lng")}, dir);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(kevra::readWordListStrict(dir.file("new.lng")).languages, std::vector<std::string>{c.nameInANewList});
    }
    EXPECT_EQ(TempDir::read(out), TempDir::read(original));

    // --language-code sets the header as given; it is for PO alone.
    auto r = run({"export", original, "--format", "po", "--language", "German", "--language-code", "de_CH", "-o", "-"}, dir);
    // With "-o -" the export goes to standard output, so the header is looked for in r.out and no
    // file is written.
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\"Language: de_CH\\n\"\n"), std::string::npos) << r.out;
    r = run({"export", original, "--format", "csv", "--language-code", "de", "-o", "-"}, dir);
    // Exit code 2 stands for a command line that does not fit together; the tests expect 1 where
    // the contents of a file are the trouble.
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "brixo-lng: --language-code is for PO files\n");
}

// Imports into a list that has neither languages nor strings. The byte comparison also fixes the
// order: languages as in the CSV header, rows as in the file.
TEST(ExportImportCommands, CsvIntoAnEmptyListAddsLanguagesAndStrings)
{
    TempDir dir;
    const auto original = dir.write("list.lng", kevra::serializeWordList(kUtf8List));
    const auto nothing = dir.write("nothing.lng", kevra::serializeWordList({}));
    ASSERT_EQ(run({"export", original, "--format", "csv", "-o", dir.file("l.csv")}, dir).code, 0);
    const auto r = run({"import", nothing, dir.file("l.csv"), "--verbose", "-o", dir.file("out.lng")}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(TempDir::read(dir.file("out.lng")), TempDir::read(original));
    // --verbose names each string that had to be added; the first row stands for them all.
    EXPECT_NE(r.err.find(dir.file("l.csv") + ": a string the list lacks, added: &Open\n"), std::string::npos) << r.err;
}

TEST(ExportImportCommands, ImportKeepsTranslationsThatTheFileLeavesEmptyAndMatchesNamesWithoutCase)
{
    TempDir dir;
    const auto list = dir.write("list.lng", kevra::serializeWordList({{"DE"}, {{"Open", "Offnen"}, {"Save", "Sichern"}}}));
    // One entry for each rule: Open has an empty msgstr and must keep "Offnen", Save replaces
    // "Sichern", Close is fuzzy and stays out, New is unknown and goes to the end. The header's
    // "de" has to find the list's "DE".
    const auto po = dir.write("de.po", "msgid \"\"\nmsgstr \"Language: de\\n\"\n\n"
                                       "msgid \"Open\"\nmsgstr \"\"\n\n"
                                       "msgid \"Save\"\nmsgstr \"Speichern\"\n\n"
                                       "#, fuzzy\nmsgid \"Close\"\nmsgstr \"Zu\"\n\n"
                                       "msgid \"New\"\nmsgstr \"Neu\"\n");
    // The list is input and output at once, so it has to be read in full before it is replaced.
    const auto r = run({"import", list, po, "--verbose", "-o", list}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(kevra::readWordListStrict(list), (Contents{{"DE"}, {{"Open", "Offnen"}, {"Save", "Speichern"}, {"New", "Neu"}}}));
    EXPECT_EQ(r.err, "brixo-lng: " + po + ": line 11: fuzzy translation left out: Close\n"
                     "brixo-lng: " + po + ": a string the list lacks, added: New\n"
                     "brixo-lng: " + po + ": imported 4 entries: 3 strings (1 new); left out 0 plural, 1 fuzzy, 0 obsolete, 0 context clashes\n");
}

TEST(ExportImportCommands, ImportSetsEveryRowOfAStringAndWidensTheRowsForANewLanguage)
{
    // "Save" has a negative length for its empty DE cell, which the file
    // then holds as an empty text of length 0.
    std::string bytes = kevra::serializeWordList({{"DE"}, {{"Open", "Auf"}, {"Save", ""}, {"Open", "Offen"}}});
    // In the file "Save" is followed by the length of its DE cell, four zero bytes for an empty
    // text. The explicit size of 8 is needed because a std::string built from the literal alone
    // would stop at the first zero byte.
    const std::string empty("Save\0\0\0\0", 8);
    // Without this check a change of the file format would make find return npos, and the replace
    // below would throw instead of failing with a clear place.
    ASSERT_NE(bytes.find(empty), std::string::npos);
    // Four FF bytes are the length -1, and the size stays 8, so nothing after it moves.
    bytes.replace(bytes.find(empty), empty.size(), std::string("Save\xFF\xFF\xFF\xFF", 8));
    // Both "Open" rows get the new texts, though they had different ones before. FR becomes the
    // second column because the list's own languages keep their places, and "Save" keeps its empty
    // DE cell since the CSV leaves it empty.
    const Contents expected{{"DE", "FR"},
                            {{"Open", "Ge\xC3\xB6" "ffnet", "Ouvrir"},
                             {"Save", "", "Enregistrer"},
                             {"Open", "Ge\xC3\xB6" "ffnet", "Ouvrir"},
                             {"Quit", "Beenden", "Quitter"}}};
    // The same import with the list read from a path and from standard input must give the same
    // bytes and messages.
    for (const bool fromStdin : {false, true}) {
        SCOPED_TRACE(fromStdin ? "standard input" : "file");
        TempDir dir;
        const auto list = dir.write("list.lng", bytes);
        // The columns stand in another order than in the list, FR before de, so the import has to
        // go by the header and not by position.
        const auto csv = dir.write("l.csv", "native,FR,de\nOpen,Ouvrir,Ge\xC3\xB6" "ffnet\nSave,Enregistrer,\n"
                                            "Quit,Quitter,Beenden\n");
        const auto r = runTool(BRIXO_LNG_EXE, {"import", fromStdin ? "-" : list, csv, "--verbose", "-o", dir.file("out.lng")},
                               dir, fromStdin ? bytes : "");
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(TempDir::read(dir.file("out.lng")), kevra::serializeWordList(expected));
        // The counts are of strings in the file, not of rows in the list: Open counts once
        // although two rows take its translation, which gives 3 strings while the list ends with 4
        // rows.
        EXPECT_EQ(r.err, "brixo-lng: " + csv + ": a string the list lacks, added: Quit\n"
                         "brixo-lng: " + csv + ": imported 3 entries: 3 strings (1 new); left out 0 plural, 0 fuzzy, 0 obsolete, 0 context clashes"
                         "; added language FR\n");
    }
}

// In PO an empty msgid is the header's own key, and a msgid may stand only once without a context.
// A list can hold both an empty native string and repeated ones, so the export has to drop rows
// and say which.
TEST(ExportImportCommands, PoNotesWhatItCannotHold)
{
    TempDir dir;
    const auto list = dir.write("list.lng", kevra::serializeWordList({{"DE", "FR"}, {{"A", "a", ""}, {"", "x", ""}, {"A", "b", ""}}}));
    auto r = run({"export", list, "--format", "po", "-o", dir.file("l.po")}, dir);
    // The list has two languages and none is chosen, so the command is refused as incomplete.
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "brixo-lng: a PO file holds one language: give --language NAME\n");
    r = run({"export", list, "--format", "po", "--language", "DE", "-o", "-"}, dir);
    EXPECT_EQ(r.code, 0);
    // Rows are counted from 1. The notes do not make the export fail: the exit code above is 0.
    EXPECT_EQ(r.err, "brixo-lng: " + list + ": row 2: PO cannot hold an empty native string; left out\n"
                     "brixo-lng: " + list + ": row 3: the same native string as row 1; left out\n");
    // The first of the two "A" rows is the one written, with "a" and not "b".
    EXPECT_NE(r.out.find("msgid \"A\"\nmsgstr \"a\"\n"), std::string::npos);
}

TEST(ExportImportCommands, APoFileFromXgettextAndMsginitImports)
{
    // An assertion and not a skip: on a machine without gettext this test fails, so the check
    // cannot drop out unnoticed.
    ASSERT_TRUE(haveProgram("xgettext") && haveProgram("msginit")) << "gettext is installed by scripts/deps.sh";
    TempDir dir;
    // Never compiled; it only gives xgettext two marked strings, one with escaped quotes that must
    // reach the list unescaped.
    dir.write("main.c", "const char* a = _(\"Open\");\nconst char* b = _(\"Save \\\"all\\\"\");\n");
    // xgettext collects the strings marked with _, msginit makes the German file from the
    // template, with --no-translator so that it asks nothing. sed then finds the msgid of Open,
    // steps to the next line with n and puts the UTF-8 bytes of the translation between the empty
    // quotes.
    ASSERT_EQ(runTool("bash", {"-c", "cd " + shellQuote(dir.file("")) +
                                         " && xgettext -k_ -o main.pot main.c && msginit --no-translator -l de_DE.UTF-8"
                                         " -i main.pot -o de.po && sed -i '/msgid \"Open\"/{n;s/\"\"/\"\\xc3\\x96ffnen\"/}' de.po"},
                      dir)
                  .code,
              0);
    // Holds only Open, so the second string must be added, with an empty cell because msginit left
    // it untranslated.
    const auto list = dir.write("list.lng", kevra::serializeWordList({{"DE"}, {{"Open", ""}}}));
    const auto r = run({"import", list, dir.file("de.po"), "--language", "DE", "-o", list}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(kevra::readWordListStrict(list),
              (Contents{{"DE"}, {{"Open", "\xC3\x96" "ffnen"}, {"Save \"all\"", ""}}}));
}

TEST(ExportImportCommands, PoEntriesWithAContextAreMergedByMsgidTheFirstStanding)
{
    TempDir dir;
    const auto list = dir.write("list.lng", kevra::serializeWordList({{"DE"}, {{"Open", ""}}}));
    // The same msgid under two contexts is two entries in PO but one string in a word list, so
    // only one translation can be kept.
    const auto po = dir.write("de.po", "msgid \"\"\nmsgstr \"Language: de\\n\"\n\n"
                                       "msgctxt \"menu\"\nmsgid \"Open\"\nmsgstr \"\xC3\x96" "ffnen\"\n\n"
                                       "msgctxt \"door\"\nmsgid \"Open\"\nmsgstr \"Offen\"\n");
    // Shows that the input is valid PO: differing contexts keep the two entries from being
    // duplicates.
    EXPECT_EQ(runTool("msgfmt", {"--check", "-o", "/dev/null", po}, dir).code, 0);
    const auto r = run({"import", list, po, "--verbose", "-o", list}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(kevra::readWordListStrict(list), (Contents{{"DE"}, {{"Open", "\xC3\x96" "ffnen"}}}));
    // The lines named are those of the msgctxt, 4 for "menu" and 8 for "door". Both entries count
    // as imported, yet they make one string, and the one dropped is the context clash.
    EXPECT_EQ(r.err, "brixo-lng: " + po + ": 2 entries have a msgctxt, which a word list does not keep: merged by msgid\n"
                     "brixo-lng: " + po + ": line 8: another translation of Open (msgctxt door) left out; line 4's kept\n"
                     "brixo-lng: " + po + ": imported 2 entries: 1 string (0 new); left out 0 plural, 0 fuzzy, 0 obsolete, 1 context clash\n");
}

TEST(ExportImportCommands, XliffOfAListWithoutLanguagesIsRefused)
{
    TempDir dir;
    // No languages, so the row is the native string alone.
    const auto list = dir.write("list.lng", kevra::serializeWordList({{}, {{"Open"}}}));
    const auto r = run({"export", list, "--format", "xliff", "-o", dir.file("l.xlf")}, dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "brixo-lng: " + list + ": XLIFF needs a language; the list has none\n");
    // The refusal has to come before the target is created; an empty or half-written file would
    // show here.
    EXPECT_FALSE(std::filesystem::exists(dir.file("l.xlf")));
}

TEST(ExportImportCommands, ErrorsNameTheForeignFile)
{
    TempDir dir;
    const auto list = dir.write("list.lng", kevra::serializeWordList({{"DE"}, {{"Open", ""}}}));
    const auto bad = dir.write("bad.csv", "native,DE\n\"x\n");
    auto r = run({"import", list, bad, "-o", dir.file("out.lng")}, dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "brixo-lng: " + bad + ": line 2: a quoted field is not closed\n");
    // The bytes E2 82 AA are U+20AA, a character Windows-1252 has no byte for.
    const auto euro = dir.write("e.csv", "native,DE\n\xE2\x82\xAA,x\n");
    // A single E9 at the end of a text is not valid UTF-8, so this list cannot be taken for a
    // UTF-8 one, and the CSV's text has to be converted to fit it.
    const auto cp = dir.write("cp.lng", kevra::serializeWordList({{"DE"}, {{"Caf\xE9", ""}}}));
    r = run({"import", cp, euro, "-o", dir.file("out.lng")}, dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "brixo-lng: " + euro + ": Windows-1252 cannot hold the text: \xE2\x82\xAA\n");
    // The name ends in .txt and no --format is given, so nothing tells the format: a matter of the
    // command line, hence 2 and not 1.
    r = run({"import", list, dir.write("x.txt", ""), "-o", dir.file("out.lng")}, dir);
    EXPECT_EQ(r.code, 2);
    // Covers all three failed imports above, and has to stand before the next one, which does
    // write out.lng.
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.lng")));
    r = run({"import", list, dir.write("y.txt", "native,DE\nOpen,Auf\n"), "--format", "csv", "-o", dir.file("out.lng")}, dir);
    EXPECT_EQ(r.code, 0) << r.err; // --format stands for the name
}

} // namespace

namespace {

TEST(ExportImportCommands, EncodingChoosesTheBytesOfTheImportedTexts)
{
    TempDir dir;
    const auto nothing = dir.write("nothing.lng", kevra::serializeWordList({}));
    // The CSV is UTF-8 in both cases; only what is stored changes. With windows-1252 the two bytes
    // C3 A9 become the single E9, and the three bytes E2 82 AC become 80.
    const auto csv = dir.write("l.csv", "native,FR\nCaf\xC3\xA9,\xE2\x82\xAC\n");
    struct Case {
        std::string encoding;
        Contents expected;
    } cases[] = {{"utf-8", {{"FR"}, {{"Caf\xC3\xA9", "\xE2\x82\xAC"}}}}, {"windows-1252", {{"FR"}, {{"Caf\xE9", "\x80"}}}}};
    for (const auto& c : cases) {
        const auto r = runTool(BRIXO_LNG_EXE, {"import", nothing, csv, "--encoding", c.encoding, "-o", dir.file("out.lng")}, dir);
        ASSERT_EQ(r.code, 0) << r.err;
        // readWordListStrict gives back the stored bytes, so the expected texts are spelled in the
        // chosen encoding.
        EXPECT_EQ(kevra::readWordListStrict(dir.file("out.lng")), c.expected) << c.encoding;
    }
}

} // namespace

namespace {

// A list whose CSV and XLIFF run to several megabytes: more than one piece of
// what the writers hand to the file at a time.
Contents manyRows()
{
    // Ten languages and 20000 rows make 220000 cells of up to 38 bytes, about 8 MB of text. The
    // "&" in each cell is a character that XML has to escape.
    Contents list;
    for (int k = 1; k <= 10; ++k)
        list.languages.push_back("L" + std::to_string(k));
    for (int j = 0; j < 20000; ++j) {
        // The reference is good until the next emplace_back, which may move the rows, so each row
        // is filled before another is added.
        auto& row = list.rows.emplace_back();
        for (int k = 0; k <= 10; ++k)
            row.push_back("text of row " + std::to_string(j) + " in language " + std::to_string(k) + " & more");
    }
    return list;
}

bool anyTemporaryFile(const TempDir& dir)
{
    // Looks only at the directory itself, not below it, and goes by the extension .tmp; if the
    // tool named its temporary files otherwise, this would find none.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().extension() == ".tmp")
            return true;
    return false;
}

// Each case first exports without a limit, then again with one over a file that already has
// contents. The second run must fail and leave the old contents, under both names if there are
// two.
TEST(ExportImportCommands, AnExportThatFailsPartWayLeavesTheTargetAsItWas)
{
    TempDir dir;
    dir.write("list.lng", kevra::serializeWordList(manyRows()));
    struct Case {
        std::string format, options;
        // Must be smaller than the whole export, or nothing fails. PO holds one language only and
        // is far smaller, hence 500 against 5000 and 6000.
        int limitKiB;    // the largest file the export may write (RLIMIT_FSIZE)
        bool hardLinked; // then written in place, the old bytes put back
    } cases[] = {{"xliff", "", 6000, false}, {"csv", "", 5000, false}, {"po", "--language L3", 500, false},
                 {"xliff", "", 6000, true}};
    for (const auto& c : cases) {
        // The command runs inside the temporary directory with relative names, which is why the
        // expected error names just "out.csv" and not a full path. $B is set by the shell line
        // that it is pasted into.
        const std::string out = "out." + c.format, line = "$B export list.lng --format " + c.format + " " + c.options;
        const auto whole = runTool("bash", {"-c", "cd " + shellQuote(dir.file("")) + " && B=" + shellQuote(BRIXO_LNG_EXE)
                                                      + " && " + line + " -o whole." + c.format}, dir);
        ASSERT_EQ(whole.code, 0) << whole.err;
        // Proves that the limit falls inside the file, so the failure below comes part way through
        // and not from some other cause.
        ASSERT_GT(std::filesystem::file_size(dir.file("whole." + c.format)), c.limitKiB * 1024u) << c.format;
        dir.write(out, "old bytes");
        // create_hard_link throws if the name exists, so it is cleared first; removing a file that
        // is not there is no error.
        std::filesystem::remove(dir.file("other"));
        if (c.hardLinked)
            std::filesystem::create_hard_link(dir.file(out), dir.file("other"));
        // An ignored SIGXFSZ makes the write past the limit fail with EFBIG.
        const auto r = runTool("bash", {"-c", "cd " + shellQuote(dir.file("")) + " && B=" + shellQuote(BRIXO_LNG_EXE)
                                                  + " && trap '' XFSZ && ulimit -f " + std::to_string(c.limitKiB) + " && "
                                                  + line + " -o " + out}, dir);
        EXPECT_EQ(r.code, 1) << c.format;
        EXPECT_EQ(r.err, "brixo-lng: " + out + ": Disk full\n") << c.format;
        EXPECT_EQ(TempDir::read(dir.file(out)), "old bytes") << c.format;
        // Both names lead to the same file, so a write in place that was not undone would show
        // under the second name as well.
        if (c.hardLinked) {
            EXPECT_EQ(TempDir::read(dir.file("other")), "old bytes");
        }
        // A failed export must clean up after itself too: the target being intact does not show
        // whether a partial file was left beside it.
        EXPECT_FALSE(anyTemporaryFile(dir)) << c.format;
    }
}

} // namespace

namespace {

// A file's language finds the list's by its tag, or by the language alone
// when only one of the list's has it, whatever the format; only an unmatched
// one adds a language, and the summary says so.
TEST(ImportLanguages, AFilesTagFindsTheListsLanguageInEveryFormat)
{
    // LANGUAGE_LINE is a placeholder of 13 characters, which poWith replaces with the header lines
    // of a case.
    const std::string po = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\nLANGUAGE_LINE\"\n\n"
                           "msgid \"Open\"\nmsgstr \"Auf\"\n";
    // Works on a copy, so the template can be used again. The line passed in has to bring its own
    // "\\n", the escape as PO spells it, and may hold more than one header line.
    const auto poWith = [&](const std::string& line) {
        std::string text = po;
        return text.replace(text.find("LANGUAGE_LINE"), 13, line);
    };
    // The attribute is pasted straight after the source language, so it has to begin with a blank.
    const auto xlf = [](const std::string& attribute) {
        return "<?xml version=\"1.0\"?>\n<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
               "<file original=\"x\" source-language=\"en\"" + attribute + " datatype=\"plaintext\"><body>\n"
               "<trans-unit id=\"1\"><source>Open</source><target>Auf</target></trans-unit>\n</body></file></xliff>\n";
    };
    // The file name's extension picks the format. FRENCH mostly stands before GERMAN in the lists,
    // so a text that simply went into the first column would be noticed; where Language: and
    // X-Language: disagree the order is turned round, and the text must land under FRENCH.
    const struct {
        std::string name, file, bytes;
        Contents list, expected;
        // Follows "0 context clashes" directly, so it brings its own "; ", and is empty when no
        // language was added.
        std::string added; // the end of the summary
    } cases[] = {
        {"PoLanguageRegion", "in.po", poWith("Language: de_DE\\n"), {{"FRENCH", "GERMAN"}, {}},
         {{"FRENCH", "GERMAN"}, {{"Open", "", "Auf"}}}, ""},
        {"PoXLanguage", "in.po", poWith("X-Language: de_DE\\n"), {{"FRENCH", "GERMAN"}, {}},
         {{"FRENCH", "GERMAN"}, {{"Open", "", "Auf"}}}, ""},
        {"PoLanguageBeforeXLanguage", "in.po", poWith("Language: fr\\nX-Language: de_DE\\n"), {{"GERMAN", "FRENCH"}, {}},
         {{"GERMAN", "FRENCH"}, {{"Open", "", "Auf"}}}, ""},
        {"PoTagOfAListNamedByItsOwnName", "in.po", poWith("Language: pt-BR\\n"), {{"BRAZILIAN PORTUGUESE"}, {}},
         {{"BRAZILIAN PORTUGUESE"}, {{"Open", "Auf"}}}, ""},
        {"XliffTargetLanguageRegion", "in.xlf", xlf(" target-language=\"de-DE\""), {{"FRENCH", "GERMAN"}, {}},
         {{"FRENCH", "GERMAN"}, {{"Open", "", "Auf"}}}, ""},
        {"CsvHeaderTag", "in.csv", "native,de-DE\nOpen,Auf\n", {{"FRENCH", "GERMAN"}, {}},
         {{"FRENCH", "GERMAN"}, {{"Open", "", "Auf"}}}, ""},
        {"CsvHeaderName", "in.csv", "native,Deutsch\nOpen,Auf\n", {{"FRENCH", "GERMAN"}, {}},
         {{"FRENCH", "GERMAN"}, {{"Open", "", "Auf"}}}, ""},
        // Two German languages: de-DE is neither, and is added.
        {"XliffAmbiguousRegionIsAdded", "in.xlf", xlf(" target-language=\"de-DE\""), {{"GERMAN (SWITZERLAND)", "AUSTRIAN GERMAN"}, {}},
         {{"GERMAN (SWITZERLAND)", "AUSTRIAN GERMAN", "GERMAN (GERMANY)"}, {{"Open", "", "", "Auf"}}},
         "; added language de-DE as GERMAN (GERMANY)"},
        {"PoUnknownLanguageIsAddedAsGiven", "in.po", poWith("Language: xx\\n"), {{"GERMAN"}, {}},
         {{"GERMAN", "xx"}, {{"Open", "", "Auf"}}}, "; added language xx"},
        {"CsvNewNamesAreAdded", "in.csv", "native,FR,Elvish\nOpen,Ouvrir,Edro\n", {{"GERMAN"}, {}},
         {{"GERMAN", "FR", "Elvish"}, {{"Open", "", "Ouvrir", "Edro"}}}, "; added languages FR, Elvish"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto list = dir.write("list.lng", kevra::serializeWordList(c.list));
        const auto in = dir.write(c.file, c.bytes);
        const auto r = run({"import", list, in, "-o", list}, dir);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(kevra::readWordListStrict(list), c.expected);
        // The list has no rows and the file one string, so the counts are the same in each case
        // and only the tail differs.
        EXPECT_EQ(r.err, "brixo-lng: " + in + ": imported 1 entry: 1 string (1 new); left out 0 plural, 0 fuzzy, 0 obsolete, "
                         "0 context clashes" + c.added + "\n");
    }
}

// A file that names no language goes into the list's only one; --language
// names it for any format and stands for what the file says; else exit 1
// with a message that names the file.
TEST(ImportLanguages, AFileWithoutALanguageTakesTheListsOnlyOneOrTheChosenOne)
{
    const std::string po = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\nmsgid \"Open\"\nmsgstr \"Auf\"\n";
    const std::string xlf = "<?xml version=\"1.0\"?>\n<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.1\">\n"
                            "<file original=\"x\" source-language=\"en\" datatype=\"plaintext\"><body>\n"
                            "<trans-unit id=\"1\"><source>Open</source><target>Auf</target></trans-unit>\n</body></file></xliff>\n";
    // The same steps for both formats that can leave their language out.
    for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"in.po", po}, {"in.xlf", xlf}}) {
        SCOPED_TRACE(name);
        TempDir dir;
        const auto one = dir.write("one.lng", kevra::serializeWordList({{"GERMAN"}, {}}));
        const auto two = dir.write("two.lng", kevra::serializeWordList({{"FRENCH", "GERMAN"}, {}}));
        const auto in = dir.write(name, bytes);
        auto r = run({"import", one, in, "-o", dir.file("out.lng")}, dir);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(kevra::readWordListStrict(dir.file("out.lng")), (Contents{{"GERMAN"}, {{"Open", "Auf"}}}));

        // With two languages to choose from the import must not guess; the contents of the file
        // are the trouble, so the exit code is 1.
        r = run({"import", two, in, "-o", dir.file("out.lng")}, dir);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, "brixo-lng: " + in + ": the file names no language (no Language:, X-Language: or target-language): "
                         "give --language NAME\n");
        // A name in other case, a bare code, and a code with a region the list does not have:
        // de_AT still finds GERMAN, the only German language there.
        for (const std::string chosen : {"German", "de", "de_AT"}) {
            r = run({"import", two, in, "--language", chosen, "-o", dir.file("out.lng")}, dir);
            ASSERT_EQ(r.code, 0) << r.err;
            EXPECT_EQ(kevra::readWordListStrict(dir.file("out.lng")), (Contents{{"FRENCH", "GERMAN"}, {{"Open", "", "Auf"}}}));
        }
    }
    // It stands for what the file says, too.
    const struct {
        std::string name, bytes;
    } french[] = {
        {"fr.po", "msgid \"\"\nmsgstr \"Language: fr\\n\"\n\nmsgid \"Open\"\nmsgstr \"Auf\"\n"},
        {"fr.xlf", "<xliff version=\"1.2\"><file original=\"x\" source-language=\"en\" target-language=\"fr\"><body>"
                   "<trans-unit id=\"1\"><source>Open</source><target>Auf</target></trans-unit></body></file></xliff>"},
        {"fr.csv", "native,fr\nOpen,Auf\n"},
    };
    // Each file says French and the list has FRENCH, yet the text must land under GERMAN and leave
    // the other cell empty.
    for (const auto& c : french) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto two = dir.write("two.lng", kevra::serializeWordList({{"FRENCH", "GERMAN"}, {}}));
        const auto r = run({"import", two, dir.write(c.name, c.bytes), "--language", "GERMAN", "-o", two}, dir);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(kevra::readWordListStrict(two), (Contents{{"FRENCH", "GERMAN"}, {{"Open", "", "Auf"}}}));
    }
    TempDir dir;
    const auto list = dir.write("list.lng", kevra::serializeWordList({{"GERMAN"}, {}}));
    // One name cannot stand for two columns, so --language is refused here instead of one of them
    // being picked.
    const auto csv = dir.write("two.csv", "native,de,fr\nOpen,Auf,Ouvrir\n");
    const auto r = run({"import", list, csv, "--language", "GERMAN", "-o", dir.file("out.lng")}, dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "brixo-lng: " + csv + ": the file holds several languages; --language names one\n");
}

// Exports write tags: the PO header's Language: (in gettext's spelling) and
// XLIFF's target-language; XLIFF keeps the name in a note and marks each
// unit translated or new, as the other tools read them.
TEST(ImportLanguages, ExportsWriteTagsAndXliffStates)
{
    // KLINGONISH has no tag and the second language no translation, so the one row shows each form
    // that the export can take.
    TempDir dir;
    const auto list = dir.write("list.lng", kevra::serializeWordList({{"GERMAN", "BRAZILIAN PORTUGUESE", "KLINGONISH"},
                                                                       {{"Open", "Auf", "", "poSmoH"}}}));
    auto r = run({"export", list, "--format", "xliff", "-o", "-"}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_PRED_FORMAT1(IsValidXliff, r.out);
    // KLINGONISH goes without a target-language attribute, and only its note tells the name. The
    // last two pieces show the states: "Auf" is approved and translated, the empty cell has an
    // empty target marked new and no approved attribute.
    for (const std::string& file : {
             "source-language=\"en\" target-language=\"de\" datatype=\"plaintext\">\n    <header>\n"
             "      <note from=\"brixo-lng language\">GERMAN</note>\n",
             "source-language=\"en\" target-language=\"pt-BR\" datatype=\"plaintext\">\n    <header>\n"
             "      <note from=\"brixo-lng language\">BRAZILIAN PORTUGUESE</note>\n",
             "source-language=\"en\" datatype=\"plaintext\">\n    <header>\n"
             "      <note from=\"brixo-lng language\">KLINGONISH</note>\n",
             "      <trans-unit id=\"1\" approved=\"yes\" xml:space=\"preserve\">\n        <source>Open</source>\n"
             "        <target state=\"translated\">Auf</target>\n      </trans-unit>\n",
             "      <trans-unit id=\"1\" xml:space=\"preserve\">\n        <source>Open</source>\n"
             "        <target state=\"new\"></target>\n      </trans-unit>\n",
         })
        EXPECT_NE(r.out.find(file), std::string::npos) << file << "\nin\n" << r.out;
    r = run({"export", list, "--format", "po", "--language", "BRAZILIAN PORTUGUESE", "-o", "-"}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    // The same language is pt-BR in XLIFF and pt_BR here: each format gets its own separator.
    EXPECT_NE(r.out.find("\"Language: pt_BR\\n\"\n"), std::string::npos) << r.out;
}

} // namespace
