/*
 * Pins down which problems checkCell reports for a native string and its translation. Most rules
 * stand as rows of one table, each run as a test of its own; the tests after it cover what the
 * rows leave out: choosing kinds with a KindSet, the wording of the details, the effect of the
 * encoding and the names of the kinds.
 */
#include "editor/document/checks/cell_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace brixo::checks;
using kevra::TextEncoding;

namespace {

struct Case {
    const char* native;
    const char* translation;
    std::vector<ProblemKind> kinds; // what checkCell must report, in order
};

// Keeps only the kinds, in the order reported, so the table need not repeat the wording of the
// details.
std::vector<ProblemKind> kindsOf(const std::vector<Problem>& problems) {
    std::vector<ProblemKind> kinds;
    for (const auto& p : problems)
        kinds.push_back(p.kind);
    return kinds;
}

class CellChecks : public testing::TestWithParam<Case> {};

TEST_P(CellChecks, ReportsExactlyTheProblemsOfTheCell) {
    const Case& c = GetParam();
    auto problems = checkCell(c.native, c.translation, TextEncoding::Utf8);
    // The vectors are compared whole, so an extra, missing or reordered problem fails; the texts
    // are printed because a row's test is named only by its number.
    EXPECT_EQ(kindsOf(problems), c.kinds) << c.native << " -> " << c.translation << ": "
                                          << describeProblems(problems);
}

using K = ProblemKind;
// Rows without kinds matter as much as the others: placeholders may change order, "…" equals
// "...", a blank or full-width colon may end "Nom :" and "名前：", and CR LF equals LF. "OK" left as
// it is gets reported, but "%d" and "..." do not. An empty translation gives Empty alone, and an
// empty native string gives nothing. In the last row the lost "&" comes before the lost "...".
INSTANTIATE_TEST_SUITE_P(
    Kinds, CellChecks,
    testing::Values(
        Case{"&Open", "&Öffnen", {}},
        Case{"&Open", "Öffnen", {K::Accelerator}},
        Case{"Open", "Ö&ffnen", {K::Accelerator}},
        Case{"Save && Close", "Speichern && Schließen", {}},
        Case{"Tom & Jerry", "Tom & Jerry!", {K::EndingPunctuation}},
        Case{"%d files", "%d Dateien", {}},
        Case{"%d files", "Dateien", {K::Placeholders}},
        Case{"Copy %1 to %2", "Nach %2 kopieren: %1", {}},
        Case{"Copy %1", "Kopiere %1 %3", {K::Placeholders}},
        Case{"{0} of {1}", "{1} von {0}", {}},
        Case{"{0} of {1}", "{0} von", {K::Placeholders}},
        Case{"100%", "100 %", {}},
        Case{"Width: %5.2f", "Breite: %5.2f", {}},
        Case{"50%% done", "50%% fertig", {}},
        Case{"Open...", "Öffnen...", {}},
        Case{"Open...", "Öffnen…", {}},
        Case{"Open...", "Öffnen", {K::EndingPunctuation}},
        Case{"Name:", "Nom :", {}},
        Case{"Name:", "名前：", {}},
        Case{"Delete?", "Löschen!", {K::EndingPunctuation}},
        Case{"Done", "Fertig.", {K::EndingPunctuation}},
        Case{" Name", "Name", {K::SurroundingBlanks}},
        Case{"Name ", "Nom", {K::SurroundingBlanks}},
        Case{"Name\t", "Nom\t", {}},
        Case{"Line one\r\nLine two", "Zeile eins\r\nZeile zwei", {}},
        Case{"Line one\r\nLine two", "Zeile eins Zeile zwei", {K::LineCount}},
        Case{"Line one\nLine two", "Zeile eins\r\nZeile zwei", {}},
        Case{"OK", "OK", {K::IdenticalToNative}},
        Case{"%d", "%d", {}},
        Case{"...", "...", {}},
        Case{"Open", "", {K::Empty}},
        Case{"", "", {}},
        Case{"", "Leer", {}},
        Case{"&Save as...", "Speichern unter", {K::Accelerator, K::EndingPunctuation}}));

TEST(CellChecksOptions, KindsLeftOutAreNotReported) {
    auto kinds = KindSet::all().without(ProblemKind::Accelerator);
    EXPECT_TRUE(checkCell("&Open", "Öffnen", TextEncoding::Utf8, kinds).empty());
    EXPECT_TRUE(checkCell("Open", "", TextEncoding::Utf8, KindSet::markers()).empty());
    // The same cell as above with all kinds, which shows that markers() left Empty out and not
    // that the cell has no problem.
    EXPECT_FALSE(checkCell("Open", "", TextEncoding::Utf8, KindSet::all()).empty());
}

TEST(CellChecksDetails, SayWhatIsMissingAndWhatIsExtra) {
    // %d stands in both texts and so in neither list. With one kind switched on, problems[0] can
    // only be the placeholder problem.
    auto problems = checkCell("%s of %d", "%d von %x", TextEncoding::Utf8, KindSet::none().with(ProblemKind::Placeholders));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].detail, "placeholders missing: %s; placeholders not in the native string: %x");
    auto lines = checkCell("a\nb", "a", TextEncoding::Utf8, KindSet::none().with(ProblemKind::LineCount));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].detail, "1 line, the native string has 2");
}

TEST(CellChecksEncoding, TheEllipsisByteCountsOnlyInWindows1252) {
    // The single byte 0x85 comes back as three dots, the same form that "..." has.
    EXPECT_EQ(endingPunctuation("Open\x85", TextEncoding::Windows1252), "...");
    // In UTF-8, 0x85 ends a letter such as "ą" (C4 85), no ellipsis.
    EXPECT_EQ(endingPunctuation("Wą\xC4\x85", TextEncoding::Utf8), "");
}

TEST(CellChecksNames, EveryKindHasANameThatReadsBack) {
    for (int i = 0; i < kProblemKindCount; ++i) {
        // The cast needs the kinds to be numbered from 0 without gaps.
        auto kind = static_cast<ProblemKind>(i);
        ProblemKind back{};
        // back starts as kind 0, so for i = 0 only the returned true shows that the name was
        // found.
        ASSERT_TRUE(problemKindFromName(problemKindName(kind), back));
        EXPECT_EQ(back, kind);
    }
    ProblemKind unused{};
    EXPECT_FALSE(problemKindFromName("grammar", unused));
}

} // namespace
