// The readers and writers of the translators' formats (PO, CSV, XLIFF) on
// their own; the round trips through brixo-lng are tested with the tool.

#include "editor/document/formats/csv.h"
#include "editor/document/formats/po.h"
#include "editor/document/formats/xliff.h"

#include "kevra/core/io_error.h"
#include "support/xliff_schema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace brixo::formats;
using Contents = kevra::WordListContents;

TEST(PoReader, ReadsWhatGettextWrites)
{
    // Seven entries go in and three messages come out. The header supplies the language, the fuzzy
    // and the plural entry are left out with a note, and the obsolete #~ entry vanishes without
    // one. The fuzzy entry and the last one follow their predecessors without a blank line, so an
    // entry must also end where the next begins. The last two lines end in CR LF, and that CR must
    // not reach the text.
    const std::string po = "# translator's comment\n"
                           "msgid \"\"\n"
                           "msgstr \"\"\n"
                           "\"Language: de\\n\"\n"
                           "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                           "\n"
                           "#. extracted\n"
                           "#: main.c:12\n"
                           "#, c-format\n"
                           "msgid \"Open %s\"\n"
                           "msgstr \"%s \\303\\266ffnen\"\n"
                           "\n"
                           "msgctxt \"menu\"\n"
                           "msgid \"\"\n"
                           "\"Line one\\n\"\n"
                           "\"two \\\"quoted\\\"\\t\\\\ end\"\n"
                           "msgstr \"\"\n"
                           "\"Zeile\\r\\n\"\n"
                           "\"zwei\"\n"
                           "#, fuzzy\n"
                           "msgid \"Close\"\n"
                           "msgstr \"Schliessen\"\n"
                           "\n"
                           "msgid \"file\"\n"
                           "msgid_plural \"files\"\n"
                           "msgstr[0] \"Datei\"\n"
                           "msgstr[1] \"Dateien\"\n"
                           "\n"
                           "#~ msgid \"Old\"\n"
                           "#~ msgstr \"Alt\"\n"
                           "msgid \"Save\"\r\n"
                           "msgstr \"\"\r\n";
    const PoRead read = readPo(po);
    EXPECT_EQ(read.language, "de");
    ASSERT_EQ(read.messages.size(), 3u);
    EXPECT_EQ(read.messages[0].id, "Open %s");
    // The octal escapes \303\266 are the two UTF-8 bytes C3 B6, so escapes are decoded to bytes,
    // not to characters.
    EXPECT_EQ(read.messages[0].str, "%s \xC3\xB6" "ffnen");
    EXPECT_EQ(read.messages[1].id, "Line one\ntwo \"quoted\"\t\\ end");
    // The \r here was an escape in the file and belongs to the text, unlike the CR of a line
    // ending.
    EXPECT_EQ(read.messages[1].str, "Zeile\r\nzwei");
    EXPECT_EQ(read.messages[2].id, "Save");
    EXPECT_EQ(read.messages[2].str, "");
    EXPECT_EQ(read.notes, (std::vector<std::string>{"line 21: fuzzy translation left out: Close",
                                                    "line 24: plural forms are not supported; left out: file",
                                                    "1 entry has a msgctxt, which a word list does not keep: merged by msgid"}));
}

TEST(PoReader, MessagesToldApartOnlyByContextBecomeOneTheFirstTranslationStanding)
{
    // The numbers in the comments are the lines where entries start, and the notes name those, so
    // an entry with a context is named by its msgctxt line.
    const std::string po = "msgctxt \"menu\"\nmsgid \"Open\"\nmsgstr \"\xC3\x96" "ffnen\"\n\n"   // line 1
                           "msgctxt \"door\"\nmsgid \"Open\"\nmsgstr \"Offen\"\n\n"                // 5: differs, left out
                           "msgid \"Open\"\nmsgstr \"\xC3\x96" "ffnen\"\n\n"                         // 9: the same
                           "msgctxt \"a\"\nmsgid \"Save\"\nmsgstr \"\"\n\n"                         // 12: empty
                           "msgctxt \"b\"\nmsgid \"Save\"\nmsgstr \"Sichern\"\n\n"                  // 16: fills it
                           "msgctxt \"c\"\nmsgid \"Save\"\nmsgstr \"Speichern\"\n\n"                // 20: differs
                           "msgid \"Close\"\nmsgstr \"Schlie\xC3\x9F" "en\"\n";
    const PoRead read = readPo(po);
    ASSERT_EQ(read.messages.size(), 3u);
    EXPECT_EQ(read.messages[0].id, "Open");
    EXPECT_EQ(read.messages[0].str, "\xC3\x96" "ffnen");
    EXPECT_EQ(read.messages[1].id, "Save");
    EXPECT_EQ(read.messages[1].str, "Sichern");
    EXPECT_EQ(read.messages[2].id, "Close");
    EXPECT_EQ(read.notes, (std::vector<std::string>{
                              "5 entries have a msgctxt, which a word list does not keep: merged by msgid",
                              "line 5: another translation of Open (msgctxt door) left out; line 1's kept",
                              "line 20: another translation of Save (msgctxt c) left out; line 16's kept"}));

    // Without a context, nothing is merged here (the import's last occurrence decides).
    EXPECT_EQ(readPo("msgid \"a\"\nmsgstr \"1\"\n\nmsgid \"a\"\nmsgstr \"2\"\n").messages.size(), 2u);
}

TEST(PoReader, ErrorsNameTheLine)
{
    struct Case {
        std::string po, error;
    } cases[] = {
        {"msgid \"a\"\nmsgstr \"b\n", "line 2: a string must be in double quotes"},
        {"msgid \"a\"\nmsgstr \"\\q\"\n", "line 2: unknown escape \\q"},
        {"msgid \"a\"\n\nmsgid \"b\"\nmsgstr \"\"\n", "line 3: msgid out of place"},
        {"msgid \"a\"\n", "line 1: msgstr missing"},
        {"msgstr \"a\"\n", "line 1: msgstr without msgid"},
        {"\"a\"\n", "line 1: a string continues nothing"},
        {"msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n",
         "line 1: charset ISO-8859-1 is not UTF-8; convert the file with msgconv"},
    };
    for (const auto& c : cases) {
        try {
            readPo(c.po);
            // Reached only if nothing was thrown; without it a text that is wrongly accepted would
            // pass unnoticed.
            ADD_FAILURE() << c.po;
        } catch (const kevra::IoError& e) {
            // The right side is a std::string, so the texts are compared and not the pointers.
            EXPECT_EQ(e.what(), c.error);
        }
    }
}

// The language a PO file gives: Language:, else lconvert's X-Language:; a
// tag where it is written as one, else a name (older exports wrote the list's).
TEST(PoReader, GivesItsLanguageAsATagOrAName)
{
    // A FileLanguage is written here as name, then tag, and at most one of the two is filled. With
    // both headers present, Language: wins, as the fr case shows. GERMAN is taken as a name, while
    // sr@latin with its modifier still counts as a tag.
    const struct {
        std::string header;
        FileLanguage language;
    } cases[] = {
        {"Language: de_DE\\n", {"", "de_DE"}},
        {"X-Language: de_DE\\n", {"", "de_DE"}},
        {"Language: fr\\nX-Language: de_DE\\n", {"", "fr"}},
        {"Language: GERMAN\\n", {"GERMAN", ""}},
        {"Language: sr@latin\\n", {"", "sr@latin"}},
        {"Content-Type: text/plain; charset=UTF-8\\n", {}},
    };
    for (const auto& c : cases) {
        // The doubled backslashes in the table put PO's own \n escape into the file, so two
        // headers share one quoted string and come apart only when it is decoded.
        const auto read = importPo("msgid \"\"\nmsgstr \"" + c.header + "\"\n\nmsgid \"a\"\nmsgstr \"b\"\n");
        EXPECT_EQ(read.languages, std::vector<FileLanguage>{c.language}) << c.header;
        EXPECT_EQ(read.table.rows, (std::vector<std::vector<std::string>>{{"a", "b"}})) << c.header;
    }
}

TEST(PoWriter, WrapsAsGettextDoes)
{
    // These 83 characters must be broken. The expected first piece has 74 characters including its
    // trailing space, 76 with the quotes; the next word and its space would make it 80.
    const std::string longText = "This sentence is long enough that gettext would wrap it over two lines of the file.";
    const std::string po = writePo("l.lng", "DE", {{"a\tb\"c\\d\x01", "x"}, {"one\ntwo\n", ""}, {longText, "y"}});
    // gettext leaves control characters other than its escapes as they are.
    EXPECT_NE(po.find("\nmsgid \"a\\tb\\\"c\\\\d\x01\"\nmsgstr \"x\"\n"), std::string::npos) << po;
    // A text with line breaks opens with an empty string and then gets one string per line. The
    // break at the end starts no further, empty piece.
    EXPECT_NE(po.find("\nmsgid \"\"\n\"one\\n\"\n\"two\\n\"\nmsgstr \"\"\n"), std::string::npos) << po;
    EXPECT_NE(po.find("\nmsgid \"\"\n\"This sentence is long enough that gettext would wrap it over two lines of \"\n"
                      "\"the file.\"\n"),
              std::string::npos)
        << po;
    EXPECT_NE(po.find("\"Language: DE\\n\"\n"), std::string::npos);
    EXPECT_NE(po.find("\"Content-Type: text/plain; charset=UTF-8\\n\"\n"), std::string::npos);
    // Reading back shows that wrapping and escaping lose nothing; the header entry is not among
    // the messages.
    const PoRead back = readPo(po);
    ASSERT_EQ(back.messages.size(), 3u);
    EXPECT_EQ(back.messages[0].id, "a\tb\"c\\d\x01");
    EXPECT_EQ(back.messages[1].id, "one\ntwo\n");
    EXPECT_EQ(back.messages[2].id, longText);
}

TEST(Csv, QuotesOnlyWhatNeedsItAndReadsItBack)
{
    const Contents table{{"DE", "FR, BE"}, {{"a,b", "say \"hi\"", "x\r\ny"}, {"plain", "", " blank "}}};
    const std::string csv = writeCsv(table);
    // A comma, a quote or a line break forces quotes, and a quote inside is doubled. Blanks at the
    // ends do not force them, so the reader must not trim fields. The CR LF within the third field
    // is kept as text, while the same two bytes outside quotes end the record.
    EXPECT_EQ(csv, "native,DE,\"FR, BE\"\r\n\"a,b\",\"say \"\"hi\"\"\",\"x\r\ny\"\r\nplain,, blank \r\n");
    EXPECT_EQ(readCsv(csv), table);
    // A leading byte order mark must not become part of the first header field, and a bare LF ends
    // a record as well.
    EXPECT_EQ(readCsv("\xEF\xBB\xBFnative,DE\na,b\n"), (Contents{{"DE"}, {{"a", "b"}}}));
    // Without languages a row is a single field, and an empty one could be mistaken for a blank
    // line. It has to come back as a row.
    EXPECT_EQ(readCsv(writeCsv({{}, {{""}, {"x"}}})), (Contents{{}, {{""}, {"x"}}}));
}

TEST(Csv, ErrorsNameTheLine)
{
    struct Case {
        std::string csv, error;
    } cases[] = {
        {"native,DE\n\"a\nb,c\n", "line 2: a quoted field is not closed"},
        {"native,DE\na,b,c\n", "line 2: expected 2 fields, found 3"},
        {"native,DE\na\"b,c\n", "line 2: a quote inside an unquoted field"},
        {"native,DE\n\"a\"x,c\n", "line 2: text after a closing quote"},
        {"native,DE\n\xE9,c\n", "line 1: the file is not UTF-8"},
        {"", "line 1: the header 'native,<language>...' is missing"},
    };
    for (const auto& c : cases) {
        try {
            readCsv(c.csv);
            ADD_FAILURE() << c.csv;
        } catch (const kevra::IoError& e) {
            EXPECT_EQ(e.what(), c.error);
        }
    }
}

TEST(Xliff, OneFilePerLanguageAndBack)
{
    const Contents table{{"DE", "PORTUGUESE (BR)"},
                         {{"&Open <b>", "\xC3\x96" "ffnen", ""}, {"a\r\nb \"q\"", "x\ty", "z"}, {"  ", " ", ""}}};
    // The writer returns the file's bytes together with notes on what it could not write as given;
    // nothing here calls for one.
    const auto written = writeXliff("l.lng", table);
    EXPECT_TRUE(written.notes.empty());
    // The tag of the name, which the note keeps as it is.
    EXPECT_NE(written.bytes.find("source-language=\"en\" target-language=\"de\" datatype=\"plaintext\">"),
              std::string::npos);
    // No tag is known for this name, so target-language is left off and the note alone carries the
    // language.
    EXPECT_NE(written.bytes.find("source-language=\"en\" datatype=\"plaintext\">\n    <header>\n"
                                 "      <note from=\"brixo-lng language\">PORTUGUESE (BR)</note>\n    </header>\n"),
              std::string::npos);
    EXPECT_NE(written.bytes.find("<source>&amp;Open &lt;b&gt;</source>"), std::string::npos);
    EXPECT_PRED_FORMAT1(IsValidXliff, written.bytes);
    // An XML parser turns a raw CR LF into LF, so the text with \r\n survives a standard reader
    // only if its CR is escaped. The texts made of blanks alone must not be trimmed or taken for
    // empty.
    EXPECT_EQ(readXliff(written.bytes), table);
}

// Texts are looked at sixteen and eight bytes at a time, the last block
// overlapping: every length up to three blocks, every place.
TEST(Xliff, EveryMarkupCharacterAtEveryPlaceOfTextsOfEveryLengthComesBack)
{
    for (const char special : {'&', '<', '>', '"', '\r', '\t', '\n'})
        for (size_t length = 1; length <= 40; ++length)
            for (size_t at = 0; at < length; ++at) {
                // One character fewer, so that the insertion brings the text to exactly the wanted
                // length. With length 1 the text is the special character alone.
                std::string text(length - 1, 'a');
                text.insert(at, 1, special);
                // The second cell repeats the text on both sides of a two-byte letter, so the
                // character also turns up further along, at offset length + 2 + at.
                const Contents table{{"DE"}, {{text, text + "\xC3\xA9" + text}}};
                const auto written = writeXliff("l.lng", table);
                EXPECT_TRUE(written.notes.empty());
                // An assertion, so that one fault ends the test instead of being repeated over the
                // 5740 combinations.
                ASSERT_EQ(readXliff(written.bytes), table) << int(special) << " at " << at << " of " << length;
            }
}

TEST(Xliff, ACharacterXmlCannotHoldIsFoundAtEveryPlaceOfTextsOfEveryLength)
{
    for (const std::string bad : {"\x01", "\x1F", "\xEF\xBF\xBE"})
        for (size_t length = 1; length <= 40; ++length)
            for (size_t at = 0; at < length; ++at) {
                // The insertion adds one byte or three, so with the U+FFFE sequence the texts
                // reach 42 bytes.
                std::string text(length - 1, 'a');
                text.insert(at, bad);
                // The same text is tried once as translation and once as native string. Either way
                // the whole unit goes, with a single note, and its neighbour y must stay.
                const auto asTarget = writeXliff("l.lng", {{"DE"}, {{"x", text}, {"y", "z"}}});
                const auto asSource = writeXliff("l.lng", {{"DE"}, {{text, "x"}, {"y", "z"}}});
                for (const auto* written : {&asTarget, &asSource}) {
                    ASSERT_EQ(written->notes.size(), 1u) << int(bad[0]) << " at " << at << " of " << length;
                    EXPECT_EQ(readXliff(written->bytes), (Contents{{"DE"}, {{"y", "z"}}}));
                }
            }
}

// Our own layout is read by a scanner of its own; a blank line after the
// end, still well formed, sends the same bytes through libxml2 instead.
// Both must read alike, bytes changed anywhere too.
TEST(Xliff, OurLayoutReadsAsLibxml2ReadsItWhateverByteChanges)
{
    // The table is small but holds an escaped file name, a language with a tag and one without, a
    // CR, multi-byte letters, an empty native string and empty translations, so that a changed
    // byte can land in any of these.
    const auto written = writeXliff("a&b.lng", {{"de", "PORTUGUESE (BR)"},
                                                {{"&Open <b>", "\xC3\x96" "ffnen", ""},
                                                 {"a\r\nb \"q\"\t", "x", "\xE2\x82\xAC"},
                                                 {"", "leer", ""}}}).bytes;
    // A refusal becomes nullopt, so two readers that both refuse count as alike. The wording of
    // their errors is not compared.
    auto read = [](const std::string& bytes) -> std::optional<Contents> {
        try {
            return readXliff(bytes);
        } catch (const kevra::IoError&) {
            return std::nullopt;
        }
    };
    // Has to come first: if both readers refused the unchanged file, the comparison below would
    // hold and prove nothing.
    ASSERT_TRUE(read(written));
    EXPECT_EQ(read(written), read(written + "\n"));
    for (size_t at = 0; at < written.size(); ++at)
        for (const char b : {'&', '<', '>', '"', '\r', '\x01', '\xEF', ' ', '\n'}) {
            // The values can open or close markup, break an attribute or be plain text in the
            // wrong place. EF starts a three-byte sequence, so in place of an ASCII letter it
            // leaves the UTF-8 malformed, and both readers must notice.
            std::string changed = written;
            changed[at] = b;
            EXPECT_EQ(read(changed), read(changed + "\n")) << "byte " << at << " made " << int(b);
        }
}

// A list may repeat a native string; our layout's scanner then names the
// lines of the units as libxml2 does, and counts them alike.
TEST(Xliff, OurLayoutNotesAStringGivenTwiceAsLibxml2Does)
{
    const auto written = writeXliff("l.lng", {{"de"}, {{"a", "1"}, {"b\nc", "2"}, {"a", "3"}, {"a", ""}}}).bytes;
    const ImportRead own = importXliff(written), other = importXliff(written + "\n");
    // The last occurrence wins even with an empty translation, and the row keeps the place of the
    // first.
    EXPECT_EQ(own.table, (Contents{{"de"}, {{"a", ""}, {"b\nc", "2"}}}));
    EXPECT_EQ(own.notes, (std::vector<std::string>{"line 17: a given again with another translation, which replaces line 8's",
                                                   "line 21: a given again with another translation, which replaces line 17's"}));
    // entries counts the units read, four, while two rows remain; the difference is the two
    // repeats.
    EXPECT_EQ(own.counts.entries, 4u);
    EXPECT_EQ(own.counts.repeated, 2u);
    EXPECT_EQ(other.table, own.table);
    EXPECT_EQ(other.notes, own.notes);
    EXPECT_EQ(other.counts.repeated, own.counts.repeated);
}

TEST(Xliff, WhatWeWriteIsValidAgainstTheSchema)
{
    const struct {
        const char* name;
        Contents table;
        // A default member initialiser, so only the case about file names has to give one.
        const char* original = "l.lng";
    } cases[] = {
        {"no rows", {{"DE", "FR"}, {}}},
        {"several languages, tags and names",
         {{"de-CH", "PORTUGUESE (BR)", "x-klingon", "1st"}, {{"Open", "\xC3\x96" "ffnen", "Abrir", "", "o"}}}},
        {"escapes",
         {{"DE"},
          {{"<a href=\"x\">&amp;</a> 'q'", "]]> & < > \" '"}, {"CR\rLF\nTAB\tCRLF\r\n", "\r"}, {"  ", " "}}}},
        {"empty translations and natives", {{"DE", "FR"}, {{"Open", "", ""}, {"", "leer", ""}, {"", "", ""}}}},
        {"control characters", {{"DE"}, {{"a\x01", "b"}, {"c", "d\x1F"}, {"e\x7F", "f\xC2\x85"}, {"\xEF\xBF\xBF", "g"}}}},
        {"characters in the language's name", {{"D\x01E\xEF\xBF\xBE <&>"}, {{"a", "b"}}}},
        {"a file name to escape", {{"DE"}, {{"x", "y"}}}, "a&b <\"c\">.lng"},
    };
    for (const auto& c : cases) {
        // The notes are not looked at. Some of these rows are left out for their characters, and
        // the file has to stay valid around the gaps, down to one without any units.
        const auto written = writeXliff(c.original, c.table);
        EXPECT_PRED_FORMAT1(IsValidXliff, written.bytes) << c.name;
    }
}

// Each <file>'s name (our note) and tag (target-language), by either reader;
// po2xliff's PO header unit is no string, and its states read as the units'.
TEST(Xliff, GivesEachFilesNameAndTagAndSkipsGettextsHeaderUnit)
{
    // GERMAN is a name with a known tag and KLINGONISH one without, which leaves its tag empty.
    // Both names come back through the note.
    const auto written = writeXliff("l.lng", {{"GERMAN", "KLINGONISH"}, {{"Open", "Auf", ""}}}).bytes;
    for (const auto& bytes : {written, written + "\n"}) {
        const auto read = importXliff(bytes);
        EXPECT_EQ(read.languages, (std::vector<FileLanguage>{{"GERMAN", "de"}, {"KLINGONISH", ""}}));
        EXPECT_EQ(read.table, (Contents{{"GERMAN", "KLINGONISH"}, {{"Open", "Auf", ""}}}));
    }
    // The header unit comes first and holds ordinary text, so only its restype tells it from a
    // string. The unit for C has no approved attribute and no state.
    const std::string po2xliff =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xliff xmlns=\"urn:oasis:names:tc:xliff:document:1.1\" version=\"1.1\">\n"
        "  <file original=\"de.po\" source-language=\"en-US\" datatype=\"plaintext\">\n    <body>\n"
        "      <trans-unit xml:space=\"preserve\" id=\"2\" approved=\"no\" restype=\"x-gettext-domain-header\">"
        "<source>Language: de\n</source>\n        <target state=\"translated\">Language: de\n</target>\n      </trans-unit>\n"
        "      <trans-unit xml:space=\"preserve\" id=\"3\" approved=\"no\"><source>A</source>\n"
        "        <target state=\"needs-translation\">Ah</target>\n      </trans-unit>\n"
        "      <trans-unit xml:space=\"preserve\" id=\"4\" approved=\"yes\"><source>B</source>\n"
        "        <target state=\"translated\">Be</target>\n      </trans-unit>\n"
        "      <trans-unit xml:space=\"preserve\" id=\"5\"><source>C</source>\n        <target></target>\n      </trans-unit>\n"
        "    </body>\n  </file>\n</xliff>\n";
    const auto read = importXliff(po2xliff);
    // The file names no language in either way but still stands for one column, so the list has
    // one blank entry and is not empty.
    EXPECT_EQ(read.languages, std::vector<FileLanguage>{FileLanguage{}});
    // A is marked needs-translation and counts as fuzzy, so it gives no row at all. C has an empty
    // target and stays as an untranslated row. The three entries are A, B and C, without the
    // header unit.
    EXPECT_EQ(read.table.rows, (std::vector<std::vector<std::string>>{{"B", "Be"}, {"C", ""}}));
    EXPECT_EQ(read.counts.entries, 3u);
    EXPECT_EQ(read.counts.fuzzy, 1u);
}

TEST(Xliff, TheSchemaCheckFindsFaults)
{
    // Stops before the closing bracket of the file tag, so that a case can still add an attribute.
    const std::string head = "<?xml version=\"1.0\"?>\n<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">"
                             "<file original=\"x\" source-language=\"en\" datatype=\"plaintext\"";
    const std::string unit = "<trans-unit id=\"1\" xml:space=\"preserve\"><source>a</source></trans-unit>";
    // The sound document must pass first; otherwise the errors expected below could come from the
    // parts that all but the last of them share.
    EXPECT_EQ(xliffSchemaErrors(head + "><body>" + unit + "</body></file></xliff>"), "");
    // In order: a target-language that is no tag, a unit without an id, an element the schema does
    // not know, a wrong value of xml:space, and a root without namespace or file. The elements of
    // the list need one common type, hence the explicit std::string around the last.
    for (const std::string& bad : {
             head + " target-language=\"PORTUGUESE (BR)\"><body>" + unit + "</body></file></xliff>",
             head + "><body><trans-unit><source>a</source></trans-unit></body></file></xliff>",
             head + "><body>" + unit + "<my-unit/></body></file></xliff>",
             head + "><body><trans-unit id=\"1\" xml:space=\"keep\"><source>a</source></trans-unit></body></file></xliff>",
             std::string("<xliff version=\"1.2\"/>"),
         })
        EXPECT_NE(xliffSchemaErrors(bad), "") << bad;
}

TEST(Xliff, CharactersXmlCannotHoldAreLeftOutWithANote)
{
    const auto written = writeXliff("l.lng", {{"DE"}, {{"a\x01", "b"},
                                                       {"c", "d"},
                                                       {"e", "long enough for a block \x1F"},
                                                       {"\xEF\xBF\xBF", "f"},
                                                       {"g", "h\xEF\xBF\xBE"},
                                                       {"\xEF\xBF\xBD \x7F \xC2\x85", "tab\tcr\rlf\n"}}});
    const std::string note = ": a character XML cannot hold (a control character, U+FFFE or U+FFFF); left out";
    // Rows are numbered from 1 as they stand in the table, left-out ones included. Rows 1 and 4
    // have the character in their native string, and the note still names the language whose file
    // lacks the unit.
    EXPECT_EQ(written.notes, (std::vector<std::string>{"row 1, DE" + note, "row 3, DE" + note, "row 4, DE" + note,
                                                       "row 5, DE" + note}));
    EXPECT_PRED_FORMAT1(IsValidXliff, written.bytes);
    // The last row stays because XML 1.0 allows DEL, U+0085 and U+FFFD. U+FFFD differs from the
    // forbidden U+FFFE only in its last byte, BD against BE, so a test on the first two bytes
    // would drop too much.
    EXPECT_EQ(readXliff(written.bytes),
              (Contents{{"DE"}, {{"c", "d"}, {"\xEF\xBF\xBD \x7F \xC2\x85", "tab\tcr\rlf\n"}}}));
}

TEST(Xliff, ALanguageNameXmlCannotHoldWhollyIsWrittenWithoutThoseCharactersAndSaysSo)
{
    // A row with such a character is left out, but a language keeps its column and loses only the
    // character, so no translations go with it.
    const auto written = writeXliff("l.lng", {{"DE\x01x", "FR"}, {{"a", "b", "c"}}});
    EXPECT_EQ(written.notes, (std::vector<std::string>{
                                 "language DEx: its name holds a character XML cannot hold; written without it"}));
    EXPECT_PRED_FORMAT1(IsValidXliff, written.bytes);
    EXPECT_EQ(readXliff(written.bytes), (Contents{{"DEx", "FR"}, {{"a", "b", "c"}}}));
}

// Files in another order, a unit that one file lacks, a source given twice
// (its last translation stands): each native string keeps one row, first
// come first placed.
TEST(Xliff, UnitsFindTheirRowWhateverTheirOrder)
{
    // Texts are put in unescaped, so they must be free of markup. All units share one id, which
    // shows that rows are matched by source text and not by id.
    auto file = [](const char* language, std::vector<std::pair<std::string, std::string>> units) {
        std::string x = std::string(" <file original=\"x\" source-language=\"en\" target-language=\"") + language
                        + "\" datatype=\"plaintext\"><body>\n";
        for (const auto& [source, target] : units)
            x += "  <trans-unit id=\"i\"><source>" + source + "</source><target>" + target + "</target></trans-unit>\n";
        return x + " </body></file>\n";
    };
    const std::string xliff = "<?xml version=\"1.0\"?>\n<xliff version=\"1.2\">\n"
                              + file("de", {{"a", "a-de"}, {"b", "b-de"}, {"c", "c-de"}})
                              + file("fr", {{"c", "c-fr"}, {"d", "d-fr"}, {"a", "x"}, {"a", "a-fr"}}) + "</xliff>\n";
    // The first file sets the order a, b, c, and d is appended when the second brings it. b is
    // absent there and gets an empty cell, and the later a-fr replaces x.
    EXPECT_EQ(readXliff(xliff), (Contents{{"de", "fr"},
                                          {{"a", "a-de", "a-fr"}, {"b", "b-de", ""}, {"c", "c-de", "c-fr"}, {"d", "", "d-fr"}}}));

    // Enough rows for the index to grow several times, sources alike but for a digit or two.
    Contents many{{"de", "fr"}, {}};
    // Every third row, 100 of the 300, has an empty French cell, so a row put in the wrong place
    // would show there as well as in the numbers.
    for (int j = 0; j < 300; ++j)
        many.rows.push_back({"text " + std::to_string(j), "de " + std::to_string(j), j % 3 ? "fr" : ""});
    EXPECT_EQ(readXliff(writeXliff("l.lng", many).bytes), many);
}

TEST(Xliff, ReadsOtherToolsFilesAndRefusesExternalEntities)
{
    // The units sit one level deeper in a group, one has alternative translations nested inside
    // it, and the other has a CDATA source and no target.
    const std::string other = "<?xml version=\"1.0\"?>\n"
                              "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
                              " <file original=\"x\" source-language=\"en\" target-language=\"fr\" datatype=\"plaintext\">\n"
                              "  <body><group>\n"
                              "   <trans-unit id=\"a\"><source>Open</source><target>Ouvrir</target>\n"
                              "    <alt-trans><source>Open</source><target>Wrong</target></alt-trans></trans-unit>\n"
                              "   <trans-unit id=\"b\"><source><![CDATA[<Save>]]></source></trans-unit>\n"
                              "  </group></body>\n"
                              " </file>\n"
                              "</xliff>\n";
    // The source and target inside alt-trans must not replace the unit's own, and an absent target
    // reads as an empty translation.
    EXPECT_EQ(readXliff(other), (Contents{{"fr"}, {{"Open", "Ouvrir"}, {"<Save>", ""}}}));

    // The entity is declared properly, so the document is well formed. The reader has to stop
    // where the entity is used, on the third line, rather than drop it or put in the file's
    // content.
    const std::string entity = "<?xml version=\"1.0\"?>\n<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\n"
                               "<xliff version=\"1.2\"><file target-language=\"fr\"><body>"
                               "<trans-unit id=\"1\"><source>&e;</source><target>t</target></trans-unit>"
                               "</body></file></xliff>\n";
    try {
        readXliff(entity);
        ADD_FAILURE() << "an external entity read";
    } catch (const kevra::IoError& e) {
        EXPECT_STREQ(e.what(), "line 3: the entity &e; is not expanded (external entities are never read)");
    }
    // Elements left open at the end of the input are an error, not a shorter table.
    EXPECT_THROW(readXliff("<xliff><file>"), kevra::IoError);
    // A <file> without target-language (as po2xliff writes them) names no
    // language; the import places it (language_match.h).
    EXPECT_EQ(readXliff("<xliff><file><body><trans-unit><source>a</source></trans-unit></body></file></xliff>"),
              (Contents{{""}, {{"a", ""}}}));
    // Well-formed XML with another root element is refused too, not read as an empty list.
    EXPECT_THROW(readXliff("<html/>"), kevra::IoError);
}

} // namespace

namespace {

// Records the pieces a writer hands over.
struct Pieces final : kevra::ByteSink {
    // The pieces joined in order, for comparison with the output made in one go.
    std::string bytes;
    size_t count = 0, largest = 0;
    void write(std::string_view piece) override
    {
        // append copies the characters, so nothing here depends on the view after the call.
        bytes.append(piece);
        ++count;
        largest = std::max(largest, piece.size());
    }
};

// A writer streams a large file in pieces of about a megabyte, the same bytes
// as the whole, and a unit it leaves out never reaches the sink.
TEST(Writers, HandOverALargeFileInPiecesOfAboutAMegabyte)
{
    // Long enough for several pieces: the forty dots alone make 2.4 million bytes over the 60000
    // rows. Row 30001 carries a control character, which XLIFF cannot hold but CSV and PO can, so
    // only the XLIFF output is short of it.
    Contents table{{"de", "fr"}, {}};
    for (int j = 0; j < 60000; ++j)
        table.rows.push_back({"text number " + std::to_string(j) + (j == 30001 ? "\x01" : "") + std::string(40, '.'),
                              "Text Nummer " + std::to_string(j), j % 7 ? "texte" : ""});
    // A PO file holds one language, so it gets the native string and the first translation of each
    // row.
    std::vector<PoMessage> messages;
    for (const auto& row : table.rows)
        messages.push_back({row[0], row[1]});
    // Pairs the two forms of each writer, one returning the bytes and one filling a sink. The
    // streamed XLIFF form returns its notes, and there are two because the one bad row is left out
    // of both languages' files.
    struct Case {
        std::string name;
        std::function<std::string()> whole;
        std::function<void(kevra::ByteSink&)> streamed;
    } cases[] = {
        {"xliff", [&] { return writeXliff("l.lng", table).bytes; },
         [&](kevra::ByteSink& sink) { EXPECT_EQ(writeXliff("l.lng", viewOf(table), sink).size(), 2u); }},
        {"csv", [&] { return writeCsv(table); }, [&](kevra::ByteSink& sink) { writeCsv(viewOf(table), sink); }},
        {"po", [&] { return writePo("l.lng", "de", messages); },
         [&](kevra::ByteSink& sink) { writePo("l.lng", "de", messages, sink); }},
    };
    for (const auto& c : cases) {
        Pieces pieces;
        c.streamed(pieces);
        const std::string whole = c.whole();
        EXPECT_EQ(pieces.bytes, whole) << c.name;
        // The division rounds down and would accept anything below two megabytes in no piece at
        // all, so the next line asks for more than one in any case.
        EXPECT_GE(pieces.count, whole.size() / (2u << 20)) << c.name;
        EXPECT_GT(pieces.count, 1u) << c.name;
        // The limit is 1052672 bytes, a megabyte and a little. A writer that gathered everything
        // and handed it over at the end would exceed it.
        EXPECT_LE(pieces.largest, (1u << 20) + 4096) << c.name;
    }
    // The numbers end at 59999, so no other row can contain this text, and its absence shows that
    // the row is in neither language's file.
    EXPECT_EQ(writeXliff("l.lng", table).bytes.find("number 30001"), std::string::npos);
}

} // namespace
