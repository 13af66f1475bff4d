/*
 * Builds longer, accented look-alikes of native strings and writes them into one language of a
 * word list. pseudoTranslate() walks the bytes once, copying some stretches as they are and
 * swapping single letters through the accent table, then adds the padding and the closing bracket.
 * fillPseudoLanguage() finds or appends the language and runs that over the rows.
 */
#include "editor/document/pseudo_translation.h"

#include "editor/document/checks/cell_checks.h"
#include "editor/document/document_rules.h"
#include "editor/document/word_list.h"

#include <array>

namespace brixo {

namespace {

struct Accented {
    char letter;
    const char* utf8;
    const char* windows1252; // nullptr: the code page has no such letter
};

// Letters with a look-alike that has an accent; the rest stay plain.
constexpr std::array<Accented, 38> kAccents = {{
    {'a', "\xC3\xA1", "\xE1"}, {'c', "\xC3\xA7", "\xE7"}, {'d', "\xC3\xB0", "\xF0"}, {'e', "\xC3\xA9", "\xE9"},
    {'g', "\xC4\x9D", nullptr}, {'h', "\xC4\xA5", nullptr}, {'i', "\xC3\xAD", "\xED"}, {'j', "\xC4\xB5", nullptr},
    {'k', "\xC4\xB7", nullptr}, {'l', "\xC4\xBC", nullptr}, {'n', "\xC3\xB1", "\xF1"}, {'o', "\xC3\xB6", "\xF6"},
    {'r', "\xC5\x95", nullptr}, {'s', "\xC5\xA1", "\x9A"}, {'t', "\xC5\xA3", nullptr}, {'u', "\xC3\xBC", "\xFC"},
    {'w', "\xC5\xB5", nullptr}, {'y', "\xC3\xBD", "\xFD"}, {'z', "\xC5\xBE", "\x9E"},
    {'A', "\xC3\x85", "\xC5"}, {'C', "\xC3\x87", "\xC7"}, {'D', "\xC3\x90", "\xD0"}, {'E', "\xC3\x89", "\xC9"},
    {'G', "\xC4\x9C", nullptr}, {'H', "\xC4\xA4", nullptr}, {'I', "\xC3\x8D", "\xCD"}, {'J', "\xC4\xB4", nullptr},
    {'K', "\xC4\xB6", nullptr}, {'L', "\xC4\xBB", nullptr}, {'N', "\xC3\x91", "\xD1"}, {'O', "\xC3\x96", "\xD6"},
    {'R', "\xC5\x94", nullptr}, {'S', "\xC5\xA0", "\x8A"}, {'T', "\xC5\xA2", nullptr}, {'U', "\xC3\x9C", "\xDC"},
    {'W', "\xC5\xB4", nullptr}, {'Y', "\xC3\x9D", "\xDD"}, {'Z', "\xC5\xBD", "\x8E"},
}};

// Gives nullptr both for a character outside the table and for a letter the code page lacks; the
// caller keeps the plain one in either case.
const char* accentOf(char c, kevra::TextEncoding encoding)
{
    for (const auto& a : kAccents)
        if (a.letter == c)
            return encoding == kevra::TextEncoding::Utf8 ? a.utf8 : a.windows1252;
    return nullptr;
}

size_t characterCount(std::string_view text, kevra::TextEncoding encoding)
{
    if (encoding == kevra::TextEncoding::Windows1252)
        return text.size();
    size_t n = 0;
    // decodeUtf8At moves pos past the character it reads, so the loop only counts the steps.
    for (size_t pos = 0; pos < text.size(); ++n)
        kevra::decodeUtf8At(text, pos);
    return n;
}

} // namespace

std::string pseudoTranslate(std::string_view native, kevra::TextEncoding encoding)
{
    if (native.empty())
        return {};
    const auto spans = checks::placeholderSpans(native);
    std::string out = "[";
    size_t span = 0;
    for (size_t i = 0; i < native.size(); ++i) {
        if (span < spans.size() && i == spans[span].begin) {
            out.append(native.substr(i, spans[span].end - i));
            // The loop's ++i then lands on the first byte after the span: for a span from 5 to 7,
            // i becomes 6 and the walk goes on at 7.
            i = spans[span++].end - 1;
            continue;
        }
        // The bytes of a multi-byte UTF-8 character are 0x80 or above, so they match no letter of
        // the table and are copied unchanged.
        const char c = native[i];
        if (c == '&' && i + 1 < native.size()) {
            // The accelerator keeps its key ("&&" is a plain ampersand).
            out.append(native.substr(i, 2));
            ++i;
            continue;
        }
        if (const char* accented = accentOf(c, encoding))
            out += accented;
        else
            out += c;
    }
    // Three tenths of the length, rounded up, plus two: the 9 characters of "Open file" give (27 +
    // 9) / 10 + 2 = 5 dots. Counting characters rather than bytes keeps the growth the same in
    // both encodings.
    const size_t dots = (characterCount(native, encoding) * 3 + 9) / 10 + 2;
    for (size_t d = 0; d < dots; ++d)
        out += encoding == kevra::TextEncoding::Utf8 ? "\xC2\xB7" : "\xB7";
    out += ']';
    return out;
}

int fillPseudoLanguage(WordList& list, const std::string& name, kevra::TextEncoding encoding)
{
    int k = list.findLanguage(name);
    // Runs only when the exact search found nothing, and ends at the first hit because k is then
    // no longer negative.
    for (int i = 0; k < 0 && i < list.languageCount(); ++i)
        if (equalsIgnoringCaseAz(list.languageName(i), name))
            k = i;
    if (k < 0) {
        list.addLanguage(name);
        k = list.languageCount() - 1;
    }
    // Replaces whatever the language held before; an empty native string empties its cell.
    for (int j = 0; j < list.rowCount(); ++j)
        list.setTranslation(j, k, pseudoTranslate(list.native(j), encoding));
    return k;
}

} // namespace brixo
