#include "kevra/core/utf8_check.h"

#include "kevra/core/cpu_features.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KEVRA_UTF8_AVX2 1
#define KEVRA_UTF8_AVX2_TARGET "avx2"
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
constexpr char kLarge = kCarry | kTooLarge | kTooLarge1000;
constexpr char kCont = kTooLong | kOverlong2 | kTwoConts;

// The three tables, by the high nibble of the byte before, its low nibble,
// and the high nibble of the byte itself.
struct alignas(16) Table {
    char bits[16];
};
constexpr Table kByte1High{{kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTwoConts,
                            kTwoConts, kTwoConts, kTwoConts, kTooShort | kOverlong2, kTooShort,
                            kTooShort | kOverlong3 | kSurrogate, kTooShort | kTooLarge | kTooLarge1000 | kOverlong4}};
constexpr Table kByte1Low{{kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry,
                           kCarry | kTooLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge,
                           kLarge | kSurrogate, kLarge, kLarge}};
constexpr Table kByte2High{{kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
                            kCont | kOverlong3 | kTooLarge1000 | kOverlong4, kCont | kOverlong3 | kTooLarge,
                            kCont | kSurrogate | kTooLarge, kCont | kSurrogate | kTooLarge, kTooShort, kTooShort,
                            kTooShort, kTooShort}};

inline __m128i tableOf(const Table& t)
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(t.bits));
}

#define KEVRA_TABLE32(t) _mm256_broadcastsi128_si256(tableOf(t))

__attribute__((target(KEVRA_UTF8_AVX2_TARGET))) inline __m256i nibbleHigh(__m256i x)
{
    return _mm256_and_si256(_mm256_srli_epi16(x, 4), _mm256_set1_epi8(0x0F));
}

// The byte `n` places before each one, across the two blocks.
template <int N>
__attribute__((target(KEVRA_UTF8_AVX2_TARGET))) inline __m256i before(__m256i input, __m256i previous)
{
    return _mm256_alignr_epi8(input, _mm256_permute2x128_si256(previous, input, 0x21), 16 - N);
}

struct Avx2Checker {
    __m256i error;
    __m256i previous;
    __m256i incomplete; // bytes at the end of `previous` that wait for more

    __attribute__((target(KEVRA_UTF8_AVX2_TARGET))) Avx2Checker()
        : error(_mm256_setzero_si256()), previous(_mm256_setzero_si256()), incomplete(_mm256_setzero_si256())
    {
    }

    __attribute__((target(KEVRA_UTF8_AVX2_TARGET))) void block(__m256i input)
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
            KEVRA_TABLE32(kByte1High),
            nibbleHigh(prev1));
        const __m256i byte1Low = _mm256_shuffle_epi8(
            KEVRA_TABLE32(kByte1Low),
            _mm256_and_si256(prev1, _mm256_set1_epi8(0x0F)));
        const __m256i byte2High = _mm256_shuffle_epi8(
            KEVRA_TABLE32(kByte2High),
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

    __attribute__((target(KEVRA_UTF8_AVX2_TARGET))) bool valid()
    {
        const __m256i all = _mm256_or_si256(error, incomplete);
        return _mm256_testz_si256(all, all);
    }
};

__attribute__((target(KEVRA_UTF8_AVX2_TARGET))) bool checkAvx2(const unsigned char* p, size_t n)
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

// The same classification 64 bytes at a time with AVX-512 (the tables
// repeated in each 16-byte lane, the bytes before taken across the blocks by
// one permute).
#define KEVRA_UTF8_AVX512_TARGET "avx512f,avx512bw,avx512vl,avx512vbmi,bmi2"
#define KEVRA_TABLE64(t) _mm512_maskz_broadcast_i32x4(0xFFFF, tableOf(t))

struct Before {
    alignas(64) unsigned char at[3][64]; // at[n - 1][i]: where the byte n places before byte i is
    Before()
    {
        for (int n = 1; n <= 3; ++n)
            for (int i = 0; i < 64; ++i)
                at[n - 1][i] = static_cast<unsigned char>(64 - n + i); // from 64 on: the block itself
    }
};
const Before kBefore;

struct Avx512Checker {
    __m512i error, previous, incomplete;
    __m512i before1, before2, before3;

    __attribute__((target(KEVRA_UTF8_AVX512_TARGET))) Avx512Checker()
        : error(_mm512_setzero_si512()), previous(_mm512_setzero_si512()), incomplete(_mm512_setzero_si512()),
          before1(_mm512_load_si512(kBefore.at[0])), before2(_mm512_load_si512(kBefore.at[1])),
          before3(_mm512_load_si512(kBefore.at[2]))
    {
    }

    __attribute__((target(KEVRA_UTF8_AVX512_TARGET))) static __m512i high(__m512i x)
    {
        return _mm512_and_si512(_mm512_srli_epi16(x, 4), _mm512_set1_epi8(0x0F));
    }

    __attribute__((target(KEVRA_UTF8_AVX512_TARGET))) void block(__m512i input)
    {
        if (_mm512_movepi8_mask(input) == 0)
            ascii(input);
        else
            classify(input);
    }

    // ASCII: only a sequence left open before it is an error.
    __attribute__((target(KEVRA_UTF8_AVX512_TARGET))) void ascii(__m512i input)
    {
        error = _mm512_or_si512(error, incomplete);
        incomplete = _mm512_setzero_si512();
        previous = input;
    }

    __attribute__((target(KEVRA_UTF8_AVX512_TARGET))) void classify(__m512i input)
    {
        const __m512i prev1 = _mm512_permutex2var_epi8(previous, before1, input);
        const __m512i byte1High = _mm512_shuffle_epi8(
            KEVRA_TABLE64(kByte1High),
            high(prev1));
        const __m512i byte1Low = _mm512_shuffle_epi8(
            KEVRA_TABLE64(kByte1Low),
            _mm512_and_si512(prev1, _mm512_set1_epi8(0x0F)));
        const __m512i byte2High = _mm512_shuffle_epi8(
            KEVRA_TABLE64(kByte2High),
            high(input));
        const __m512i special = _mm512_and_si512(_mm512_and_si512(byte1High, byte1Low), byte2High);
        const __m512i third = _mm512_subs_epu8(_mm512_permutex2var_epi8(previous, before2, input),
                                               _mm512_set1_epi8(char(0xE0 - 0x80)));
        const __m512i fourth = _mm512_subs_epu8(_mm512_permutex2var_epi8(previous, before3, input),
                                                _mm512_set1_epi8(char(0xF0 - 0x80)));
        const __m512i must = _mm512_and_si512(_mm512_or_si512(third, fourth), _mm512_set1_epi8(char(0x80)));
        error = _mm512_or_si512(error, _mm512_xor_si512(must, special));
        // A lead in the last three bytes that its length carries past the block.
        __m512i most = _mm512_set1_epi8(char(255));
        most = _mm512_mask_mov_epi8(most, uint64_t(1) << 61, _mm512_set1_epi8(char(0xF0 - 1)));
        most = _mm512_mask_mov_epi8(most, uint64_t(1) << 62, _mm512_set1_epi8(char(0xE0 - 1)));
        most = _mm512_mask_mov_epi8(most, uint64_t(1) << 63, _mm512_set1_epi8(char(0xC0 - 1)));
        incomplete = _mm512_subs_epu8(input, most);
        previous = input;
    }

    __attribute__((target(KEVRA_UTF8_AVX512_TARGET))) bool valid() const
    {
        return _mm512_test_epi8_mask(_mm512_or_si512(error, incomplete), _mm512_or_si512(error, incomplete)) == 0;
    }
};

// Text that mixes scripts changes between ASCII and other blocks too often
// for a branch per block to be foreseen: four blocks are passed over
// together when all are ASCII, else all four are classified.
__attribute__((target(KEVRA_UTF8_AVX512_TARGET))) bool checkAvx512(const unsigned char* p, size_t n)
{
    Avx512Checker checker;
    size_t i = 0;
    for (; i + 256 <= n; i += 256) {
        const __m512i a = _mm512_loadu_si512(p + i), b = _mm512_loadu_si512(p + i + 64);
        const __m512i c = _mm512_loadu_si512(p + i + 128), d = _mm512_loadu_si512(p + i + 192);
        if (_mm512_movepi8_mask(_mm512_or_si512(_mm512_or_si512(a, b), _mm512_or_si512(c, d))) == 0) {
            checker.ascii(d);
            continue;
        }
        checker.classify(a);
        checker.classify(b);
        checker.classify(c);
        checker.classify(d);
    }
    for (; i + 64 <= n; i += 64)
        checker.block(_mm512_loadu_si512(p + i));
    if (i < n) // the tail, padded with ASCII (which ends any sequence)
        checker.block(_mm512_maskz_loadu_epi8(_bzhi_u64(~uint64_t(0), n - i), p + i));
    return checker.valid();
}

constexpr CpuTarget kAvx2(KEVRA_UTF8_AVX2_TARGET);
constexpr CpuTarget kAvx512(KEVRA_UTF8_AVX512_TARGET);

} // namespace

bool wideUtf8CheckAvailable()
{
    return kAvx2.available();
}

bool isValidUtf8Wide(const unsigned char* p, size_t n)
{
    if (kAvx512.available())
        return checkAvx512(p, n);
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
