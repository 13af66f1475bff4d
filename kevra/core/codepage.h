#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kevra {

// How the bytes of a table are meant: UTF-8 when every cell is valid UTF-8,
// otherwise Windows-1252.
enum class TextEncoding { Utf8, Windows1252 };

// Windows-1252 as a lossless table: the five bytes the code page leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls of the
// same number, so every byte string survives a round trip.
char32_t windows1252ToUnicode(unsigned char byte);
// The byte for a code point, or -1 when Windows-1252 has none.
int unicodeToWindows1252(char32_t codePoint);

bool isValidUtf8(std::string_view bytes);
// True when no byte is above 127 (such bytes are valid UTF-8 as they stand).
bool isAscii(std::string_view bytes);

// A byte that starts no valid UTF-8 sequence decodes to this plus the byte,
// a value that no code point (and so no upper-casing) can produce.
inline constexpr char32_t kStrayByteUnit = 0x110000;

// Decodes the sequence at `pos` and moves `pos` past it. Invalid input
// (overlong forms, surrogates, truncated sequences) yields one stray-byte unit
// per byte.
char32_t decodeUtf8At(std::string_view bytes, size_t& pos);
void appendUtf8(std::string& out, char32_t codePoint);

// Upper-casing of the substring replacement: Windows-1252's own mapping
// (a letter whose capital the code page lacks stays as it is), and Unicode
// simple upper-casing of code points.
unsigned char windows1252Upper(unsigned char byte);
char32_t unicodeUpper(char32_t codePoint);

// The text split into the units that upper-casing works on: bytes for
// Windows-1252, code points (and stray bytes) for UTF-8. `offsets` holds the
// byte offset of every unit and, last, the text's length.
struct UpperUnits {
    std::vector<char32_t> units;
    std::vector<size_t> offsets;
};
UpperUnits upperUnits(std::string_view text, TextEncoding encoding);

// Every occurrence of `pattern` replaced by `replacement`, matching unit by
// unit after upper-casing, left to right, without overlaps and without
// searching inside what was put in.
std::string replaceAllCaseless(std::string_view text, std::string_view pattern, std::string_view replacement,
                               TextEncoding encoding);
// The same appended to `out`, which must not hold `text`. False, and nothing
// appended, when `out` would grow by more than `most` bytes.
bool replaceAllCaseless(std::string_view text, std::string_view pattern, std::string_view replacement,
                        TextEncoding encoding, std::string& out, size_t most = SIZE_MAX);

} // namespace kevra
