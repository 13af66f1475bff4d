#pragma once

#include <cstddef>

namespace kevra {

// Whether the bytes are valid UTF-8 (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF), 32 or 64 bytes at a time where the
// processor has AVX2 or AVX-512: text in any script at several bytes per cycle.
// The caller's isValidUtf8 passes long texts here.
bool isValidUtf8Wide(const unsigned char* p, size_t n);

// Whether isValidUtf8Wide can run here (AVX2); without it, callers check byte
// by byte. Tests choose the path with limitCpuForTesting (cpu_features.h).
bool wideUtf8CheckAvailable();

} // namespace kevra
