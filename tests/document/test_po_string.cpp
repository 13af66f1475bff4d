// PO strings as gettext's tools write them: each expected text is what
// msgcat made of the same string.

#include "editor/document/formats/po_string.h"

#include <gtest/gtest.h>

namespace {

using brixo::formats::appendPoString;

// A count of zero or less gives an empty string.
std::string times(const std::string& text, int n)
{
    std::string out;
    while (n-- > 0)
        out += text;
    return out;
}

TEST(PoString, BreaksWhereGettextBreaks)
{
    const std::string a70(70, 'a');
    // The limit of 79 columns includes the keyword and both quotes: msgid, a space and a quote
    // take 7, the text 71 and the closing quote 1, just 79. One more letter makes 80, so the first
    // line is left empty and the text starts on the next, where only the quotes are added.
    const struct {
        const char* what;
        // Wide characters count as two columns: 38 ideographs and two quotes make 78, and a 39th
        // would make 80, so the line breaks there.
        std::string text, written;
    } cases[] = {
        {"fits in 79 columns", std::string(69, 'a') + " b", "msgid \"" + std::string(69, 'a') + " b\"\n"},
        {"one column more", a70 + " b", "msgid \"\"\n\"" + a70 + " b\"\n"},
        {"no place to break", std::string(100, 'x'), "msgid \"" + std::string(100, 'x') + "\"\n"},
        {"ideographs, two columns each, break anywhere", times("日本語のテキストはスペースなしで長く続きます。", 3),
         "msgid \"\"\n\"日本語のテキストはスペースなしで長く続きます。日本語のテキストはスペースなし\"\n"
         "\"で長く続きます。日本語のテキストはスペースなしで長く続きます。\"\n"},
        {"a line ends after each newline", "one\ntwo", "msgid \"\"\n\"one\\n\"\n\"two\"\n"},
        {"a newline at the end alone breaks nothing", "one\n", "msgid \"one\\n\"\n"},
        {"a tab is no place to break", a70 + "\tbbbbb " + std::string(10, 'c'),
         "msgid \"\"\n\"" + a70 + "\\tbbbbb \"\n\"cccccccccc\"\n"},
        {"a newline stays on its line",
         "Help: <http://www.gnu.org/gethelp/>.\n" + std::string(40, 'x') + " y " + std::string(33, 'z') + "/>.\n",
         "msgid \"\"\n\"Help: <http://www.gnu.org/gethelp/>.\\n\"\n\"" + std::string(40, 'x') + " y "
             + std::string(33, 'z') + "/\"\n\">.\\n\"\n"},
        {"after hyphens and slashes",
         "a-b-c-d-e-f-g-h-i-j-k-l-m-n-o-p-q-r-s-t-u-v-w-x-y-z-a-b-c-d-e-f-g-h-i-j-k-l-m-n-o/p/q",
         "msgid \"\"\n\"a-b-c-d-e-f-g-h-i-j-k-l-m-n-o-p-q-r-s-t-u-v-w-x-y-z-a-b-c-d-e-f-g-h-i-j-k-l-\"\n"
         "\"m-n-o/p/q\"\n"},
        {"a line separator starts the count again",
         times("ab ", 30) + "\u2028" + a70 + " y " + std::string(10, 'z'),
         "msgid \"\"\n\"" + times("ab ", 25) + "\"\n\"ab ab ab ab ab \u2028" + a70 + " y \"\n\"zzzzzzzzzz\"\n"},
        {"escapes are never split", times("quote \"q\" back \\ slash ", 4),
         "msgid \"\"\n\"quote \\\"q\\\" back \\\\ slash quote \\\"q\\\" back \\\\ slash quote \\\"q\\\" back \\\\ \"\n"
         "\"slash quote \\\"q\\\" back \\\\ slash \"\n"},
        {"control characters stand as they are", "a\x01" "b\x7F" "c\x1B", "msgid \"a\x01" "b\x7F" "c\x1B\"\n"},
        {"empty", "", "msgid \"\"\n"},
    };
    for (const auto& c : cases) {
        std::string out;
        // The function appends, so each case starts with an empty string of its own.
        appendPoString(out, "msgid", c.text);
        EXPECT_EQ(out, c.written) << c.what;
    }
}

TEST(PoString, TheKeywordCountsOnTheFirstLineOnly)
{
    // msgstr is one column longer than msgid: 69 + " b" fits after msgid only.
    const std::string text = std::string(69, 'a') + " b";
    std::string out;
    // Here the keyword takes 8 columns, so 8 + 71 + 1 = 80 and the text moves down. On a line of
    // its own it needs only 71 + 2 = 73, so it isn't broken again.
    appendPoString(out, "msgstr", text);
    EXPECT_EQ(out, "msgstr \"\"\n\"" + text + "\"\n");
}

} // namespace
