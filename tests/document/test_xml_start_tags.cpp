// The look at start tags that guards libxml2's pair-by-pair attribute check:
// it must count what the parser will count and step over what the parser
// does not read as tags, or a crowded element slips through.

#include "editor/document/formats/xml_start_tags.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using brixo::formats::firstTagWithMoreAttributes;

constexpr size_t kNone = std::string::npos;

TEST(XmlStartTags, FindsTheFirstTagWithMoreThanTheMost)
{
    struct Case {
        std::string xml;
        size_t at;
    } cases[] = {
        {"<a x='1' y=\"2\"/>", kNone},
        {"<a x='1' y=\"2\" z='3'/>", 0},
        {"<r><a x='1'/><b x='1' y='2' z='3'></b></r>", 13},
        // Quotes and '>' inside values are the values'.
        {"<a x='\"\"\"' y=\">>\"/><b x='1' y='2' z='3'/>", 19},
        // Comments, CDATA and processing instructions hold no tags, whatever they look like.
        {"<!-- <a x='1' y='2' z='3'> don't --><r/>", kNone},
        {"<r><![CDATA[<a x='1' y='2' z='3'>]]></r>", kNone},
        {"<?pi <a x='1' y='2' z='3'>?><r/>", kNone},
        // A quote in a comment does not hide the tag after it.
        {"<r><!-- don't --><a x='1' y='2' z='3'/></r>", 17},
        // The internal subset: entity values with '>' and quotes, a comment with a quote.
        {"<!DOCTYPE r [<!ENTITY e \"<a x='1' y='2' z='3'>\"><!-- it's --><!ENTITY f '>\"'>]><r a='1' b='2' c='3'/>", 79},
        {"<!DOCTYPE r [<!ENTITY e \"<a x='1' y='2' z='3'>\">]><r/>", kNone},
        // A tag that never closes is counted to the end.
        {"<a x='1' y='2' z='3", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstTagWithMoreAttributes(c.xml, 2), c.at) << c.xml;
}

} // namespace
