// Translate on tables of 10,000 and 100,000 native strings: whole-text hits,
// misses and substring hits per second, the indexed table against the plain
// step-by-step reference. A summary at the end gives the cost at 100,000
// relative to 10,000 (ideally 1) and the speed-up over the reference.
//
// The substring worst case: a text of 1 MiB of "a" against one native string
// of "a"s ending in "b", which every position of the text starts to match.
// Its time grows with the text alone, not with the native string's length.

#include "cpu_time.h"
#include "kevra/core/substring_index.h"
#include "kevra/core/translation_table.h"
#include "kevra/translate_reference.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <map>
#include <memory>
#include <random>

namespace {

enum Kind { WholeHit, Miss, SubstringHit };
const char* const kKindNames[] = {"whole-text hit", "miss", "substring hit"};

// Native strings of one to four lowercase words; translations are the words
// reversed. Misses are built of digits, so they contain no native string.
struct Fixture {
    kevra::WordListContents contents;
    std::unique_ptr<kevra::TranslationTable> fast;
    reference::Table slow;
    std::vector<std::string> texts[3];

    explicit Fixture(int strings)
    {
        std::mt19937 rng(42);
        auto word = [&] {
            std::string w;
            const int n = 3 + static_cast<int>(rng() % 7);
            for (int i = 0; i < n; ++i)
                w += static_cast<char>('a' + rng() % 26);
            return w;
        };
        contents.languages = {"XX"};
        for (int k = 0; k < strings; ++k) {
            std::string native = word();
            for (int n = static_cast<int>(rng() % 4); n > 0; --n)
                native += " " + word();
            // real tables have capitals and "&" markers too
            if (k % 3 == 0)
                native[0] = static_cast<char>(native[0] - 32);
            contents.rows.push_back({native, std::string(native.rbegin(), native.rend())});
        }
        // The same texts at every size: drawn from the first 10,000 native
        // strings, which every table holds.
        std::mt19937 textRng(7);
        auto digits = [&] { return std::to_string(textRng() % 1000000); };
        for (int i = 0; i < 256; ++i) {
            const std::string& native = contents.rows[textRng() % std::min<size_t>(contents.rows.size(), 10000)][0];
            texts[WholeHit].push_back("&" + native);
            texts[Miss].push_back(digits() + " " + digits() + ": " + digits() + "...");
            texts[SubstringHit].push_back(digits() + " - " + native + ", " + digits());
        }
        fast = std::make_unique<kevra::TranslationTable>();
        fast->load(contents);
        slow = reference::fromContents(contents);
    }
};

Fixture& fixture(int strings)
{
    static std::map<int, std::unique_ptr<Fixture>> all;
    auto& f = all[strings];
    if (!f)
        f = std::make_unique<Fixture>(strings);
    return *f;
}

const kevra::TranslateOptions kOptions{true, false, true}; // as the editor's Kevra1

// Nanoseconds per lookup, by (fast, kind, strings), for the summary.
std::map<std::tuple<bool, int, int>, double> g_nsPerLookup;

template <bool Fast>
void BM_Translate(benchmark::State& state)
{
    const int strings = static_cast<int>(state.range(0));
    const auto kind = static_cast<Kind>(state.range(1));
    Fixture& f = fixture(strings);
    const auto& texts = f.texts[kind];
    f.fast->Translate(texts[0], 0, 1, kOptions); // build the indexes outside the timing
    size_t i = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::string& text = texts[i++ % texts.size()];
        std::string result = Fast ? f.fast->Translate(text, 0, 1, kOptions)
                                  : reference::Translate(f.slow, text, 0, 1, kOptions);
        benchmark::DoNotOptimize(result);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(kKindNames[kind]);
    g_nsPerLookup[{Fast, kind, strings}] = seconds * 1e9 / static_cast<double>(state.iterations());
}

// The two table sizes in turns, batch by batch, timed by this thread's CPU
// clock: the ratio then holds even while other programs load the machine.
std::map<int, double> g_ratio;

void BM_SizeRatio(benchmark::State& state)
{
    const auto kind = static_cast<Kind>(state.range(0));
    Fixture* sizes[2] = {&fixture(10000), &fixture(100000)};
    for (Fixture* f : sizes)
        f->fast->Translate(f->texts[kind][0], 0, 1, kOptions);
    double seconds[2] = {0, 0};
    size_t i = 0;
    for (auto _ : state) {
        for (int s = 0; s < 2; ++s) {
            const auto& texts = sizes[s]->texts[kind];
            const double start = bench::threadCpuSeconds();
            for (size_t j = 0; j < texts.size(); ++j) {
                std::string result = sizes[s]->fast->Translate(texts[(i + j) % texts.size()], 0, 1, kOptions);
                benchmark::DoNotOptimize(result);
            }
            seconds[s] += bench::threadCpuSeconds() - start;
        }
        i += 7;
    }
    state.SetLabel(kKindNames[kind]);
    state.counters["x_100k_vs_10k"] = g_ratio[kind] = seconds[1] / seconds[0];
}

void sizesAndKinds(benchmark::internal::Benchmark* b)
{
    for (int kind : {WholeHit, Miss, SubstringHit})
        for (int strings : {10000, 100000})
            b->Args({strings, kind});
}

// One native string of `length` - 1 "a" and a "b"; the text is 1 MiB of "a".
struct WorstCase {
    kevra::TranslationTable table;
    std::string text = std::string(1 << 20, 'a');

    explicit WorstCase(int length)
    {
        kevra::WordListContents contents;
        contents.languages = {"XX"};
        contents.rows.push_back({std::string(static_cast<size_t>(length) - 1, 'a') + "b", "found"});
        table.load(contents);
    }
};

// Seconds per lookup, by (native string length, case sensitive), for the summary.
std::map<std::pair<int, bool>, double> g_worstSeconds;

void BM_SubstringWorstCase(benchmark::State& state)
{
    const int length = static_cast<int>(state.range(0));
    const bool caseSensitive = state.range(1) != 0;
    static std::map<int, std::unique_ptr<WorstCase>> all;
    auto& w = all[length];
    if (!w)
        w = std::make_unique<WorstCase>(length);
    const kevra::TranslateOptions options{true, caseSensitive, true};
    w->table.Translate("x", 0, 1, options); // builds the indexes outside the timing
    double seconds = 0;
    for (auto _ : state) {
        const double start = bench::threadCpuSeconds();
        std::string result = w->table.Translate(w->text, 0, 1, options);
        benchmark::DoNotOptimize(result);
        seconds += bench::threadCpuSeconds() - start;
    }
    state.SetLabel(caseSensitive ? "case-sensitive" : "caseless");
    g_worstSeconds[{length, caseSensitive}] = seconds / static_cast<double>(state.iterations());
}

// The failure links on an ordinary table: their build, their memory and a
// search with them alone, beside the walks, on the substring texts.
struct LinksFigures {
    double buildSeconds = 0, walksNs = 0, linksNs = 0;
    double trieBytes = 0, linksBytes = 0, nativeBytes = 0;
};
std::map<int, LinksFigures> g_links;

void BM_SubstringLinks(benchmark::State& state)
{
    const int strings = static_cast<int>(state.range(0));
    Fixture& f = fixture(strings);
    std::vector<std::string_view> natives;
    LinksFigures figures;
    for (const auto& row : f.contents.rows) {
        natives.push_back(row[0]);
        figures.nativeBytes += static_cast<double>(row[0].size());
    }
    const auto& texts = f.texts[SubstringHit];
    double walks = 0, links = 0;
    size_t lookups = 0;
    for (auto _ : state) {
        kevra::SubstringIndex index(natives, true);
        figures.trieBytes = static_cast<double>(index.memoryBytes());
        double start = bench::threadCpuSeconds();
        benchmark::DoNotOptimize(index.bestContainedByLinks(texts[0])); // builds the links
        figures.buildSeconds += bench::threadCpuSeconds() - start;
        figures.linksBytes = static_cast<double>(index.memoryBytes()) - figures.trieBytes;
        start = bench::threadCpuSeconds();
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(index.bestContained(text));
        walks += bench::threadCpuSeconds() - start;
        start = bench::threadCpuSeconds();
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(index.bestContainedByLinks(text));
        links += bench::threadCpuSeconds() - start;
        lookups += texts.size();
    }
    figures.buildSeconds /= static_cast<double>(state.iterations());
    figures.walksNs = walks * 1e9 / static_cast<double>(lookups);
    figures.linksNs = links * 1e9 / static_cast<double>(lookups);
    g_links[strings] = figures;
}

BENCHMARK(BM_Translate<true>)->Name("Translate/fast")->Apply(sizesAndKinds);
BENCHMARK(BM_Translate<false>)->Name("Translate/reference")->Apply(sizesAndKinds)->Iterations(20);
BENCHMARK(BM_SizeRatio)->Name("Translate/fast/100k_vs_10k")->DenseRange(WholeHit, SubstringHit);
BENCHMARK(BM_SubstringLinks)->Name("Translate/substring_links")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubstringWorstCase)
    ->Name("Translate/substring_worst_case_1MiB")
    ->ArgsProduct({{1000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void printSummary()
{
    std::printf("\n%-16s %14s %14s %14s %14s %14s\n", "lookup", "fast 10k ns", "fast 100k ns", "100k/10k (cpu)",
                "ref 100k ns", "speed-up");
    for (int kind : {WholeHit, Miss, SubstringHit}) {
        const auto get = [&](bool fast, int n) {
            const auto it = g_nsPerLookup.find({fast, kind, n});
            return it == g_nsPerLookup.end() ? 0.0 : it->second;
        };
        const double f10 = get(true, 10000), f100 = get(true, 100000), r100 = get(false, 100000);
        const auto ratio = g_ratio.find(kind);
        std::printf("%-16s %14.0f %14.0f %14.2f %14.0f %14.0f\n", kKindNames[kind], f10, f100,
                    ratio == g_ratio.end() ? 0.0 : ratio->second, r100, f100 > 0 ? r100 / f100 : 0.0);
    }
    for (const auto& [strings, l] : g_links)
        std::printf("\nfailure links, %d strings: built in %.1f ms, trie %.2fx the native text, links %.2fx more; "
                    "a substring hit by the walks %.0f ns, by the links alone %.0f ns\n",
                    strings, l.buildSeconds * 1e3, l.trieBytes / l.nativeBytes, l.linksBytes / l.nativeBytes, l.walksNs,
                    l.linksNs);
    if (g_worstSeconds.empty())
        return;
    // Beside an ordinary substring lookup (100,000 strings), in processor time.
    const auto ordinary = g_nsPerLookup.find({true, SubstringHit, 100000});
    std::printf("\nsubstring worst case, 1 MiB of \"a\" (thread CPU time per lookup)\n");
    for (const auto& [key, seconds] : g_worstSeconds)
        std::printf("  native string of %6d (\"a\"s, then \"b\"), %-14s %10.2f ms  (%.0f ordinary substring hits)\n",
                    key.first, key.second ? "case-sensitive" : "caseless", seconds * 1e3,
                    ordinary == g_nsPerLookup.end() ? 0.0 : seconds * 1e9 / ordinary->second);
    if (ordinary != g_nsPerLookup.end())
        std::printf("  ordinary substring hit, 100,000 strings: %.0f ns\n", ordinary->second);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
