/*
 * Checks pseudo-translation in two ways. A table compares exact output bytes in UTF-8 and
 * Windows-1252, and a longer sentence is then held to the rules behind them: it must grow enough
 * and still pass the checks for accelerators, placeholders and line count.
 */
#include "editor/document/pseudo_translation.h"

#include "editor/document/checks/cell_checks.h"

#include <gtest/gtest.h>

namespace {

using kevra::TextEncoding;

struct PseudoCase {
    // Both strings hold bytes in the encoding of the case, so the same native text has two
    // different expected results.
    std::string native;
    TextEncoding encoding;
    std::string expected;
};

TEST(PseudoTranslation, AccentsLengthensAndBracketsButKeepsWhatMakesItWork)
{
    const PseudoCase cases[] = {
        {"Open file", TextEncoding::Utf8, "[\xC3\x96p\xC3\xA9\xC3\xB1 f\xC3\xAD\xC4\xBC\xC3\xA9\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7]"},
        // the accelerator's key, placeholders and line breaks stay
        {"&Save %s\r\n{0}", TextEncoding::Utf8, "[&S\xC3\xA1v\xC3\xA9 %s\r\n{0}\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7]"},
        {"a && b %1", TextEncoding::Utf8, "[\xC3\xA1 && b %1\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7]"},
        // Windows-1252 has no l with cedilla: it stays plain
        {"Open file", TextEncoding::Windows1252, "[\xD6p\xE9\xF1 f\xEDl\xE9\xB7\xB7\xB7\xB7\xB7]"},
        {"", TextEncoding::Utf8, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(brixo::pseudoTranslate(c.native, c.encoding), c.expected) << c.native;
}

TEST(PseudoTranslation, GrowsByAtLeastThirtyPercentAndPassesTheChecksThatMatter)
{
    const std::string native = "The quick brown fox jumps over the lazy dog, %d times: &Again?";
    const std::string pseudo = brixo::pseudoTranslate(native, TextEncoding::Utf8);
    // UTF-8 continuation bytes have the form 10xxxxxx, so skipping them counts characters, not
    // bytes. Otherwise each accented letter would count twice and hide too little padding.
    size_t characters = 0;
    for (const char c : pseudo)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    // The native string is ASCII, so its 62 bytes are 62 characters, and 62 * 13 = 806 asks for at
    // least 81.
    EXPECT_GE(characters * 10, native.size() * 13);
    using brixo::checks::ProblemKind;
    const auto kinds = brixo::checks::KindSet::none()
                           .with(ProblemKind::Accelerator)
                           .with(ProblemKind::Placeholders)
                           .with(ProblemKind::LineCount);
    EXPECT_TRUE(brixo::checks::checkCell(native, pseudo, TextEncoding::Utf8, kinds).empty());
}

} // namespace
