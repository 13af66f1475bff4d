/*
 * Byte-wise helpers for stripping, searching, folding and replacing text. Both replaceAllExact
 * forms share one scan, which hands its pieces to appendWithin so that the size limit is settled
 * before anything is appended.
 */
#include "kevra/core/text.h"

#include <algorithm>

namespace kevra {

std::string StripAmpersands(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '&')
            out += c;
    return out;
}

int SubstringOffset(std::string_view text, std::string_view searched)
{
    text = text.substr(0, text.find('\0'));
    searched = searched.substr(0, searched.find('\0'));
    // An empty search must be refused here, since find would report it at offset 0.
    if (searched.empty() || searched.size() > text.size())
        return -1;
    const auto at = text.find(searched);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::string foldAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = foldAscii(c);
    return out;
}

bool equalFolded(std::string_view a, std::string_view b)
{
    // Sizes are compared first because std::equal reads as many bytes of b as a has.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return foldAscii(x) == foldAscii(y); });
}

bool replaceAllExact(std::string_view text, std::string_view pattern, std::string_view replacement, std::string& out,
                     size_t most)
{
    // Also keeps the division below from dividing by zero.
    if (pattern.empty())
        return appendWithin(out, most, text.size(), [&](auto&& emit) { emit(text); });
    // Matches do not overlap, so "aaaa" holds "aa" at most 4 / 2 = 2 times.
    return appendWithin(out, most, replacedBound(text.size(), text.size() / pattern.size(), replacement.size()),
                        [&](auto&& emit) {
                            // Set inside the lambda because appendWithin may run it twice, to
                            // measure and then to append.
                            size_t from = 0;
                            for (auto at = text.find(pattern); at != std::string_view::npos;
                                 at = text.find(pattern, from)) {
                                emit(text.substr(from, at - from));
                                emit(replacement);
                                from = at + pattern.size();
                            }
                            // The tail after the last match: "aaa" with "aa" replaced by "b" ends
                            // here with "a", giving "ba".
                            emit(text.substr(from));
                        });
}

std::string replaceAllExact(std::string_view text, std::string_view pattern, std::string_view replacement)
{
    std::string out;
    replaceAllExact(text, pattern, replacement, out);
    return out;
}

} // namespace kevra
