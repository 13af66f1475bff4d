// Loading and saving a word list of 100,000 rows and 10 languages, in MB/s
// and relative to a plain read() of the same file into one buffer, measured
// in the same run (counter x_plain_read). Load and save are the editor's
// (WordList::readFile, toFileBytes + the atomic writer); the save is shown
// beside a plain write() of the same bytes, with and without fsync; the open
// of a list in UTF-8 (real_catalog.h) asks its code page too. More figures show where the time
// goes: the parse alone, the reader into separate strings (what dump used),
// and a deep copy of the list in memory (the cost of separate strings).

#include "editor/document/word_list.h"
#include "kevra/core/file_bytes.h"
#include "kevra/core/wordlist_file.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include "plain_read.h"
#include "random_words.h"
#include "real_catalog.h"
#include "steady_heap.h"
#include <filesystem>
#include <map>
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
    std::string utf8File; // interface texts in ten scripts (real_catalog.h)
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
        contents = lowercaseWordList(7, 100000, 10);
        kevra::writeWordList(file, contents);
        bytes = std::filesystem::file_size(file);
        utf8File = (folder / "utf8.lng").string();
        kevra::writeWordList(utf8File, realcatalog::wordList(100000));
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

// The baseline: the median of many plain reads of a file into one buffer,
// taken in this run.
double plainReadSeconds(const std::string& file, size_t bytes)
{
    static std::map<std::string, double> seconds;
    if (const auto known = seconds.find(file); known != seconds.end())
        return known->second;
    auto buffer = std::make_unique_for_overwrite<char[]>(bytes);
    std::vector<double> times;
    for (int i = 0; i < 51; ++i) {
        const auto start = Clock::now();
        plainRead(file, buffer.get(), bytes);
        benchmark::DoNotOptimize(buffer.get());
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + 25, times.end());
    return seconds[file] = times[25];
}

// Times `work` on a file (the list of ASCII words unless told); what it
// returns is destroyed outside the timing, as freeing a loaded list is not
// part of loading it.
template <typename Work>
void measure(benchmark::State& state, Work work, const std::string Fixture::*file = &Fixture::file)
{
    Fixture& f = fixture();
    const size_t bytes = std::filesystem::file_size(f.*file);
    const double baseline = plainReadSeconds(f.*file, bytes);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto result = work(f);
        benchmark::DoNotOptimize(result);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double perIteration = seconds / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["MB/s"] = static_cast<double>(bytes) / 1e6 / perIteration;
    state.counters["x_plain_read"] = perIteration / baseline;
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_PlainRead(benchmark::State& state)
{
    auto buffer = std::make_unique_for_overwrite<char[]>(fixture().bytes);
    measure(state, [&](Fixture& f) {
        plainRead(f.file, buffer.get(), f.bytes);
        return buffer.get();
    });
}

// A plain write() of the file's bytes into a new file, with an fsync when
// the argument is 1: what any save must do at least.
void BM_PlainWrite(benchmark::State& state)
{
    const std::string bytes = kevra::readFileBytes(fixture().file);
    const bool sync = state.range(0) != 0;
    measure(state, [&](Fixture& f) {
        const int fd = ::open(f.saved.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        if (sync)
            ::fsync(fd);
        ::close(fd);
        return done;
    });
}

void BM_Load(benchmark::State& state)
{
    measure(state, [](Fixture& f) { return brixo::WordList::readFile(f.file); });
}

// The editor's open of a list in UTF-8 in many scripts: the read, then the
// question the window asks of every list it opens, which code page its
// texts are in.
void BM_OpenUtf8(benchmark::State& state)
{
    measure(
        state,
        [](Fixture& f) {
            brixo::WordList list = brixo::WordList::readFile(f.utf8File);
            if (list.textEncoding() != kevra::TextEncoding::Utf8)
                std::abort();
            return list;
        },
        &Fixture::utf8File);
}

// The same with the answer looked for again in every text, as the window
// did before the read's answer was kept (a restored state is looked at anew).
void BM_OpenUtf8LookingAgain(benchmark::State& state)
{
    measure(
        state,
        [](Fixture& f) {
            brixo::WordList list = brixo::WordList::readFile(f.utf8File);
            list.restoreState(list.saveState());
            if (list.textEncoding() != kevra::TextEncoding::Utf8)
                std::abort();
            return list;
        },
        &Fixture::utf8File);
}

// The reader into separate strings, as dump and the component once did.
void BM_LoadIntoStrings(benchmark::State& state)
{
    measure(state, [](Fixture& f) { return kevra::readWordListStrict(f.file); });
}

// A deep copy of the loaded list in memory: the allocation of its 1.1 million
// strings, which any reader into WordListContents must do as well.
void BM_CopyContents(benchmark::State& state)
{
    measure(state, [](Fixture& f) { return kevra::WordListContents(f.contents); });
}

// The load without its read: finding the cells.
void BM_LayoutOnly(benchmark::State& state)
{
    const std::string bytes = kevra::readFileBytes(fixture().file);
    measure(state, [&](Fixture&) {
        kevra::WordListLayout layout;
        kevra::layoutWordList(bytes, layout);
        return layout;
    });
}

// A list read from the file with every hundredth row edited, as after a
// session's work.
const brixo::WordList& editedList()
{
    static const brixo::WordList list = [] {
        auto w = brixo::WordList::readFile(fixture().file);
        for (int j = 0; j < w.rowCount(); j += 100)
            w.setTranslation(j, j % 10, "edited " + std::to_string(j));
        return w;
    }();
    return list;
}

void BM_FileBytes(benchmark::State& state)
{
    measure(state, [](Fixture&) { return editedList().toFileBytes(); });
}

// The editor's save: the bytes, then the atomic writer (temporary file,
// fsync, rename). Compare with BM_PlainWrite/fsync:1, its floor on this disk.
void BM_Save(benchmark::State& state)
{
    measure(state, [](Fixture& f) {
        kevra::writeFileAtomically(f.saved, editedList().toFileBytes());
        return 0;
    });
}

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWrite)->ArgName("fsync")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenUtf8LookingAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadIntoStrings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyContents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksOnSteadyHeap(argc, argv);
}
