/*
 * Tells whether the processor has the features that a CpuTarget asks for. A feature's bit is its
 * index in kFeatures; nativeFeatures gathers the bits once, and available() looks for needed bits
 * that are absent there or masked out by g_limit. limitCpuForTesting sets that mask, which can
 * take features away but never add one.
 */
#include "kevra/core/cpu_features.h"

#include <atomic>

namespace kevra {

namespace {

// __builtin_cpu_supports wants each name as a literal: one line each, in
// the order of kCpuFeatureNames (checked below).
struct Feature {
    std::string_view name;
    // A function, so that the table can be constexpr while the processor is asked at run time.
    bool (*present)();
};

#if defined(__x86_64__) && defined(__GNUC__)
#define KEVRA_FEATURE(name) Feature{name, [] { return __builtin_cpu_supports(name) != 0; }}
#else
#define KEVRA_FEATURE(name) Feature{name, [] { return false; }}
#endif

constexpr Feature kFeatures[] = {
    KEVRA_FEATURE("sse3"),        KEVRA_FEATURE("ssse3"),       KEVRA_FEATURE("sse4.1"),
    KEVRA_FEATURE("sse4.2"),      KEVRA_FEATURE("popcnt"),      KEVRA_FEATURE("avx"),
    KEVRA_FEATURE("avx2"),        KEVRA_FEATURE("bmi"),         KEVRA_FEATURE("bmi2"),
    KEVRA_FEATURE("fma"),         KEVRA_FEATURE("avx512f"),     KEVRA_FEATURE("avx512bw"),
    KEVRA_FEATURE("avx512vl"),    KEVRA_FEATURE("avx512dq"),    KEVRA_FEATURE("avx512cd"),
    KEVRA_FEATURE("avx512vbmi"),  KEVRA_FEATURE("avx512vbmi2"), KEVRA_FEATURE("avx512bitalg"),
    KEVRA_FEATURE("avx512vpopcntdq"),
};
#undef KEVRA_FEATURE

constexpr bool sameNames()
{
    // Comes first, so the loop cannot index past the shorter table.
    if (std::size(kFeatures) != std::size(kCpuFeatureNames))
        return false;
    for (size_t i = 0; i < std::size(kFeatures); ++i)
        if (kFeatures[i].name != kCpuFeatureNames[i])
            return false;
    return true;
}
static_assert(sameNames(), "kFeatures tests the features of kCpuFeatureNames, in its order");

uint32_t nativeFeatures()
{
    static const uint32_t native = [] {
#if defined(__x86_64__) && defined(__GNUC__)
        __builtin_cpu_init(); // may run before the run time's own constructor
#endif
        // "sse3" at index 0 sets bit 0, "avx2" at index 6 sets bit 6 (64). The table may hold at
        // most 32 features.
        uint32_t bits = 0;
        for (size_t i = 0; i < std::size(kFeatures); ++i)
            if (kFeatures[i].present())
                bits |= uint32_t(1) << i;
        return bits;
    }();
    return native;
}

std::atomic<uint32_t> g_limit{~uint32_t(0)};

} // namespace

bool CpuTarget::available() const
{
    // Under the Nehalem limit only bits 0 to 4 can remain, so a target with "avx2" keeps bit 6 and
    // is refused. A target without features is available under any limit. Relaxed order is enough,
    // as the mask guards no other data.
    return (features_ & ~(nativeFeatures() & g_limit.load(std::memory_order_relaxed))) == 0;
}

void limitCpuForTesting(CpuModel model)
{
    constexpr CpuTarget kNehalem("sse3,ssse3,sse4.1,sse4.2,popcnt");
    constexpr CpuTarget kHaswell("sse3,ssse3,sse4.1,sse4.2,popcnt,avx,avx2,bmi,bmi2,fma");
    switch (model) {
    case CpuModel::Native:
        g_limit = ~uint32_t(0);
        break;
    case CpuModel::Haswell:
        g_limit = kHaswell.features();
        break;
    case CpuModel::Nehalem:
        g_limit = kNehalem.features();
        break;
    case CpuModel::Baseline:
        g_limit = 0; // SSE2, which every x86-64 processor has, is no target
        break;
    }
}

} // namespace kevra
