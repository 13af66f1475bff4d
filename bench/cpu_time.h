// CPU time for the benches that time steps by hand: on a shared machine the
// time spent waiting for a core would otherwise swamp what is measured.
#pragma once

#include <algorithm>
#include <ctime>
#include <vector>

namespace bench {

inline double threadCpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The whole process's: for work Qt may hand to other threads (drawing).
inline double processCpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The thread CPU time `f` takes.
template <typename F>
double threadCpuTimed(F&& f)
{
    const double t0 = threadCpuSeconds();
    f();
    return threadCpuSeconds() - t0;
}

// The process CPU time `f` takes.
template <typename F>
double processCpuTimed(F&& f)
{
    const double t0 = processCpuSeconds();
    f();
    return processCpuSeconds() - t0;
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace bench
