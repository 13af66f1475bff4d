// brixo-lng export and import of a word list of 100,000 rows and 10
// languages (PO of one language, CSV and XLIFF of all), each beside a
// `brixo-lng dump` of the same list measured in the same run: x_dump in
// elapsed time, x_dump_cpu in processor time (steadier on a busy machine;
// it leaves out the wait for the disk that the written files' fsync costs).
// The commands run in this process, as the tool runs them, files and all;
// only the printing of the dump to a terminal is left out. Export and import
// write a file and the dump does not, so x_dump_file and x_dump_file_cpu
// compare with a dump whose text is then saved as `-o` saves a file.

#include "tools/brixo-lng/cli.h"
#include "tools/brixo-lng/file_access.h"

#include "kevra/core/wordlist_file.h"

#include <benchmark/benchmark.h>

#include "random_words.h"
#include "steady_heap.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <time.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Fixture {
    std::filesystem::path folder;
    std::string list;

    Fixture()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "brixo-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        folder = tmpl;
        list = file("list.lng");
        kevra::writeWordList(list, lowercaseWordList(7, 100000, 10));
        for (const char* format : {"po", "csv", "xliff"})
            if (tool({"export", list, "--format", format, "--language", "LANGUAGE3", "-o", foreign(format)}) != 0
                && tool({"export", list, "--format", format, "-o", foreign(format)}) != 0)
                std::abort();
    }
    ~Fixture()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    std::string file(const std::string& name) const { return (folder / name).string(); }
    std::string foreign(const std::string& format) const { return file("list." + format); }

    static int tool(std::vector<std::string> args)
    {
        args.insert(args.begin(), "brixo-lng");
        std::string out, err;
        const int code = brixo::lng::runCli(args, out, err);
        benchmark::DoNotOptimize(out.data());
        return code;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

struct Times {
    double wall = 0, cpu = 0;
};

double cpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

Times timesOf(const std::vector<std::string>& args)
{
    const double cpu = cpuSeconds();
    const auto start = Clock::now();
    if (Fixture::tool(args) != 0)
        std::abort();
    return {std::chrono::duration<double>(Clock::now() - start).count(), cpuSeconds() - cpu};
}

// A dump whose text is then written to a file the way `-o` writes one.
Times dumpToFileTimes()
{
    const double cpu = cpuSeconds();
    const auto start = Clock::now();
    std::string out, err;
    if (brixo::lng::runCli({"brixo-lng", "dump", fixture().list}, out, err) != 0)
        std::abort();
    brixo::lng::writeOutput(fixture().file("dump.tsv"), out);
    return {std::chrono::duration<double>(Clock::now() - start).count(), cpuSeconds() - cpu};
}

// A baseline: the median of a few runs, taken in this run.
Times medianOf(Times (*once)())
{
    std::vector<Times> runs;
    for (int i = 0; i < 7; ++i)
        runs.push_back(once());
    Times median;
    for (double Times::*part : {&Times::wall, &Times::cpu}) {
        std::vector<double> values;
        for (const auto& r : runs)
            values.push_back(r.*part);
        std::nth_element(values.begin(), values.begin() + 3, values.end());
        median.*part = values[3];
    }
    return median;
}

Times dumpTimes()
{
    static const Times times = medianOf([] { return timesOf({"dump", fixture().list}); });
    return times;
}

Times dumpToFileBaseline()
{
    static const Times times = medianOf(dumpToFileTimes);
    return times;
}

void measure(benchmark::State& state, const std::vector<std::string>& args)
{
    const Times baseline = dumpTimes(), fileBaseline = dumpToFileBaseline();
    Times sum;
    for (auto _ : state) {
        const Times t = timesOf(args);
        sum.wall += t.wall, sum.cpu += t.cpu;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["x_dump"] = sum.wall / n / baseline.wall;
    state.counters["x_dump_cpu"] = sum.cpu / n / baseline.cpu;
    state.counters["x_dump_file"] = sum.wall / n / fileBaseline.wall;
    state.counters["x_dump_file_cpu"] = sum.cpu / n / fileBaseline.cpu;
}

const char* const kFormats[] = {"po", "csv", "xliff"};

void BM_Dump(benchmark::State& state)
{
    measure(state, {"dump", fixture().list});
}

void BM_Export(benchmark::State& state)
{
    const std::string format = kFormats[state.range(0)];
    state.SetLabel(format);
    std::vector<std::string> args{"export", fixture().list, "--format", format, "-o", fixture().file("out." + format)};
    if (format == "po")
        args.insert(args.end(), {"--language", "LANGUAGE3"});
    measure(state, args);
}

void BM_Import(benchmark::State& state)
{
    const std::string format = kFormats[state.range(0)];
    state.SetLabel(format);
    measure(state, {"import", fixture().list, fixture().foreign(format), "-o", fixture().file("out.lng")});
}

BENCHMARK(BM_Dump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksOnSteadyHeap(argc, argv);
}
