// "brixo-lng import" never changes a text silently: every odd input ends in
// an error naming the file and line, or in a summary that counts what was
// left out; --strict refuses both, --verbose names each entry.

#include "kevra/core/wordlist_file.h"
#include "support/run_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

using Contents = kevra::WordListContents;

// The tests reach the tool through this function: it starts the program that the build names in
// BRIXO_LNG_EXE and hands back exit code, standard output and standard error together. The
// importer is thus tested as a separate process, by its messages and files, and not by calls into
// its code.
ToolResult run(const std::vector<std::string>& args, const TempDir& dir)
{
    return runTool(BRIXO_LNG_EXE, args, dir);
}

const std::string kNone = " left out 0 plural, 0 fuzzy, 0 obsolete, 0 context clashes";

std::string xliff(const std::string& body, const std::string& doctype = "")
{
    return "<?xml version=\"1.0\"?>\n" + doctype
           + "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
             "<file original=\"x\" source-language=\"en\" target-language=\"DE\" datatype=\"plaintext\"><body>\n"
           + body + "</body></file></xliff>\n";
}

// Source and target go in unescaped, so a case can pass markup such as `<g>` or an entity
// reference. `attributes` follows the id directly and must begin with a space. The line break at
// the end gives each unit a line of its own, which the verbose test's line numbers need. All units
// share the id "u", so cases with several units also show that equal ids do not merge entries.
std::string unit(const std::string& source, const std::string& target, const std::string& attributes = "")
{
    return "<trans-unit id=\"u\"" + attributes + "><source>" + source + "</source><target>" + target
           + "</target></trans-unit>\n";
}

struct Case {
    // `name` becomes part of the test's name, so it must be unique and hold only letters, digits
    // or underscores. The ending of `file` also decides whether the test adds --language. `bytes`
    // may hold NUL bytes, but a plain literal would stop at the first one, so those cases give the
    // length: 10 + 3 + 7 + 6 + 6 = 32 for the CSV one. After an edit of such a literal its length
    // must be counted again.
    std::string name, file, bytes;
    std::string err; // standard error after "brixo-lng: FILE: "
    // An empty list is not the same as none: PoPluralCounted leaves out its only entry, yet
    // expects exit code 0 and a written list with the language DE and no strings.
    std::optional<Contents> list; // the list written; none: an error, nothing written
};

// Each into a list that has the language DE and no strings.
const Case kCases[] = {
    // CSV
    {"CsvSemicolonHeader", "in.csv", "native;DE\r\nYes;Ja\r\n\"a;b\";\"c\"\r\n",
     "imported 2 entries: 2 strings (2 new);" + kNone, Contents{{"DE"}, {{"Yes", "Ja"}, {"a;b", "c"}}}},
    {"CsvTabHeader", "in.csv", "native\tDE\nYes\tJa\n", "imported 1 entry: 1 string (1 new);" + kNone,
     Contents{{"DE"}, {{"Yes", "Ja"}}}},
    {"CsvWithoutHeader", "in.csv", "Yes,Ja\nNo,Nein\n",
     "line 1: the header 'native,<language>...' is missing; found: Yes,Ja", std::nullopt},
    {"CsvSemicolonsWithoutHeader", "in.csv", "Yes;Jaa\n",
     "line 1: the header 'native,<language>...' is missing; found: Yes;Jaa", std::nullopt},
    {"CsvLongFirstLineIsCutBetweenCharacters", "in.csv", std::string(59, 'x') + "\xC3\xA9" + std::string(20, 'y') + ",z\n",
     "line 1: the header 'native,<language>...' is missing; found: " + std::string(59, 'x') + "...", std::nullopt},
    {"CsvLanguageWithoutName", "in.csv", "native,\nYes,Ja\n", "line 1: column 2 of the header names no language",
     std::nullopt},
    {"CsvLanguageTwice", "in.csv", "native,DE,DE\nYes,Ja,Jo\n",
     "line 1: the header names the language 'DE' twice (columns 2 and 3)", std::nullopt},
    {"CsvLanguageTwiceInAnotherCase", "in.csv", "native;DE;de\nYes;Ja;Jo\n",
     "line 1: the header names the language 'de' twice (columns 2 and 3)", std::nullopt},
    {"CsvEmptyNativeAndNulCountedApart", "in.csv", std::string("native,DE\n,x\nYes,Ja\na\0b,c\nd,e\0f\n", 32),
     "imported 4 entries: 4 strings (4 new);" + kNone + "; imported as they are: 1 with an empty native string, 2 with a NUL byte",
     Contents{{"DE"}, {{"", "x"}, {"Yes", "Ja"}, {std::string("a\0b", 3), "c"}, {"d", std::string("e\0f", 3)}}}},
    {"CsvLanguageLosesControlCharacters", "in.csv", "native,\x7F" "DE\x01\nYes,Ja\n",
     "imported 1 entry: 1 string (1 new);" + kNone + "; 1 language name without its control characters",
     Contents{{"DE"}, {{"Yes", "Ja"}}}},
    {"CsvLanguageOfControlCharactersAlone", "in.csv", "native,\x01\nYes,Ja\n",
     "line 1: column 2 of the header names no language", std::nullopt},
    {"CsvStringTwice", "in.csv", "native,DE\nYes,Ja\nYes,Jo\n",
     "imported 2 entries: 1 string (1 new);" + kNone + "; 1 string given twice with another translation, the last kept",
     Contents{{"DE"}, {{"Yes", "Jo"}}}},
    {"PoStringTwiceWithTheSameTranslation", "in.po",
     "msgid \"Yes\"\nmsgstr \"Ja\"\n\nmsgid \"No\"\nmsgstr \"Nein\"\n\nmsgid \"Yes\"\nmsgstr \"Ja\"\n",
     "imported 3 entries: 2 strings (2 new);" + kNone + "; 1 string given twice without another translation",
     Contents{{"DE"}, {{"Yes", "Ja"}, {"No", "Nein"}}}},
    // PO
    {"PoSecondMsgstr", "in.po", "msgid \"a\"\nmsgstr \"b\"\nmsgstr \"c\"\n", "line 3: a second msgstr in one entry",
     std::nullopt},
    {"PoIndexWithoutPlural", "in.po", "msgid \"a\"\nmsgstr[0] \"b\"\n", "line 2: msgstr[0] without msgid_plural",
     std::nullopt},
    {"PoNoFuzzyIsNotFuzzy", "in.po", "#, no-fuzzy\nmsgid \"a\"\nmsgstr \"b\"\n\n#, fuzzy, c-format\nmsgid \"c\"\nmsgstr \"d\"\n",
     "imported 2 entries: 1 string (1 new); left out 0 plural, 1 fuzzy, 0 obsolete, 0 context clashes",
     Contents{{"DE"}, {{"a", "b"}}}},
    {"PoObsoleteCounted", "in.po",
     "msgid \"a\"\nmsgstr \"b\"\n\n#, fuzzy\n#~ msgid \"old\"\n#~ msgstr \"alt\"\n\nmsgid \"c\"\nmsgstr \"d\"\n",
     "imported 3 entries: 2 strings (2 new); left out 0 plural, 0 fuzzy, 1 obsolete, 0 context clashes",
     Contents{{"DE"}, {{"a", "b"}, {"c", "d"}}}},
    {"PoPluralCounted", "in.po", "msgid \"f\"\nmsgid_plural \"fs\"\nmsgstr[0] \"d\"\nmsgstr[1] \"ds\"\n",
     "imported 1 entry: 0 strings (0 new); left out 1 plural, 0 fuzzy, 0 obsolete, 0 context clashes", Contents{{"DE"}, {}}},
    {"PoContextClash", "in.po",
     "msgctxt \"m\"\nmsgid \"Home\"\nmsgstr \"Pos1\"\n\nmsgctxt \"p\"\nmsgid \"Home\"\nmsgstr \"Benutzerverzeichnis\"\n",
     "imported 2 entries: 1 string (1 new); left out 0 plural, 0 fuzzy, 0 obsolete, 1 context clash",
     Contents{{"DE"}, {{"Home", "Pos1"}}}},
    {"PoSecondEmptyMsgidIsNoRow", "in.po",
     "msgid \"\"\nmsgstr \"Language: de\\n\"\n\nmsgid \"a\"\nmsgstr \"b\"\n\nmsgid \"\"\nmsgstr \"x\"\n",
     "imported 2 entries: 1 string (1 new);" + kNone + ", 1 with an empty msgid", Contents{{"DE"}, {{"a", "b"}}}},
    {"PoNulByEscapeCountedApart", "in.po", "msgid \"a\\000b\"\nmsgstr \"c\"\n\nmsgid \"d\"\nmsgstr \"e\\x00\"\n",
     "imported 2 entries: 2 strings (2 new);" + kNone + "; imported as they are: 2 with a NUL byte",
     Contents{{"DE"}, {{std::string("a\0b", 3), "c"}, {"d", std::string("e\0", 2)}}}},
    {"PoEmptyFile", "in.po", "", "the file holds no PO header or entry", std::nullopt},
    {"PoCommentsAlone", "in.po", "# nothing here\n\n", "the file holds no PO header or entry", std::nullopt},
    {"PoTwoStringsOnOneLine", "in.po", "msgid \"a\" \"b\"\nmsgstr \"c\"\n", "line 1: two strings on one line", std::nullopt},
    {"PoCrOnlyLineEnds", "in.po", "msgid \"a\"\rmsgstr \"b\"\r", "line 1: line ends are CR only", std::nullopt},
    {"PoUtf16WithByteOrderMark", "in.po", std::string("\xFF\xFEm\0s\0g\0", 8), "the file is UTF-16: convert it with iconv",
     std::nullopt},
    {"PoUtf16BigEndian", "in.po", std::string("\0m\0s\0g", 6), "the file is UTF-16: convert it with iconv", std::nullopt},
    {"PoInvalidUtf8", "in.po", "msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c\"\nmsgstr \"\xE9t\xE9\"\n",
     "line 5: a string is not valid UTF-8", std::nullopt},
    {"PoInvalidUtf8ByEscapes", "in.po", "msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c\"\nmsgstr \"\\351\"\n",
     "line 4: a string is not valid UTF-8", std::nullopt},
    // XLIFF
    {"XliffUndeclaredEntity", "in.xlf", xliff(unit("a", "A&xxe;B"), "<!DOCTYPE xliff SYSTEM \"x.dtd\">\n"),
     "line 5: the entity &xxe; is not expanded (external entities are never read)", std::nullopt},
    {"XliffExternalEntity", "in.xlf",
     xliff(unit("a", "A&e;B"), "<!DOCTYPE xliff [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\n"),
     "line 5: the entity &e; is not expanded (external entities are never read)", std::nullopt},
    {"XliffInternalEntityIsExpanded", "in.xlf", xliff(unit("a", "A&e;B"), "<!DOCTYPE xliff [<!ENTITY e \"-\">]>\n"),
     "imported 1 entry: 1 string (1 new);" + kNone, Contents{{"DE"}, {{"a", "A-B"}}}},
    {"Xliff2IsNamed", "in.xlf",
     "<?xml version=\"1.0\"?>\n<xliff version=\"2.0\" xmlns=\"urn:oasis:names:tc:xliff:document:2.0\" srcLang=\"en\" "
     "trgLang=\"de\">\n<file id=\"f\"><unit id=\"u\"><segment><source>a</source><target>b</target></segment></unit>"
     "</file></xliff>\n",
     "line 2: an XLIFF 2.0 file; only XLIFF 1.2 (and 1.0, 1.1) can be imported", std::nullopt},
    {"XliffEmptySourceCountedApart", "in.xlf", xliff(unit("", "x") + unit("a", "b")),
     "imported 2 entries: 2 strings (2 new);" + kNone + "; imported as they are: 1 with an empty native string",
     Contents{{"DE"}, {{"", "x"}, {"a", "b"}}}},
    {"XliffLanguageLosesControlCharacters", "in.xlf",
     "<?xml version=\"1.0\"?>\n<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
     "<file original=\"x\" source-language=\"en\" target-language=\"&#9;DE&#9;\" datatype=\"plaintext\"><body>\n"
     + unit("a", "b") + "</body></file></xliff>\n",
     "imported 1 entry: 1 string (1 new);" + kNone + "; 1 language name without its control characters",
     Contents{{"DE"}, {{"a", "b"}}}},
    {"XliffEntityAmplification", "in.xlf",
     xliff(unit("a", "&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;"), "<!DOCTYPE xliff [<!ENTITY e \"" + std::string(1000, 'x') + "\">]>\n"),
     "line 5: entity references expand to more than 8 times the file's size (and never past 64 MB); refused", std::nullopt},
    {"XliffManyAttributes", "in.xlf",
     xliff(unit("a", "b", [] {
         // The attributes are x0 to x1000, 1001 in all, so that with the unit's own id the element
         // has 1002 and passes the limit of 1000. Their names must differ, since XML forbids the
         // same attribute twice in one element and the file would then be malformed for another
         // reason.
         std::string many;
         for (int i = 0; i < 1001; ++i)
             many += " x" + std::to_string(i) + "=\"\"";
         return many;
     }())),
     "line 4: an element with more than 1000 attributes", std::nullopt},
    {"XliffInlineElements", "in.xlf",
     xliff(unit("Yes <g id=\"1\">bold</g> <x id=\"2\"/> end", "Ja <g id=\"1\">fett</g> <x id=\"2\"/> Ende") + unit("No", "Nein")),
     "imported 2 entries: 1 string (1 new);" + kNone + ", 1 with inline elements", Contents{{"DE"}, {{"No", "Nein"}}}},
    {"XliffSameSourceInTwoContexts", "in.xlf",
     xliff("<group resname=\"m\">" + unit("Home", "Pos1") + "</group><group resname=\"p\">"
           + unit("Home", "Benutzerverzeichnis") + "</group>"),
     "imported 2 entries: 1 string (1 new); left out 0 plural, 0 fuzzy, 0 obsolete, 1 context clash",
     Contents{{"DE"}, {{"Home", "Pos1"}}}},
    {"XliffSameSourceWithoutContext", "in.xlf", xliff(unit("Home", "Pos1") + unit("Home", "Start")),
     "imported 2 entries: 1 string (1 new);" + kNone + "; 1 string given twice with another translation, the last kept",
     Contents{{"DE"}, {{"Home", "Start"}}}},
    {"XliffPluralGroup", "in.xlf",
     xliff("<group restype=\"x-gettext-plurals\">" + unit("%n file", "%n Datei") + unit("%n files", "%n Dateien")
           + "</group>" + unit("No", "Nein")),
     "imported 2 entries: 1 string (1 new); left out 1 plural, 0 fuzzy, 0 obsolete, 0 context clashes",
     Contents{{"DE"}, {{"No", "Nein"}}}},
    {"XliffNeedsReviewAndNotToTranslate", "in.xlf",
     xliff("<trans-unit id=\"1\"><source>a</source><target state=\"needs-review-translation\">b</target></trans-unit>\n"
           + unit("c", "d", " translate=\"no\"") + unit("e", "f")),
     "imported 3 entries: 1 string (1 new); left out 0 plural, 1 fuzzy, 1 obsolete, 0 context clashes",
     Contents{{"DE"}, {{"e", "f"}}}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Failure messages then show the case's name instead of a dump of the struct's bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture holds no state: each case makes its own TempDir, so no case can see the files of
// another and their order does not matter.
class ImportFault : public testing::TestWithParam<Case> {};

// Runs one entry of kCases: the foreign file is imported into a fresh list, standard error is
// compared first, and then either the written list or the absence of one.
TEST_P(ImportFault, EndsInAnErrorOrACountedSummary)
{
    const Case& c = GetParam();
    TempDir dir;
    // With no strings in the list, whatever is imported counts as new, and the "(n new)" numbers
    // in kCases rest on that. DE must be there, as a language the list lacks would be added and
    // named in the summary.
    const auto list = dir.write("list.lng", kevra::serializeWordList({{"DE"}, {}}));
    const auto in = dir.write(c.file, c.bytes);
    // The result goes to a file that does not exist yet, so whether out.lng is there afterwards
    // tells whether the tool wrote anything.
    std::vector<std::string> args{"import", list, in, "-o", dir.file("out.lng")};
    // A CSV names its language in the header and an XLIFF file in target-language, but nearly all
    // the PO cases have no header entry with a Language line, so the option supplies it.
    if (c.file.ends_with(".po"))
        args.insert(args.end(), {"--language", "DE"});
    const auto r = run(args, dir);
    // The whole of standard error is compared, not a part of it, so an extra warning or a second
    // line fails the case too.
    EXPECT_EQ(r.err, "brixo-lng: " + in + ": " + c.err + "\n");
    if (c.list) {
        // This stops the test if the import failed, since there would be no list for the next line
        // to read.
        ASSERT_EQ(r.code, 0);
        EXPECT_EQ(kevra::readWordListStrict(dir.file("out.lng")), *c.list);
    } else {
        EXPECT_EQ(r.code, 1);
        // An error must not leave even a partly written file behind.
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.lng")));
    }
}

// The last argument names each test after its case instead of its index, so that one case can be
// picked with a filter and keeps its name when others are added above it.
INSTANTIATE_TEST_SUITE_P(Cases, ImportFault, testing::ValuesIn(kCases), [](const auto& info) { return info.param.name; });

TEST(ImportOptions, StrictRefusesWhatWouldLeaveAnythingOutAndWritesNothing)
{
    TempDir dir;
    // The list already translates "a", so an import that went through would replace "alt" by
    // "neu". This is also why the summary below says "1 string (0 new)".
    const std::string bytes = kevra::serializeWordList({{"DE"}, {{"a", "alt"}}});
    const auto list = dir.write("list.lng", bytes);
    const auto po = dir.write("de.po", "msgid \"a\"\nmsgstr \"neu\"\n\n#, fuzzy\nmsgid \"b\"\nmsgstr \"c\"\n");
    // The list is input and output at once, the hardest case for a refusal: the fuzzy entry must
    // stop the import before the list's own file is touched.
    auto r = run({"import", list, po, "--language", "DE", "--strict", "-o", list}, dir);
    EXPECT_EQ(r.code, 1);
    // Under --strict the summary is still printed, and the refusal follows on a second line, so
    // the user sees what the reason was.
    EXPECT_EQ(r.err, "brixo-lng: " + po + ": imported 2 entries: 1 string (0 new); left out 0 plural, 1 fuzzy, 0 obsolete, 0 context clashes\n"
                     "brixo-lng: " + po + ": --strict: not all of it imports unchanged; nothing written\n");
    // Compared byte by byte, so a list rewritten with the same contents in another form would fail
    // as well.
    EXPECT_EQ(TempDir::read(list), bytes);
    // The same refusal with a new output file, which must not be created.
    r = run({"import", list, po, "--language", "DE", "--strict", "-o", dir.file("out.lng")}, dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.lng")));

    // So are an empty native string and a NUL byte.
    const auto empty = dir.write("empty.csv", "native,DE\na,x\n,y\n");
    EXPECT_EQ(run({"import", list, empty, "--strict", "-o", dir.file("out.lng")}, dir).code, 1);
    // The length is 10 for the header line and 6 for the row with its NUL byte; without it the
    // string would end after "a,x".
    const auto nul = dir.write("nul.csv", std::string("native,DE\na,x\0y\n", 16));
    EXPECT_EQ(run({"import", list, nul, "--strict", "-o", dir.file("out.lng")}, dir).code, 1);
    // One check covers the three refused runs above that name out.lng. It has to come before the
    // clean import, which creates that file.
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.lng")));

    // A string given twice is a change too; a clean file passes.
    const auto twice = dir.write("twice.csv", "native,DE\na,x\na,y\n");
    EXPECT_EQ(run({"import", list, twice, "--strict", "-o", dir.file("out.lng")}, dir).code, 1);
    const auto clean = dir.write("clean.csv", "native,DE\na,x\nb,y\n");
    r = run({"import", list, clean, "--strict", "-o", dir.file("out.lng")}, dir);
    EXPECT_EQ(r.code, 0) << r.err;
    // The list held "alt" for "a" and now holds "x": replacing a translation that the list already
    // had is the normal work of an import, and --strict does not refuse it.
    EXPECT_EQ(kevra::readWordListStrict(dir.file("out.lng")), (Contents{{"DE"}, {{"a", "x"}, {"b", "y"}}}));
}

TEST(ImportOptions, VerboseNamesEachEntryLeftOutOrAdded)
{
    TempDir dir;
    const auto list = dir.write("list.lng", kevra::serializeWordList({{"DE"}, {}}));
    const auto xlf = dir.write("de.xlf", xliff(unit("Yes <x id=\"1\"/>", "Ja <x id=\"1\"/>") + unit("No", "Nein")
                                               + unit("No", "Nee")));
    // Of the three entries the first is left out for its `<x>`, and the other two share the source
    // "No", which makes 1 string, given twice.
    const std::string summary = "brixo-lng: " + xlf + ": imported 3 entries: 1 string (1 new);" + kNone
                                + ", 1 with inline elements; 1 string given twice with another translation, the last kept\n";
    auto r = run({"import", list, xlf, "-o", dir.file("out.lng")}, dir);
    EXPECT_EQ(r.err, summary);
    // The first run wrote to out.lng and left list.lng as it was, so this one starts from the same
    // list and must end in the same summary, with the details printed before it.
    r = run({"import", list, xlf, "--verbose", "-o", dir.file("out.lng")}, dir);
    EXPECT_EQ(r.err, "brixo-lng: " + xlf + ": line 4: inline elements (<x>), which a word list cannot keep; left out: Yes \n"
                     "brixo-lng: " + xlf + ": line 6: No given again with another translation, which replaces line 5's\n"
                     "brixo-lng: " + xlf + ": a string the list lacks, added: No\n" + summary);
}

// A PO file's Language: loses its control characters (a TAB would end up in
// a column's name), counted; --language instead of it counts nothing.
TEST(ImportOptions, PoLanguageLosesControlCharacters)
{
    TempDir dir;
    // The list calls its language GERMAN while the PO header says "de". The import has to match
    // the two after the control characters are gone, or a second language would be added to the
    // list.
    const auto list = dir.write("list.lng", kevra::serializeWordList({{"GERMAN"}, {}}));
    // Two control characters follow "de" in different forms: the tab as a PO escape, a backslash
    // and a "t" in the file, and 0x01 as a raw byte. The header entry does not count as an entry,
    // hence "1 entry" below.
    const auto po = dir.write("de.po", "msgid \"\"\nmsgstr \"Language: de\\t\x01\\n\"\n\nmsgid \"a\"\nmsgstr \"b\"\n");
    auto r = run({"import", list, po, "-o", dir.file("out.lng")}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "brixo-lng: " + po + ": imported 1 entry: 1 string (1 new);" + kNone
                         + "; 1 language name without its control characters\n");
    EXPECT_EQ(kevra::readWordListStrict(dir.file("out.lng")), (Contents{{"GERMAN"}, {{"a", "b"}}}));
    // With --language given, the header's name is not used, so there is nothing to strip or count,
    // and the same file passes even under --strict.
    r = run({"import", list, po, "--language", "GERMAN", "--strict", "-o", dir.file("out.lng")}, dir);
    EXPECT_EQ(r.code, 0) << r.err;
}

// A real catalog through both of the converter's routes: the same list.
TEST(ImportOptions, APoAndAnXliffOfOneRealCatalogGiveTheSameList)
{
    const std::string qm = "/usr/share/qt6/translations/qtbase_de.qm";
    std::string lconvert = "/usr/lib/qt6/bin/lconvert";
    // If the packaged path does not exist, the bare name is handed to runTool instead. Only the
    // catalog's absence skips the test, not that of lconvert.
    if (!std::filesystem::exists(lconvert))
        lconvert = "lconvert";
    if (!std::filesystem::exists(qm))
        GTEST_SKIP() << qm << " is missing (Debian's qt6-translations-l10n)";
    TempDir dir;
    // lconvert picks the output format by the file name's ending, so one catalog gives both a PO
    // and an XLIFF file.
    for (const char* out : {"de.po", "de.xlf"}) {
        const auto r = runTool(lconvert, {"-i", qm, "-o", dir.file(out)}, dir);
        ASSERT_EQ(r.code, 0) << r.err;
    }
    const auto list = dir.write("list.lng", kevra::serializeWordList({{"de-DE"}, {}}));
    // Both imports read the same list without strings and write to files of their own, so neither
    // can affect the other. The PO run is told its language, the XLIFF run takes it from the file.
    const auto po = run({"import", list, dir.file("de.po"), "--language", "de-DE", "-o", dir.file("po.lng")}, dir);
    const auto xlf = run({"import", list, dir.file("de.xlf"), "-o", dir.file("xlf.lng")}, dir);
    ASSERT_EQ(po.code, 0) << po.err;
    ASSERT_EQ(xlf.code, 0) << xlf.err;
    // The same counts; the files hold the entries in different orders.
    const auto summary = [](const std::string& err) { return err.substr(err.find(": imported ")); };
    EXPECT_EQ(summary(po.err), summary(xlf.err));
    EXPECT_NE(po.err.find("context clash"), std::string::npos);
    // The tool's own diff compares the two lists: exit code 0 and no output mean that it found no
    // difference. On a failure its output is shown.
    const auto diff = run({"diff", dir.file("po.lng"), dir.file("xlf.lng")}, dir);
    EXPECT_EQ(diff.code, 0) << diff.out;
    EXPECT_EQ(diff.out, "");
}

} // namespace
