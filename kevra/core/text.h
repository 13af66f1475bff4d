#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kevra {

// The text without its "&" characters ("&&" goes entirely as well).
std::string StripAmpersands(std::string_view text);

// Zero-based offset of the first occurrence of `searched` in `text`, compared
// byte for byte, or -1 when `searched` is empty, longer than the text or
// absent. Both end at their first zero byte, as C strings would.
int SubstringOffset(std::string_view text, std::string_view searched);

// Case folding of comparisons that ignore case: only a-z become A-Z.
inline char foldAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string foldAscii(std::string_view text);
// The same in eight bytes at once; bytes from 0x80 stay as they are.
inline uint64_t foldAsciiWord(uint64_t x)
{
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    const uint64_t low7 = x & ~kHighBits;
    const uint64_t atLeastA = low7 + (0x80 - 'a') * kOnes;
    const uint64_t aboveZ = low7 + (0x80 - 'z' - 1) * kOnes;
    const uint64_t lower = atLeastA & ~aboveZ & ~x & kHighBits;
    return x - (lower >> 2);
}
bool equalFolded(std::string_view a, std::string_view b);

// The largest text a substring replacement may make of a text of `size`
// bytes: 16 times the text plus 64 MB. A word list whose translation of a
// short native string is megabytes long would otherwise multiply a text
// that holds it many times until memory runs out.
inline constexpr size_t kMostReplacedBytesBeyond = size_t(64) << 20;
inline constexpr size_t mostReplacedBytes(size_t size)
{
    return size > (SIZE_MAX - kMostReplacedBytesBeyond) / 16 ? SIZE_MAX : 16 * size + kMostReplacedBytesBeyond;
}

// Appends to `out` the pieces `forEachPiece(emit)` hands to `emit` (each a
// std::string_view), unless together they are more than `most` bytes: then
// appends nothing and returns false. `bound` is at least their size; only a
// result that may pass the limit is measured first (a second pass), so that
// a refused one takes no memory.
template <typename ForEachPiece>
bool appendWithin(std::string& out, size_t most, size_t bound, const ForEachPiece& forEachPiece)
{
    if (bound > most) {
        size_t size = 0;
        forEachPiece([&](std::string_view piece) { size += piece.size(); });
        if (size > most)
            return false;
        out.reserve(out.size() + size);
    }
    forEachPiece([&](std::string_view piece) { out.append(piece); });
    return true;
}
// The most bytes a text can become when at most `hits` pieces of it are
// each replaced by `replacement` bytes.
inline size_t replacedBound(size_t textSize, size_t hits, size_t replacement)
{
    return replacement != 0 && hits > (SIZE_MAX - textSize) / replacement ? SIZE_MAX : textSize + hits * replacement;
}

// Every occurrence of `pattern` replaced by `replacement`, scanning left to
// right without overlaps and without searching inside what was put in. An
// empty pattern replaces nothing.
std::string replaceAllExact(std::string_view text, std::string_view pattern, std::string_view replacement);
// The same appended to `out`, which must not hold `text`. False, and nothing
// appended, when `out` would grow by more than `most` bytes.
bool replaceAllExact(std::string_view text, std::string_view pattern, std::string_view replacement, std::string& out,
                     size_t most = SIZE_MAX);

} // namespace kevra
