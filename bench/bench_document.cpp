// The open word list at size: undo snapshots, merge and harvest on a
// 100,000 x 10 list, each against the plain algorithm (deep copies, linear
// walks) measured in the same run. Counters:
//   ratio_vs_*       our time / the baseline's time (lower is better)
//   x_at_half_size   our best time at n / our best time at n/2 (2 = linear)
//   ns_per_item      our time per row or line
// Every time is the thread's CPU time (reported as the manual time).
//
// Open and save with notes: the real-shaped 100,000 x 10 list (real_catalog.h)
// opened and saved with its notes file, 10% of its cells marked for review,
// against the same list without notes, taken in turn in one run:
//   ratio_vs_no_notes   with notes / without (the aim: at most 1.15)

#include "cpu_time.h"
#include "editor/document/document_rules.h"
#include "editor/document/import_text.h"
#include "editor/document/merge.h"
#include "editor/document/notes/list_with_notes.h"
#include "editor/document/pascal_scan.h"
#include "editor/document/text_lines.h"
#include "editor/document/undo_ring.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include "real_catalog.h"
#include "steady_heap.h"
#include <filesystem>
#include <random>
#include <unistd.h>
#include <string>
#include <vector>

using namespace brixo;

namespace {

constexpr int kLanguages = 10;

template <typename F>
double bestOf(int runs, F&& f)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, bench::threadCpuTimed(f));
    return best;
}

// Best time at full size over best time at half size, the two run in turn so
// that neither finds its data warmer in the caches than the other.
template <typename Full, typename Half>
double growth(Full&& full, Half&& half)
{
    double bestFull = 1e30, bestHalf = 1e30;
    for (int i = 0; i < 3; ++i) {
        bestFull = std::min(bestFull, bench::threadCpuTimed(full));
        bestHalf = std::min(bestHalf, bench::threadCpuTimed(half));
    }
    return bestFull / bestHalf;
}

std::string nativeText(int k) { return "Native string number " + std::to_string(k); }

// n rows, natives first..first+n-1, languages named from `firstLanguage` on.
WordList makeList(int n, int first = 0, int firstLanguage = 0)
{
    WordList w;
    for (int i = 0; i < kLanguages; ++i)
        w.addLanguage("LANGUAGE " + std::to_string(firstLanguage + i));
    kevra::WordListContents c{w.languageNames(), {}};
    c.rows.reserve(static_cast<size_t>(n));
    for (int k = first; k < first + n; ++k) {
        std::vector<std::string> row{nativeText(k)};
        for (int i = 0; i < kLanguages; ++i)
            row.push_back("Translation " + std::to_string(i) + " of " + std::to_string(k));
        c.rows.push_back(std::move(row));
    }
    return WordList(c);
}

// --- The plain forms: a snapshot as a full copy of every string ------------

using Table = std::vector<std::vector<std::string>>; // language-major, row 0 native

Table deepCopy(const WordList& w)
{
    Table t(static_cast<size_t>(w.languageCount()) + 1);
    for (auto& r : t)
        r.reserve(static_cast<size_t>(w.rowCount()));
    for (int k = 0; k < w.rowCount(); ++k) {
        t[0].emplace_back(w.native(k));
        for (int i = 0; i < w.languageCount(); ++i)
            t[static_cast<size_t>(i) + 1].emplace_back(w.translation(k, i));
    }
    return t;
}

// Rebuilding a document from a snapshot copies every string back.
std::vector<std::vector<std::string>> rebuild(const Table& t)
{
    std::vector<std::vector<std::string>> rows(t[0].size());
    for (size_t k = 0; k < rows.size(); ++k) {
        rows[k].reserve(t.size());
        for (const auto& language : t)
            rows[k].push_back(language[k]);
    }
    return rows;
}

struct PlainState {
    std::vector<std::string> languages;
    Table table;
};

PlainState plainState(const WordList& w) { return {w.languageNames(), deepCopy(w)}; }

// Steps 6-8 as linear walks and four nested loops.
void plainMerge(PlainState& A, const PlainState& B)
{
    auto has = [](const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    const size_t stringsBefore = A.table[0].size();
    for (const auto& name : B.languages)
        if (!has(A.languages, name)) {
            A.languages.push_back(name);
            A.table.emplace_back(stringsBefore, "");
        }
    for (const auto& text : B.table[0])
        if (!has(A.table[0], text)) {
            A.table[0].push_back(text);
            for (size_t i = 1; i < A.table.size(); ++i)
                A.table[i].emplace_back();
        }
    for (size_t i = 1; i < A.table.size(); ++i)
        for (size_t j = 1; j < B.table.size(); ++j)
            if (B.languages[j - 1] == A.languages[i - 1])
                for (size_t k = 0; k < A.table[0].size(); ++k)
                    for (size_t l = 0; l < B.table[0].size(); ++l)
                        if (B.table[0][l] == A.table[0][k])
                            A.table[i][k] = B.table[j][l];
}

std::vector<std::string> plainImport(const WordList& list, std::string_view bytes)
{
    std::vector<std::string> natives;
    for (int j = 0; j < list.rowCount(); ++j)
        natives.emplace_back(list.native(j));
    const size_t before = natives.size();
    for (auto line : textLines(bytes)) {
        bool exists = false;
        for (size_t j = 0; j < natives.size() && !exists; ++j)
            exists = upperCaseAz(natives[j]) == upperCaseAz(line);
        if (!exists)
            natives.emplace_back(line);
    }
    return {natives.begin() + static_cast<long>(before), natives.end()};
}

std::vector<std::string> plainScan(const WordList& list, std::string_view bytes)
{
    std::vector<std::string> natives;
    for (int j = 0; j < list.rowCount(); ++j)
        natives.emplace_back(list.native(j));
    const size_t before = natives.size();
    for (auto line : textLines(bytes))
        for (const auto& literal : pascalLiterals(line))
            if (std::find(natives.begin(), natives.end(), literal) == natives.end())
                natives.push_back(literal);
    return {natives.begin() + static_cast<long>(before), natives.end()};
}

// n lines: every other one a known native string in other letter case.
std::string importText(int n, int listSize)
{
    std::string text;
    for (int k = 0; k < n; ++k) {
        std::string line = nativeText(k % 2 ? k / 2 % std::max(listSize, 1) : listSize + k);
        if (k % 2)
            line = upperCaseAz(line);
        text += line + "\r\n";
    }
    return text;
}

// n lines of source, half of the literals already known.
std::string sourceText(int n, int listSize)
{
    std::string text;
    for (int k = 0; k < n; ++k)
        text += "  Label" + std::to_string(k) + ".Caption := '" +
                nativeText(k % 2 ? k / 2 % std::max(listSize, 1) : listSize + k) + "'; // don't\r\n";
    return text;
}

void setCommon(benchmark::State& state, double total, double perItemDivisor)
{
    const double mean = total / static_cast<double>(state.iterations());
    state.counters["ns_per_item"] = mean * 1e9 / perItemDivisor;
}

// --- Undo ------------------------------------------------------------------

void BM_StoreUndo(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const WordList list = makeList(n);
    UndoRing ring;
    for (int i = 0; i < UndoRing::Slots; ++i) // steady state: every slot holds a snapshot
        ring.StoreUndo(list);
    double total = 0;
    for (auto _ : state) {
        const double t = bench::threadCpuTimed([&] { ring.StoreUndo(list); });
        state.SetIterationTime(t);
        total += t;
    }
    Table slot = deepCopy(list);
    const double copy = bestOf(3, [&] { slot = deepCopy(list); });
    setCommon(state, total, n);
    state.counters["deep_copy_ms"] = copy * 1e3;
    state.counters["ratio_vs_deep_copy"] = total / static_cast<double>(state.iterations()) / copy;
}
BENCHMARK(BM_StoreUndo)->Arg(100000)->Arg(200000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A whole editing command: the snapshot, then one cell changed (which copies
// the block of row pointers it shares with the snapshot, and the row).
void BM_CommandWithUndo(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    WordList list = makeList(n);
    UndoRing ring;
    for (int i = 0; i < UndoRing::Slots; ++i)
        ring.StoreUndo(list);
    double total = 0;
    int k = 0;
    for (auto _ : state) {
        k = (k + 7919) % n;
        const double t = bench::threadCpuTimed([&] {
            ring.StoreUndo(list);
            list.setTranslation(k, 3, "edited " + std::to_string(k));
        });
        state.SetIterationTime(t);
        total += t;
    }
    Table slot = deepCopy(list);
    const double copy = bestOf(3, [&] { slot = deepCopy(list); });
    setCommon(state, total, n);
    state.counters["ratio_vs_deep_copy"] = total / static_cast<double>(state.iterations()) / copy;
}
BENCHMARK(BM_CommandWithUndo)->Arg(100000)->Arg(200000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One Undo from the newest state: it keeps the present document for Redo and
// restores the previous one.
void BM_Undo(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    WordList list = makeList(n);
    UndoRing ring;
    ring.StoreUndo(list);
    list.setTranslation(0, 0, "changed");
    double total = 0;
    for (auto _ : state) {
        ring.Redo(list);
        const double t = bench::threadCpuTimed([&] { ring.Undo(list); });
        state.SetIterationTime(t);
        total += t;
    }
    const Table previous = deepCopy(list);
    Table top = deepCopy(list);
    std::vector<std::vector<std::string>> shown;
    const double plain = bestOf(3, [&] {
        top = deepCopy(list);
        shown = rebuild(previous);
    });
    setCommon(state, total, n);
    state.counters["ratio_vs_deep_copy"] = total / static_cast<double>(state.iterations()) / plain;
}
BENCHMARK(BM_Undo)->Arg(100000)->Arg(200000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// --- Merge -----------------------------------------------------------------

// B overlaps half of A's strings and 8 of its 10 languages.
double mergeOnce(const WordList& a, const WordList& b)
{
    WordList out = a;
    return bench::threadCpuTimed([&] { out.restoreState(mergeStates(out.saveState(), b.saveState())); });
}

void BM_Merge(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const WordList a = makeList(n), b = makeList(n, n / 2, 2);
    double total = 0;
    for (auto _ : state) {
        const double t = mergeOnce(a, b);
        state.SetIterationTime(t);
        total += t;
    }
    const WordList ha = makeList(n / 2), hb = makeList(n / 2, n / 4, 2);
    setCommon(state, total, 2.0 * n);
    state.counters["x_at_half_size"] = growth([&] { mergeOnce(a, b); }, [&] { mergeOnce(ha, hb); });
}
BENCHMARK(BM_Merge)->Arg(100000)->Arg(200000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The nested loops are quadratic: compared on a small list.
void BM_MergeVsPlain(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const WordList a = makeList(n), b = makeList(n, n / 2, 2);
    double total = 0;
    for (auto _ : state) {
        const double t = mergeOnce(a, b);
        state.SetIterationTime(t);
        total += t;
    }
    const PlainState pb = plainState(b);
    const double plain = bestOf(1, [&] {
        PlainState pa = plainState(a);
        plainMerge(pa, pb);
    });
    setCommon(state, total, 2.0 * n);
    state.counters["ratio_vs_plain"] = total / static_cast<double>(state.iterations()) / plain;
}
BENCHMARK(BM_MergeVsPlain)->Arg(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// --- Import and scan -------------------------------------------------------

template <typename Harvest>
double harvestOnce(const WordList& list, const std::string& text, Harvest&& harvest)
{
    WordList out = list;
    return bench::threadCpuTimed([&] { out.appendRows(harvest(out, text)); });
}

std::vector<std::string> fastImport(const WordList& list, const std::string& text)
{
    return importTextLines(list, text).rowsToAppend;
}

std::vector<std::string> fastScan(const WordList& list, const std::string& text)
{
    SourceScanner scanner(list);
    return scanner.scanText(text);
}

template <auto Fast, auto MakeText>
void harvestBenchmark(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const WordList list = makeList(n);
    const std::string text = MakeText(n, n);
    double total = 0;
    for (auto _ : state) {
        const double t = harvestOnce(list, text, Fast);
        state.SetIterationTime(t);
        total += t;
    }
    const WordList halfList = makeList(n / 2);
    const std::string halfText = MakeText(n / 2, n / 2);
    setCommon(state, total, n);
    state.counters["x_at_half_size"] =
        growth([&] { harvestOnce(list, text, Fast); }, [&] { harvestOnce(halfList, halfText, Fast); });
}

template <auto Fast, auto Plain, auto MakeText>
void harvestVsPlain(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const WordList list = makeList(n);
    const std::string text = MakeText(n, n);
    double total = 0;
    for (auto _ : state) {
        const double t = harvestOnce(list, text, Fast);
        state.SetIterationTime(t);
        total += t;
    }
    const double plain = bestOf(1, [&] { harvestOnce(list, text, Plain); });
    setCommon(state, total, n);
    state.counters["ratio_vs_plain"] = total / static_cast<double>(state.iterations()) / plain;
}

void BM_Import(benchmark::State& s) { harvestBenchmark<fastImport, importText>(s); }
void BM_ImportVsPlain(benchmark::State& s) { harvestVsPlain<fastImport, plainImport, importText>(s); }
void BM_Scan(benchmark::State& s) { harvestBenchmark<fastScan, sourceText>(s); }
void BM_ScanVsPlain(benchmark::State& s) { harvestVsPlain<fastScan, plainScan, sourceText>(s); }

BENCHMARK(BM_Import)->Arg(100000)->Arg(200000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportVsPlain)->Arg(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scan)->Arg(100000)->Arg(200000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanVsPlain)->Arg(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// --- Open and save with notes ----------------------------------------------

void BM_OpenSaveWithNotes(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("bench-notes-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string plain = (dir / "plain.lng").string(), noted = (dir / "noted.lng").string();
    {
        WordList list(realcatalog::wordList(100000));
        saveListWithNotes(list, plain);
        std::mt19937 rng(37);
        for (int j = 0; j < list.rowCount(); ++j)
            for (int k = 0; k < list.languageCount(); ++k)
                if (rng() % 10 == 0)
                    list.setReviewMark(j, k, ReviewMark{ReviewReason::Pretranslated, "Native string", 93});
        saveListWithNotes(list, noted);
    }
    const auto openAndSave = [](const std::string& path) {
        ListWithNotes opened = readListWithNotes(path);
        benchmark::DoNotOptimize(opened.list.rowCount());
        saveListWithNotes(opened.list, path);
    };
    double with = 0, without = 0;
    for (auto _ : state) {
        const double t = bench::threadCpuTimed([&] { openAndSave(noted); });
        without += bench::threadCpuTimed([&] { openAndSave(plain); });
        state.SetIterationTime(t);
        with += t;
    }
    state.counters["notes_file_MB"] = static_cast<double>(fs::file_size(notesPathOf(noted))) / 1e6;
    state.counters["list_MB"] = static_cast<double>(fs::file_size(noted)) / 1e6;
    state.counters["without_notes_ms"] = without / static_cast<double>(state.iterations()) * 1e3;
    state.counters["ratio_vs_no_notes"] = with / without;
    fs::remove_all(dir);
}
BENCHMARK(BM_OpenSaveWithNotes)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksOnSteadyHeap(argc, argv);
}
