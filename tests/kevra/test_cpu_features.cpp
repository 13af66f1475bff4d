#include "kevra/core/cpu_features.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

using kevra::CpuModel;
using kevra::CpuTarget;

struct TargetCase {
    const char* what;
    CpuTarget target;
    bool here; // every feature on this processor, as the compiler's run time tells
};

// The features of the SIMD paths, one at a time and together.
const TargetCase kTargets[] = {
    {"ssse3", CpuTarget("ssse3"), __builtin_cpu_supports("ssse3") != 0},
    {"popcnt", CpuTarget("popcnt"), __builtin_cpu_supports("popcnt") != 0},
    {"avx2", CpuTarget("avx2"), __builtin_cpu_supports("avx2") != 0},
    {"bmi2", CpuTarget("bmi2"), __builtin_cpu_supports("bmi2") != 0},
    {"avx512vbmi", CpuTarget("avx512vbmi"), __builtin_cpu_supports("avx512vbmi") != 0},
    {"avx512vbmi2", CpuTarget("avx512vbmi2"), __builtin_cpu_supports("avx512vbmi2") != 0},
    {"avx2 and avx512vbmi2", CpuTarget("avx2,avx512vbmi2"),
     __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512vbmi2")},
    {"the wide escapes' target", CpuTarget("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,bmi2,popcnt"),
     __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl")
         && __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2")
         && __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt")},
};

struct CpuFeatures : testing::Test {
    ~CpuFeatures() override { kevra::limitCpuForTesting(CpuModel::Native); }
};

TEST_F(CpuFeatures, ATargetIsAvailableOnlyWithEveryOneOfItsFeatures)
{
    for (const TargetCase& c : kTargets)
        EXPECT_EQ(c.target.available(), c.here) << c.what;
}

TEST_F(CpuFeatures, AModelLacksWhatItsProcessorLacks)
{
    // What each model has: a target needs the processor and the model to
    // have all of its features, so one feature beyond the model is enough
    // to refuse it (as on the emulator's CPU of that name).
    const struct {
        CpuModel model;
        const char* what;
        bool allowed;
    } cases[] = {
        {CpuModel::Haswell, "ssse3", true},          {CpuModel::Haswell, "popcnt", true},
        {CpuModel::Haswell, "avx2", true},           {CpuModel::Haswell, "bmi2", true},
        {CpuModel::Haswell, "avx512vbmi", false},    {CpuModel::Haswell, "avx512vbmi2", false},
        {CpuModel::Haswell, "avx2 and avx512vbmi2", false},
        {CpuModel::Haswell, "the wide escapes' target", false},
        {CpuModel::Nehalem, "ssse3", true},          {CpuModel::Nehalem, "popcnt", true},
        {CpuModel::Nehalem, "avx2", false},          {CpuModel::Nehalem, "bmi2", false},
        {CpuModel::Baseline, "ssse3", false},        {CpuModel::Baseline, "popcnt", false},
        {CpuModel::Native, "the wide escapes' target", true},
    };
    for (const auto& c : cases) {
        kevra::limitCpuForTesting(c.model);
        const auto target = std::find_if(std::begin(kTargets), std::end(kTargets),
                                         [&](const TargetCase& t) { return std::string_view(t.what) == c.what; });
        ASSERT_NE(target, std::end(kTargets)) << c.what;
        EXPECT_EQ(target->target.available(), c.allowed && target->here)
            << c.what << " on model " << static_cast<int>(c.model);
    }
}

} // namespace
