#include "editor/document/text_index.h"

#include "editor/document/document_rules.h"

namespace brixo {

namespace {

uint64_t finish(uint64_t x)
{
    // splitmix64's finaliser: every input bit reaches the low bits the index uses.
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

} // namespace

uint64_t CaseAzText::hash(std::string_view text)
{
    // Eight folded bytes at a time, no temporary string per lookup.
    uint64_t h = 0x9E3779B97F4A7C15ull ^ text.size();
    for (size_t i = 0; i < text.size(); i += 8) {
        uint64_t word = 0;
        for (size_t j = 0; j < 8 && i + j < text.size(); ++j) {
            unsigned char b = static_cast<unsigned char>(text[i + j]);
            if (b >= 'a' && b <= 'z')
                b = static_cast<unsigned char>(b - 'a' + 'A');
            word |= uint64_t(b) << (8 * j);
        }
        h = finish(h ^ word);
    }
    return h;
}

bool CaseAzText::equal(std::string_view a, std::string_view b) { return equalsIgnoringCaseAz(a, b); }

} // namespace brixo
