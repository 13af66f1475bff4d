// Loading and saving a word list of 100,000 rows and 10 languages, in MB/s
// and relative to a plain read() of the same file into one buffer, measured
// in the same run (counter x_plain_read). The save includes the fsync of the
// atomic writer. Two more figures show where the time goes: the parse alone,
// and a deep copy of the list in memory (the cost of its strings).

#include "kevra/core/file_bytes.h"
#include "kevra/core/wordlist_file.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <malloc.h>
#include <filesystem>
#include <memory>
#include <vector>
#include <random>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Fixture {
    std::filesystem::path folder;
    std::string file;
    std::string saved;
    kevra::WordListContents contents;
    size_t bytes = 0;

    Fixture()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "brixo-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        folder = tmpl;
        file = (folder / "list.lng").string();
        saved = (folder / "saved.lng").string();
        std::mt19937 rng(7);
        auto cell = [&] {
            std::string s(4 + rng() % 30, ' ');
            for (char& c : s)
                c = static_cast<char>('a' + rng() % 26);
            return s;
        };
        for (int i = 0; i < 10; ++i)
            contents.languages.push_back("LANGUAGE" + std::to_string(i));
        contents.rows.reserve(100000);
        for (int r = 0; r < 100000; ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < 11; ++c)
                row.push_back(cell());
            contents.rows.push_back(std::move(row));
        }
        kevra::writeWordList(file, contents);
        bytes = std::filesystem::file_size(file);
    }
    ~Fixture()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// One read() of the whole file into a buffer of its size.
void plainRead(const std::string& path, char* buffer, size_t size)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, buffer + got, size - got);
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
}

// The baseline: the median of many plain reads of the file into one buffer,
// taken in this run.
double plainReadSeconds()
{
    static const double seconds = [] {
        Fixture& f = fixture();
        auto buffer = std::make_unique_for_overwrite<char[]>(f.bytes);
        std::vector<double> times;
        for (int i = 0; i < 51; ++i) {
            const auto start = Clock::now();
            plainRead(f.file, buffer.get(), f.bytes);
            benchmark::DoNotOptimize(buffer.get());
            times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        }
        std::nth_element(times.begin(), times.begin() + 25, times.end());
        return times[25];
    }();
    return seconds;
}

// Times `work`; what it returns is destroyed outside the timing, as freeing
// a loaded list is not part of loading it.
template <typename Work>
void measure(benchmark::State& state, Work work)
{
    Fixture& f = fixture();
    const double baseline = plainReadSeconds();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto result = work(f);
        benchmark::DoNotOptimize(result);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double perIteration = seconds / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
    state.counters["MB/s"] = static_cast<double>(f.bytes) / 1e6 / perIteration;
    state.counters["x_plain_read"] = perIteration / baseline;
    state.counters["file_MB"] = static_cast<double>(f.bytes) / 1e6;
}

void BM_PlainRead(benchmark::State& state)
{
    auto buffer = std::make_unique_for_overwrite<char[]>(fixture().bytes);
    measure(state, [&](Fixture& f) {
        plainRead(f.file, buffer.get(), f.bytes);
        return buffer.get();
    });
}

void BM_LoadStrict(benchmark::State& state)
{
    measure(state, [](Fixture& f) { return kevra::readWordListStrict(f.file); });
}

// A deep copy of the loaded list in memory: the allocation of its 1.1 million
// strings, which any reader into WordListContents must do as well.
void BM_CopyContents(benchmark::State& state)
{
    measure(state, [](Fixture& f) { return kevra::WordListContents(f.contents); });
}

// The load without its read: where the time of a load goes.
void BM_ParseOnly(benchmark::State& state)
{
    const std::string bytes = kevra::readFileBytes(fixture().file);
    measure(state, [&](Fixture&) { return kevra::parseWordListStrict(bytes); });
}

void BM_SerializeOnly(benchmark::State& state)
{
    measure(state, [](Fixture& f) { return kevra::serializeWordList(f.contents); });
}

void BM_Save(benchmark::State& state)
{
    measure(state, [](Fixture& f) {
        kevra::writeWordList(f.saved, f.contents);
        return 0;
    });
}

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadStrict)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyContents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerializeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Steady state: freed memory stays in the process, so the figures do not
    // swing with the kernel's cost of faulting in fresh pages (large on a
    // virtual machine). The first load of a process pays those faults once.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
