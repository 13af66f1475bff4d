#pragma once

#include <cstddef>

namespace kevra {

// Whether the bytes are valid UTF-8 (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF), 32 or 64 bytes at a time where the
// processor has AVX2 or AVX-512: text in any script at several bytes per cycle.
// The caller's isValidUtf8 passes long texts here.
bool isValidUtf8Wide(const unsigned char* p, size_t n);

// Whether isValidUtf8Wide can run here (AVX2); without it, callers check byte by byte.
bool wideUtf8CheckAvailable();

// isValidUtf8Wide takes 64 bytes a step where the processor has AVX-512; a
// test may ask for the 32-byte steps that other processors take.
enum class Utf8CheckWidth { Widest, Avx2 };
void setUtf8CheckWidthForTesting(Utf8CheckWidth width);

} // namespace kevra
