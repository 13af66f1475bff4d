// End-to-end tests of "brixo-lng pseudo".

#include "kevra/core/wordlist_file.h"
#include "support/run_tool.h"

#include <gtest/gtest.h>

namespace {

using Contents = kevra::WordListContents;

} // namespace

namespace {

TEST(PseudoCommand, AddsOrRefillsTheLanguage)
{
    TempDir dir;
    // "old" must give way to the new text, while the empty native text must stay empty and get no
    // brackets.
    const auto list = dir.write("l.lng", kevra::serializeWordList({{"DE", "QA"}, {{"Yes", "Ja", "old"}, {"", "", ""}}}));
    auto r = runTool(BRIXO_LNG_EXE, {"pseudo", list, "--language", "qa", "-o", dir.file("a.lng")}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    // "Yes" becomes "Ýéš", followed by three middle dots, all in brackets; "qa" finds QA, and "Ja"
    // is untouched.
    EXPECT_EQ(kevra::readWordListStrict(dir.file("a.lng")),
              (Contents{{"DE", "QA"}, {{"Yes", "Ja", "[\xC3\x9D\xC3\xA9\xC5\xA1\xC2\xB7\xC2\xB7\xC2\xB7]"}, {"", "", ""}}}));
    // A language the list lacks is added after the others.
    r = runTool(BRIXO_LNG_EXE, {"pseudo", list, "--language", "XX", "-o", dir.file("b.lng")}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(kevra::readWordListStrict(dir.file("b.lng")).languages, (std::vector<std::string>{"DE", "QA", "XX"}));
    // Without --language it is a usage error.
    EXPECT_EQ(runTool(BRIXO_LNG_EXE, {"pseudo", list, "-o", dir.file("c.lng")}, dir).code, 2);
}

} // namespace
