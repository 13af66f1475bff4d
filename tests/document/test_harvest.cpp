/*
 * Tests the two ways of collecting new rows for a word list from bytes: importTextLines takes
 * whole lines and compares them without a-z case, while SourceScanner takes the text between
 * apostrophes and compares it exactly. Both hand back the rows to add, and the caller appends them
 * to the list. Small hand-made inputs pin down the edge cases. Generated inputs then run beside
 * referenceImport and referenceScan, slow walks that search the list again for each candidate, and
 * the resulting native strings must agree in content and order.
 */
#include "editor/document/document_rules.h"
#include "editor/document/import_text.h"
#include "editor/document/pascal_scan.h"
#include "editor/document/text_lines.h"

#include "kevra/core/io_error.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <random>

using namespace brixo;
using Strings = std::vector<std::string>;

namespace {

WordList listWith(Strings natives, int languages = 0)
{
    WordList w;
    for (int i = 0; i < languages; ++i)
        w.addLanguage("L" + std::to_string(i));
    w.appendRows(std::move(natives));
    return w;
}

Strings natives(const WordList& w)
{
    Strings out;
    for (int j = 0; j < w.rowCount(); ++j)
        out.emplace_back(w.native(j));
    return out;
}

// The import as the command walks it: each line tested against every row,
// rows added by the same import included, by upper-casing both.
Strings referenceImport(WordList w, const std::string& bytes)
{
    // The splitting comes from textLines; what this walk works out itself is which lines are
    // duplicates.
    for (auto line : textLines(bytes)) {
        bool exists = false;
        // rowCount is read afresh for each line, so a row appended for an earlier line is found
        // too: after "Open", the line "OPEN" adds nothing.
        for (int j = 0; j < w.rowCount() && !exists; ++j)
            exists = upperCaseAz(w.native(j)) == upperCaseAz(line);
        if (!exists)
            w.appendRow(std::string(line));
    }
    return natives(w);
}

// The scan as the command walks it, character by character with a position.
Strings referenceScan(WordList w, const std::string& bytes)
{
    for (auto line : textLines(bytes)) {
        size_t p = 0;
        while (p < line.size()) {
            if (line[p] == '\'') {
                std::string literal;
                size_t q = p + 1;
                while (q < line.size() && line[q] != '\'')
                    literal += line[q++];
                // q stands on the closing apostrophe or at the end of the line, and p moves past
                // either. For ''' the first pair gives an empty literal and p = 2; the third
                // apostrophe opens another empty one, p becomes 4 and the loop ends.
                p = q + 1;
                bool exists = false;
                for (int j = 0; j < w.rowCount() && !exists; ++j)
                    exists = w.native(j) == literal;
                // An empty literal is dropped even when the list has no empty row, unlike a blank
                // line in the import.
                if (!literal.empty() && !exists)
                    w.appendRow(literal);
            } else {
                ++p;
            }
        }
    }
    return natives(w);
}

// Gives the whole list after the scan, the starting rows first. The scan works on a copy, so
// `start` can be reused.
Strings scanned(const WordList& start, const std::string& bytes)
{
    WordList w = start;
    SourceScanner scanner(w);
    w.appendRows(scanner.scanText(bytes));
    return natives(w);
}

} // namespace

TEST(Import, CaseVariantsOfALineAreAddedOnce)
{
    // The first spelling met is the one kept. "open file" differs by more than case and gets its
    // own row.
    const auto r = importTextLines(WordList(), "Open\r\nOPEN\r\nopen file\r\n");
    EXPECT_EQ(r.rowsToAppend, (Strings{"Open", "open file"}));
    EXPECT_TRUE(r.lineRead);
}

TEST(Import, LinesThatExistAddNothingButCountAsRead)
{
    const auto r = importTextLines(listWith({"OPEN", "Close"}), "open\r\nclose");
    EXPECT_TRUE(r.rowsToAppend.empty());
    EXPECT_TRUE(r.lineRead) << "the window marks the list modified";
}

TEST(Import, EmptyFileReadsNoLine)
{
    // The byte 0x1A ends the text, so what follows it is not read and does not count as a line.
    for (std::string bytes : {"", "\x1A", "\x1A" "text"}) {
        const auto r = importTextLines(listWith({"x"}), bytes);
        EXPECT_TRUE(r.rowsToAppend.empty());
        EXPECT_FALSE(r.lineRead);
    }
}

TEST(Import, FirstBlankLineAddsAnEmptyStringLaterOnesAreDuplicates)
{
    EXPECT_EQ(importTextLines(WordList(), "\r\na\r\n\r\n\r\n").rowsToAppend, (Strings{"", "a"}));
    EXPECT_TRUE(importTextLines(listWith({""}), "\r\n").rowsToAppend.empty());
}

TEST(Import, LineFeedsAloneMakeOneRow)
{
    // A line feed without a carriage return does not end a line; it stays inside the row's text.
    EXPECT_EQ(importTextLines(WordList(), "a\nb\n").rowsToAppend, (Strings{"a\nb\n"}));
}

TEST(Import, LettersOutsideAtoZKeepTheirCase)
{
    // The a-z letters are folded but the bytes E4 and C4 are not: the first line differs from the
    // row in its first byte and is added, the second matches the row and is not.
    EXPECT_EQ(importTextLines(listWith({"\xC4nderung"}), "\xE4nderung\r\n\xC4NDERUNG").rowsToAppend,
              (Strings{"\xE4nderung"}));
}

TEST(Import, NewRowsGetOneEmptyTranslationPerLanguage)
{
    auto w = listWith({}, 2);
    w.appendRows(importTextLines(w, "a\r\nb").rowsToAppend);
    EXPECT_EQ(w.toContents().rows, (std::vector<Strings>{{"a", "", ""}, {"b", "", ""}}));
}

TEST(Import, FromAFileOrAnErrorWithTheSystemText)
{
    TempDir dir;
    const auto r = importTextFile(listWith({"Cancel"}), dir.write("h.txt", "&OK\r\nCancel\r\n"));
    EXPECT_EQ(r.rowsToAppend, (Strings{"&OK"}));
    EXPECT_THROW(importTextFile(WordList(), dir.file("none.txt")), kevra::IoError);
}

TEST(Import, MatchesThePlainWalkOnGeneratedCases)
{
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 rng(11);
    const Strings pieces{"a", "A", "b", "\xE4", "\xC4", " ", "\r\n", "\r", "\n", "\r\n", "\x1A"};
    const Strings rows{"a", "A", "ab", "", "\xE4", "B"};
    for (int round = 0; round < 3000; ++round) {
        Strings start;
        for (int i = static_cast<int>(rng() % 4); i > 0; --i)
            start.push_back(rows[rng() % rows.size()]);
        std::string bytes;
        // The last piece, 0x1A, can be drawn in every fourth round only. It cuts off the rest of
        // the text, and in each round it would leave many inputs short.
        for (int i = static_cast<int>(rng() % 12); i > 0; --i)
            bytes += pieces[rng() % (round % 4 == 0 ? pieces.size() : pieces.size() - 1)];
        auto w = listWith(start);
        const auto r = importTextLines(w, bytes);
        w.appendRows(r.rowsToAppend);
        ASSERT_EQ(natives(w), referenceImport(listWith(start), bytes)) << testing::PrintToString(bytes);
        ASSERT_EQ(r.lineRead, !textLines(bytes).empty());
    }
}

struct ScanCase {
    const char* name;
    std::string line;
    Strings literals;
};
// Lets GoogleTest print a failing case by its name.
void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

class PascalLiterals : public testing::TestWithParam<ScanCase> {};

TEST_P(PascalLiterals, AreTakenAsTheWalkFindsThem)
{
    // Both calls can share one expected list because no case repeats a literal; the scanner would
    // add a repeat once.
    EXPECT_EQ(pascalLiterals(GetParam().line), GetParam().literals);
    EXPECT_EQ(scanned(WordList(), GetParam().line), GetParam().literals);
}

// In the first case the doubled apostrophe closes "Don" and at once opens "t save". The apostrophe
// in the comment then opens a literal that runs to the end of the line, "s choice".
INSTANTIATE_TEST_SUITE_P(
    Cases, PascalLiterals,
    testing::Values(
        ScanCase{"DoubledApostropheAndComment", "Caption := 'Don''t save'; // user's choice",
                 {"Don", "t save", "s choice"}},
        ScanCase{"OneLiteral", "ShowMessage('File saved');", {"File saved"}},
        ScanCase{"CharacterCodesBetween", "Title := 'Open' + #13#10 + 'file';", {"Open", "file"}},
        ScanCase{"EmptyLiteral", "S := '';", {}},
        ScanCase{"LeftOpen", "Msg := 'not closed", {"not closed"}},
        ScanCase{"InAComment", "{ 'in a comment' }", {"in a comment"}},
        ScanCase{"ExactTest", "Add('Save'); Add('save');", {"Save", "save"}},
        ScanCase{"LoneApostropheAtTheEnd", "x := 1; '", {}},
        ScanCase{"ThreeApostrophes", "'''", {}},
        ScanCase{"BlanksAreKept", "' a '", {" a "}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scan, RepeatsInOneSourceAreAddedOnceAndCaseCounts)
{
    EXPECT_EQ(scanned(WordList(), "A('Yes');\r\nB('Yes');\r\nC('yes');\r\n"), (Strings{"Yes", "yes"}));
    EXPECT_EQ(scanned(listWith({"Yes"}), "'Yes' 'YES'"), (Strings{"Yes", "YES"}));
}

TEST(Scan, ALiteralNeverSpansLines)
{
    // The first line leaves its literal open and gives "one". The second starts outside a literal,
    // so its apostrophe opens one holding ";".
    EXPECT_EQ(scanned(WordList(), "a := 'one\r\ntwo';\r\n"), (Strings{"one", ";"}));
}

TEST(Scan, SeveralFilesInOrderAndEarlierFilesCount)
{
    TempDir dir;
    const auto f1 = dir.write("a.dpr", "program A; begin X('One'); end.\r\n");
    const auto f2 = dir.write("b.pas", "X('Two'); X('One');\r\n");
    const auto f3 = dir.write("c.pas", "X('Two'); X('Three');");
    auto w = listWith({"Zero"}, 1);
    // One scanner serves the three files and remembers what it has returned: 'One' in the second
    // file and 'Two' in the third are already known.
    SourceScanner scanner(w);
    for (const auto& f : {f1, f2, f3})
        w.appendRows(scanner.scanFile(f));
    EXPECT_EQ(natives(w), (Strings{"Zero", "One", "Two", "Three"}));
    EXPECT_EQ(w.translation(3, 0), "");
}

TEST(Scan, AMissingFileThrowsAndEarlierRowsStay)
{
    TempDir dir;
    auto w = listWith({});
    SourceScanner scanner(w);
    w.appendRows(scanner.scanFile(dir.write("a.pas", "'One'")));
    // scanFile throws while the argument is being worked out, so appendRows is not reached and the
    // list keeps what the first file gave.
    EXPECT_THROW(w.appendRows(scanner.scanFile(dir.file("gone.pas"))), kevra::IoError);
    EXPECT_EQ(natives(w), (Strings{"One"}));
}

TEST(Scan, KnowsTheListAsItWasWhenCreatedEvenIfItChanges)
{
    auto w = listWith({"Keep", "Edit"});
    SourceScanner scanner(w);
    w.setNative(1, "Changed");
    w.deleteRows({0});
    // "Keep" is deleted and "Edit" renamed by now, yet both still count as known to the scanner.
    EXPECT_EQ(scanner.scanText("'Keep' 'Edit' 'New'"), (Strings{"New"}));
}

TEST(Scan, MatchesThePlainWalkOnGeneratedCases)
{
    std::mt19937 rng(5);
    const Strings pieces{"'", "'", "a", "A", "x ", "''", "\r\n", "\n", "//", "#13"};
    const Strings rows{"a", "A", "x ", "", "ax"};
    for (int round = 0; round < 3000; ++round) {
        Strings start;
        for (int i = static_cast<int>(rng() % 3); i > 0; --i)
            start.push_back(rows[rng() % rows.size()]);
        std::string bytes;
        for (int i = static_cast<int>(rng() % 14); i > 0; --i)
            bytes += pieces[rng() % pieces.size()];
        ASSERT_EQ(scanned(listWith(start), bytes), referenceScan(listWith(start), bytes))
            << testing::PrintToString(bytes);
    }
}
