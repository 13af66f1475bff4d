#pragma once

#include <benchmark/benchmark.h>

#include <malloc.h>

// Keeps freed memory in the process, large blocks included: otherwise
// whichever run first needs more memory than the last one freed pays the
// kernel for fresh pages (dear on a virtual machine), and that, not the code
// measured, decides the comparisons. The first run of a process pays once.
inline void keepFreedMemory()
{
    ::mallopt(M_MMAP_THRESHOLD, 1 << 30);
    ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

// The main of a benchmark program with nothing of its own to set up.
inline int runBenchmarksOnSteadyHeap(int argc, char** argv)
{
    keepFreedMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
