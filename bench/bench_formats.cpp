// brixo-lng export and import of a word list of 100,000 rows and 10
// languages (PO of one language, CSV and XLIFF of all), each beside a
// `brixo-lng dump` of the same list measured in the same run: x_dump in
// elapsed time, x_dump_cpu in processor time (steadier on a busy machine;
// it leaves out the wait for the disk that the written files' fsync costs).
// The commands run in this process, as the tool runs them, files and all;
// only the printing of the dump to a terminal is left out. Export and import
// write a file and the dump does not, so x_dump_file and x_dump_file_cpu
// compare with a dump whose text is then saved as `-o` saves a file.
// BM_FreshProcess runs the built tool instead, a fresh process each time.

#include "cpu_time.h"
#include "tools/brixo-lng/cli.h"
#include "tools/brixo-lng/file_access.h"

#include "kevra/core/wordlist_file.h"

#include <benchmark/benchmark.h>

#include "random_words.h"
#include "run_program.h"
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

Times timesOf(const std::vector<std::string>& args)
{
    const double cpu = bench::processCpuSeconds();
    const auto start = Clock::now();
    if (Fixture::tool(args) != 0)
        std::abort();
    return {std::chrono::duration<double>(Clock::now() - start).count(), bench::processCpuSeconds() - cpu};
}

// A dump whose text is then written to a file the way `-o` writes one.
Times dumpToFileTimes()
{
    const double cpu = bench::processCpuSeconds();
    const auto start = Clock::now();
    std::string out, err;
    if (brixo::lng::runCli({"brixo-lng", "dump", fixture().list}, out, err) != 0)
        std::abort();
    brixo::lng::writeOutput(fixture().file("dump.tsv"), out);
    return {std::chrono::duration<double>(Clock::now() - start).count(), bench::processCpuSeconds() - cpu};
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Each run of the command is paired with a dump and a dump to a file run
// just before it, and each figure is the median of the runs' ratios: a
// machine that speeds up or slows down over the run moves both sides of a
// ratio alike.
void measure(benchmark::State& state, const std::vector<std::string>& args)
{
    std::vector<double> ratios[4];
    for (auto _ : state) {
        state.PauseTiming();
        const Times dump = timesOf({"dump", fixture().list}), dumpToFile = dumpToFileTimes();
        state.ResumeTiming();
        const Times t = timesOf(args);
        ratios[0].push_back(t.wall / dump.wall);
        ratios[1].push_back(t.cpu / dump.cpu);
        ratios[2].push_back(t.wall / dumpToFile.wall);
        ratios[3].push_back(t.cpu / dumpToFile.cpu);
    }
    const char* const names[4] = {"x_dump", "x_dump_cpu", "x_dump_file", "x_dump_file_cpu"};
    for (int i = 0; i < 4; ++i)
        state.counters[names[i]] = median(ratios[i]);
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

// The same as fresh processes of the built tool, as a script runs them:
// `brixo-lng dump LIST > OUT` beside the export or import, processor time.
// A fresh process pays for every page of memory it fills, which the
// commands above, run again and again in one process, mostly do not.
void BM_FreshProcess(benchmark::State& state)
{
    const bool exporting = state.range(0) == 0;
    const std::string format = kFormats[state.range(1)];
    state.SetLabel((exporting ? "export " : "import ") + format);
    std::vector<std::string> args{BRIXO_LNG};
    if (exporting) {
        args.insert(args.end(), {"export", fixture().list, "--format", format, "-o", fixture().file("out." + format)});
        if (format == "po")
            args.insert(args.end(), {"--language", "LANGUAGE3"});
    } else {
        args.insert(args.end(), {"import", fixture().list, fixture().foreign(format), "-o", fixture().file("out.lng")});
    }
    std::vector<double> ratios;
    for (auto _ : state) {
        const double dump = runProgram({BRIXO_LNG, "dump", fixture().list}, fixture().file("dump.tsv"));
        const double command = runProgram(args, "/dev/null");
        if (dump <= 0 || command < 0) {
            state.SkipWithError("brixo-lng failed");
            return;
        }
        ratios.push_back(command / dump);
    }
    state.counters["x_dump_fresh_cpu"] = median(ratios);
}

BENCHMARK(BM_Dump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreshProcess)->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kMillisecond)->Iterations(9);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksOnSteadyHeap(argc, argv);
}
