#pragma once

// Which processor features a SIMD path may use. Each path names its target
// once, as the string of its __attribute__((target(...))), and runs only
// where a CpuTarget made from that same string is available: the check and
// the code cannot drift apart, as they did when each site listed its own
// features for __builtin_cpu_supports.
//
//   #define WIDE_TARGET "avx512f,avx512bw,bmi2"
//   __attribute__((target(WIDE_TARGET))) void wide(...);
//   constexpr kevra::CpuTarget kWide(WIDE_TARGET);
//   if (kWide.available()) wide(...);
//
// A target that names a feature missing below does not compile.

#include <cstdint>
#include <iterator>
#include <string_view>

namespace kevra {

// The features a target may name, as GCC and __builtin_cpu_supports spell them.
inline constexpr std::string_view kCpuFeatureNames[] = {
    "sse3",     "ssse3",    "sse4.1",   "sse4.2",   "popcnt",   "avx",        "avx2",        "bmi",          "bmi2",
    "fma",      "avx512f",  "avx512bw", "avx512vl", "avx512dq", "avx512cd",   "avx512vbmi",  "avx512vbmi2",
    "avx512bitalg", "avx512vpopcntdq"};
static_assert(std::size(kCpuFeatureNames) <= 32);

class CpuTarget {
public:
    consteval explicit CpuTarget(const char* target) : features_(featuresOf(target)) {}

    // Whether this processor has every feature of the target (within the
    // limit a test set).
    bool available() const;
    uint32_t features() const { return features_; }

private:
    static consteval uint32_t featuresOf(std::string_view names)
    {
        uint32_t bits = 0;
        while (!names.empty()) {
            const size_t comma = names.find(',');
            const std::string_view name = names.substr(0, comma);
            size_t i = 0;
            while (i < std::size(kCpuFeatureNames) && kCpuFeatureNames[i] != name)
                ++i;
            if (i == std::size(kCpuFeatureNames))
                throw "a target names a feature that kCpuFeatureNames lacks";
            bits |= uint32_t(1) << i;
            names.remove_prefix(comma == std::string_view::npos ? names.size() : comma + 1);
        }
        return bits;
    }

    uint32_t features_;
};

// For tests: the processor is taken to have no more than the features of a
// model (those of the emulator's CPU models of the same names), so that the
// narrower paths run, and are compared with the wider ones, on a processor
// that has them all. Baseline is x86-64's SSE2 alone.
enum class CpuModel { Native, Haswell, Nehalem, Baseline };
void limitCpuForTesting(CpuModel model);

} // namespace kevra
