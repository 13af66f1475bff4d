#pragma once

// Runs a test once per processor model the SIMD paths are chosen for: the
// widest this processor has, then as if it lacked AVX-512 (Haswell), AVX
// (Nehalem) and everything beyond SSE2 (Baseline). Each model takes its own
// path, so every path is checked on a processor that has them all.

#include "kevra/core/cpu_features.h"

#include <gtest/gtest.h>

#include <string>

class OnEachCpuModel : public testing::TestWithParam<kevra::CpuModel> {
protected:
    void SetUp() override { kevra::limitCpuForTesting(GetParam()); }
    void TearDown() override { kevra::limitCpuForTesting(kevra::CpuModel::Native); }
};

inline const auto kEachCpuModel = testing::Values(kevra::CpuModel::Native, kevra::CpuModel::Haswell,
                                                  kevra::CpuModel::Nehalem, kevra::CpuModel::Baseline);

inline std::string cpuModelName(const testing::TestParamInfo<kevra::CpuModel>& info)
{
    switch (info.param) {
    case kevra::CpuModel::Native:
        return "Native";
    case kevra::CpuModel::Haswell:
        return "Haswell";
    case kevra::CpuModel::Nehalem:
        return "Nehalem";
    case kevra::CpuModel::Baseline:
        return "Baseline";
    }
    return "Unknown";
}
