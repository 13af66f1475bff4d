#include "kevra/core/utf8_check.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KEVRA_UTF8_AVX2 1
#endif

namespace kevra {

#ifdef KEVRA_UTF8_AVX2

namespace {

// The classification of Keiser and Lemire ("Validating UTF-8 in less than
// one instruction per byte", 2021): each byte and the one before it are
// looked up by their nibbles in three tables whose bits name the errors
// they could be part of; a bit left after AND-ing the three is an error.
// The lengths of three- and four-byte forms are checked apart.
constexpr char kTooShort = 1 << 0;  // a lead not followed by a continuation
constexpr char kTooLong = 1 << 1;   // a continuation after ASCII
constexpr char kOverlong3 = 1 << 2;
constexpr char kTooLarge = 1 << 3;
constexpr char kSurrogate = 1 << 4;
constexpr char kOverlong2 = 1 << 5;
constexpr char kTooLarge1000 = 1 << 6;
constexpr char kOverlong4 = 1 << 6;
constexpr char kTwoConts = char(1 << 7);
constexpr char kCarry = kTooShort | kTooLong | kTwoConts;

#define KEVRA_TABLE16(...) _mm256_setr_epi8(__VA_ARGS__, __VA_ARGS__)

__attribute__((target("avx2"))) inline __m256i nibbleHigh(__m256i x)
{
    return _mm256_and_si256(_mm256_srli_epi16(x, 4), _mm256_set1_epi8(0x0F));
}

// The byte `n` places before each one, across the two blocks.
template <int N>
__attribute__((target("avx2"))) inline __m256i before(__m256i input, __m256i previous)
{
    return _mm256_alignr_epi8(input, _mm256_permute2x128_si256(previous, input, 0x21), 16 - N);
}

struct Avx2Checker {
    __m256i error;
    __m256i previous;
    __m256i incomplete; // bytes at the end of `previous` that wait for more

    __attribute__((target("avx2"))) Avx2Checker()
        : error(_mm256_setzero_si256()), previous(_mm256_setzero_si256()), incomplete(_mm256_setzero_si256())
    {
    }

    __attribute__((target("avx2"))) void block(__m256i input)
    {
        if (_mm256_movemask_epi8(input) == 0) {
            // ASCII: only a sequence left open before it is an error.
            error = _mm256_or_si256(error, incomplete);
            incomplete = _mm256_setzero_si256();
            previous = input;
            return;
        }
        const __m256i prev1 = before<1>(input, previous);
        const __m256i byte1High = _mm256_shuffle_epi8(
            KEVRA_TABLE16(kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTwoConts,
                          kTwoConts, kTwoConts, kTwoConts, kTooShort | kOverlong2, kTooShort,
                          kTooShort | kOverlong3 | kSurrogate, kTooShort | kTooLarge | kTooLarge1000 | kOverlong4),
            nibbleHigh(prev1));
        constexpr char kLarge = kCarry | kTooLarge | kTooLarge1000;
        const __m256i byte1Low = _mm256_shuffle_epi8(
            KEVRA_TABLE16(kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry,
                          kCarry | kTooLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge,
                          kLarge | kSurrogate, kLarge, kLarge),
            _mm256_and_si256(prev1, _mm256_set1_epi8(0x0F)));
        constexpr char kCont = kTooLong | kOverlong2 | kTwoConts;
        const __m256i byte2High = _mm256_shuffle_epi8(
            KEVRA_TABLE16(kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
                          kCont | kOverlong3 | kTooLarge1000 | kOverlong4, kCont | kOverlong3 | kTooLarge,
                          kCont | kSurrogate | kTooLarge, kCont | kSurrogate | kTooLarge, kTooShort, kTooShort,
                          kTooShort, kTooShort),
            nibbleHigh(input));
        const __m256i special = _mm256_and_si256(_mm256_and_si256(byte1High, byte1Low), byte2High);
        // The second byte after a three- or four-byte lead, and the third
        // after a four-byte one, must be continuations.
        const __m256i third = _mm256_subs_epu8(before<2>(input, previous), _mm256_set1_epi8(char(0xE0 - 0x80)));
        const __m256i fourth = _mm256_subs_epu8(before<3>(input, previous), _mm256_set1_epi8(char(0xF0 - 0x80)));
        const __m256i must = _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(char(0x80)));
        error = _mm256_or_si256(error, _mm256_xor_si256(must, special));
        // A lead in the last three bytes that its length carries past the block.
        incomplete = _mm256_subs_epu8(
            input, _mm256_setr_epi8(char(255), char(255), char(255), char(255), char(255), char(255), char(255),
                                    char(255), char(255), char(255), char(255), char(255), char(255), char(255),
                                    char(255), char(255), char(255), char(255), char(255), char(255), char(255),
                                    char(255), char(255), char(255), char(255), char(255), char(255), char(255),
                                    char(255), char(0xF0 - 1), char(0xE0 - 1), char(0xC0 - 1)));
        previous = input;
    }

    __attribute__((target("avx2"))) bool valid()
    {
        const __m256i all = _mm256_or_si256(error, incomplete);
        return _mm256_testz_si256(all, all);
    }
};

__attribute__((target("avx2"))) bool checkAvx2(const unsigned char* p, size_t n)
{
    Avx2Checker checker;
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32));
        if (_mm256_movemask_epi8(_mm256_or_si256(a, b)) == 0 && _mm256_testz_si256(checker.incomplete, checker.incomplete)) {
            checker.previous = b;
            continue;
        }
        checker.block(a);
        checker.block(b);
    }
    for (; i + 32 <= n; i += 32)
        checker.block(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i)));
    if (i < n) {
        // The tail, padded with ASCII (which ends any sequence).
        alignas(32) unsigned char tail[32] = {};
        std::memcpy(tail, p + i, n - i);
        checker.block(_mm256_load_si256(reinterpret_cast<const __m256i*>(tail)));
    }
    return checker.valid();
}

} // namespace

bool wideUtf8CheckAvailable()
{
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

bool isValidUtf8Wide(const unsigned char* p, size_t n)
{
    return checkAvx2(p, n);
}

#else

bool wideUtf8CheckAvailable()
{
    return false;
}

bool isValidUtf8Wide(const unsigned char*, size_t)
{
    return false;
}

#endif

} // namespace kevra
