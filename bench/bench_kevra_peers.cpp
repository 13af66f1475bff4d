// Kevra beside Qt's QTranslator and GNU gettext on one generated catalog of
// 100,000 native strings x 10 languages, in one run: lookups of texts drawn
// at random from the whole table (hits and misses), loading in-process
// against a plain read() of the file, a fresh `brixo-lng translate` and
// `brixo-lng dump` against `cat`, the component's memory, and the substring
// index's build at 10,000 and 100,000 strings. The .qm and .mo are made at
// run time by lrelease and msgfmt; a peer whose tool is missing is skipped.
// With valgrind installed, the last-level cache misses of a lookup are
// counted by its cache simulator (1 MB last-level cache).
//
//   build/bench/bench_kevra_peers [--strings=N] [--benchmark_filter=...]

#include "kevra/core/file_bytes.h"
#include "kevra/core/substring_index.h"
#include "kevra/core/translation_table.h"
#include "kevra/kevra.h"
#include "plain_read.h"
#include "run_program.h"
#include "steady_heap.h"

#include <QCoreApplication>
#include <QTranslator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <libintl.h>
#include <locale.h>
#include <map>
#include <memory>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <unordered_set>
#include <vector>


namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kLanguages = 10;
constexpr int kTarget = 5; // the language looked up
int g_strings = 100000;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Spread {
    double min = 0, median = 0, max = 0;
};

Spread spreadOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? Spread{} : Spread{v.front(), v[v.size() / 2], v.back()};
}

bool runQuietly(const std::vector<std::string>& argv)
{
    return runProgram(argv, "/dev/null") >= 0;
}

std::string xmlEscaped(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// The catalog: the word list file, and the same strings as a .qm and a .mo.
struct Catalog {
    fs::path dir;
    std::string lng;
    std::vector<std::string> natives, targets; // language kTarget
    size_t fileBytes = 0;
    size_t nativeBytes = 0;
    bool haveQm = false, haveMo = false;

    explicit Catalog(int strings, bool peers)
    {
        std::string tmpl = (fs::temp_directory_path() / "kevra-peers-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        dir = tmpl;
        lng = (dir / "catalog.lng").string();
        std::mt19937 rng(2024 + static_cast<unsigned>(strings));
        const auto text = [&] {
            std::string s;
            for (int w = 3 + static_cast<int>(rng() % 5); w > 0; --w) {
                if (!s.empty())
                    s += ' ';
                for (int n = 2 + static_cast<int>(rng() % 8); n > 0; --n)
                    s += static_cast<char>((rng() % 9 == 0 ? 'A' : 'a') + rng() % 26);
            }
            return s;
        };
        std::unordered_set<std::string> seen;
        std::string bytes(4, '\0');
        kevra::putInteger(bytes.data(), kLanguages);
        const auto put = [&](const std::string& s) {
            char length[4];
            kevra::putInteger(length, static_cast<uint32_t>(s.size()));
            bytes.append(length, 4);
            bytes += s;
        };
        for (int l = 1; l <= kLanguages; ++l)
            put("LANGUAGE" + std::to_string(l));
        for (int k = 0; k < strings; ++k) {
            std::string native = text();
            while (!seen.insert(native).second)
                native = text();
            put(native);
            nativeBytes += native.size();
            for (int l = 1; l <= kLanguages; ++l) {
                std::string t = text();
                put(t);
                if (l == kTarget)
                    targets.push_back(std::move(t));
            }
            natives.push_back(std::move(native));
        }
        kevra::writeFileAtomically(lng, bytes);
        fileBytes = bytes.size();
        if (peers)
            makePeerFiles();
    }

    ~Catalog()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::string qm() const { return (dir / "catalog.qm").string(); }

    void makePeerFiles()
    {
        {
            std::ofstream ts(dir / "catalog.ts");
            ts << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"de\">\n"
                  "<context>\n<name>Bench</name>\n";
            for (size_t k = 0; k < natives.size(); ++k)
                ts << "<message><source>" << xmlEscaped(natives[k]) << "</source><translation>"
                   << xmlEscaped(targets[k]) << "</translation></message>\n";
            ts << "</context>\n</TS>\n";
        }
        {
            std::ofstream po(dir / "catalog.po");
            po << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
            for (size_t k = 0; k < natives.size(); ++k)
                po << "msgid \"" << natives[k] << "\"\nmsgstr \"" << targets[k] << "\"\n\n";
        }
        haveQm = std::string(LRELEASE).size() > 0
              && runQuietly({LRELEASE, "-silent", (dir / "catalog.ts").string(), "-qm", qm()});
        if (!haveQm)
            std::fprintf(stderr, "QTranslator skipped: no lrelease (package qt6-l10n-tools)\n");
        fs::create_directories(dir / "C.UTF-8" / "LC_MESSAGES");
        haveMo = std::string(MSGFMT).size() > 0
              && runQuietly({MSGFMT, "-o", (dir / "C.UTF-8" / "LC_MESSAGES" / "bench.mo").string(),
                             (dir / "catalog.po").string()});
        if (!haveMo)
            std::fprintf(stderr, "gettext skipped: no msgfmt (package gettext)\n");
    }
};

Catalog& catalog(int strings)
{
    static std::map<int, std::unique_ptr<Catalog>> all;
    auto& c = all[strings];
    if (!c)
        c = std::make_unique<Catalog>(strings, strings == g_strings);
    return *c;
}

enum Kind { Hit, Miss };

// Texts drawn at random from the whole table, or texts it lacks.
std::vector<std::string> queries(const Catalog& c, Kind kind)
{
    std::mt19937 rng(kind == Hit ? 11 : 12);
    std::vector<std::string> out;
    for (int i = 0; i < 1 << 16; ++i) {
        const std::string& native = c.natives[rng() % c.natives.size()];
        out.push_back(kind == Hit ? native : native + " 0" + std::to_string(rng() % 1000));
    }
    return out;
}

// The texts of a run of lookups, in each peer's own form (UTF-8 for
// QTranslator, gettext and Kevra's table, UTF-16 QStrings for TKevra), laid
// one after another in one block as a program's own texts lie: every peer
// reads its keys the same way, so none pays a cache miss for its key that
// another does not.
struct QueryBlock {
    std::string bytes;                   // the texts, each followed by a zero
    std::vector<std::string_view> texts; // into bytes
    std::u16string units;
    std::vector<QString> strings; // QString::fromRawData into units

    QueryBlock(const Catalog& c, Kind kind)
    {
        const std::vector<std::string> all = queries(c, kind);
        std::vector<size_t> at;
        for (const std::string& q : all) {
            at.push_back(bytes.size());
            bytes += q;
            bytes += '\0';
        }
        for (size_t i = 0; i < all.size(); ++i)
            texts.emplace_back(bytes.data() + at[i], all[i].size());
        std::vector<std::pair<size_t, qsizetype>> unitsAt;
        for (const std::string& q : all) {
            const QString s = QString::fromStdString(q);
            unitsAt.emplace_back(units.size(), s.size());
            units.append(reinterpret_cast<const char16_t*>(s.constData()), static_cast<size_t>(s.size()));
            units += u'\0';
        }
        for (const auto& [at, length] : unitsAt)
            strings.push_back(QString::fromRawData(reinterpret_cast<const QChar*>(units.data() + at), length));
    }
    QueryBlock(const QueryBlock&) = delete; // the views point into the block
    size_t size() const { return texts.size(); }
};

// Nanoseconds per lookup, by name.
std::map<std::string, double> g_ns;

template <typename Lookup>
void timeLookups(benchmark::State& state, const std::string& name, size_t count, Lookup lookup)
{
    size_t i = 0;
    const auto start = Clock::now();
    for (auto _ : state)
        lookup(i++ & (count - 1));
    const double seconds = secondsSince(start);
    state.SetItemsProcessed(state.iterations());
    g_ns[name] = seconds * 1e9 / static_cast<double>(state.iterations());
}

struct KevraSide {
    TKevra kevra;
    QueryBlock texts[2];
    explicit KevraSide(const Catalog& c) : texts{{c, Hit}, {c, Miss}}
    {
        kevra.LoadLanguageList(QString::fromStdString(c.lng));
        kevra.SetLanguage(kTarget);
    }
};

void BM_Kevra(benchmark::State& state)
{
    static std::map<int64_t, std::unique_ptr<KevraSide>> sides;
    auto& slot = sides[state.range(0)];
    if (!slot)
        slot = std::make_unique<KevraSide>(catalog(static_cast<int>(state.range(0))));
    KevraSide& side = *slot;
    const auto kind = static_cast<Kind>(state.range(1));
    const auto& texts = side.texts[kind];
    QString result;
    timeLookups(state, std::string("kevra ") + (kind == Hit ? "hit " : "miss ") + std::to_string(state.range(0)),
                texts.size(), [&](size_t i) {
                    side.kevra.Translate(texts.strings[i], 0, result);
                    benchmark::DoNotOptimize(result.constData());
                });
}

void BM_KevraList(benchmark::State& state)
{
    // TranslateTStrings over lists of 64 of the same texts, ns per text. A
    // list holds its own strings, as a program's list does: each is made
    // before the call and freed after it, outside the time counted.
    static std::map<int64_t, std::unique_ptr<KevraSide>> sides;
    auto& slot = sides[g_strings];
    if (!slot)
        slot = std::make_unique<KevraSide>(catalog(g_strings));
    KevraSide& side = *slot;
    constexpr size_t kLines = 64;
    const auto& texts = side.texts[Hit].strings;
    size_t from = 0;
    double seconds = 0;
    for (auto _ : state) {
        QStringList list;
        list.reserve(kLines);
        for (size_t i = 0; i < kLines; ++i, from = (from + 1) & (texts.size() - 1))
            list.append(QString(texts[from].constData(), texts[from].size()));
        const auto start = Clock::now();
        side.kevra.TranslateTStrings(list, 0);
        seconds += secondsSince(start);
        benchmark::DoNotOptimize(list.constData());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLines));
    g_ns["kevra list hit"] = seconds * 1e9 / static_cast<double>(state.iterations() * kLines);
}

void BM_KevraBytes(benchmark::State& state)
{
    // The component's table on its own, without the QString layer.
    static kevra::TranslationTable table;
    static const bool loaded =
        kevra::loadLanguageList(catalog(g_strings).lng, table).status == kevra::LoadResult::Loaded;
    static const QueryBlock texts[2] = {{catalog(g_strings), Hit}, {catalog(g_strings), Miss}};
    if (!loaded) {
        state.SkipWithError("the word list did not load");
        return;
    }
    const auto kind = static_cast<Kind>(state.range(0));
    std::string storage;
    std::string_view result;
    timeLookups(state, std::string("kevra bytes ") + (kind == Hit ? "hit" : "miss"), texts[kind].size(), [&](size_t i) {
        table.lookup(texts[kind].texts[i], 0, kTarget, {}, result, storage);
        benchmark::DoNotOptimize(result.data());
    });
}

void BM_QTranslator(benchmark::State& state)
{
    Catalog& c = catalog(g_strings);
    if (!c.haveQm) {
        state.SkipWithError("no lrelease");
        return;
    }
    static QTranslator translator;
    static const bool loaded = translator.load(QString::fromStdString(c.qm()));
    static const QueryBlock texts[2] = {{c, Hit}, {c, Miss}};
    if (!loaded) {
        state.SkipWithError("the .qm did not load");
        return;
    }
    const auto kind = static_cast<Kind>(state.range(0));
    timeLookups(state, std::string("qt ") + (kind == Hit ? "hit" : "miss"), texts[kind].size(), [&](size_t i) {
        QString result = translator.translate("Bench", texts[kind].texts[i].data());
        benchmark::DoNotOptimize(result.constData());
    });
}

void BM_Gettext(benchmark::State& state)
{
    Catalog& c = catalog(g_strings);
    if (!c.haveMo) {
        state.SkipWithError("no msgfmt");
        return;
    }
    static const bool bound = [&] {
        ::unsetenv("LANGUAGE");
        ::setlocale(LC_ALL, "C.UTF-8");
        ::bindtextdomain("bench", c.dir.c_str());
        return std::strcmp(::dgettext("bench", c.natives[0].c_str()), c.targets[0].c_str()) == 0;
    }();
    static const QueryBlock texts[2] = {{c, Hit}, {c, Miss}};
    if (!bound) {
        state.SkipWithError("gettext found no translation");
        return;
    }
    const auto kind = static_cast<Kind>(state.range(0));
    timeLookups(state, std::string("gettext ") + (kind == Hit ? "hit" : "miss"), texts[kind].size(), [&](size_t i) {
        benchmark::DoNotOptimize(::dgettext("bench", texts[kind].texts[i].data()));
    });
}

BENCHMARK(BM_Kevra)->Name("lookup/kevra_qstring")->ArgsProduct({{10000, 100000}, {Hit, Miss}});
BENCHMARK(BM_KevraList)->Name("lookup/kevra_tstrings");
BENCHMARK(BM_KevraBytes)->Name("lookup/kevra_bytes")->DenseRange(Hit, Miss);
BENCHMARK(BM_QTranslator)->Name("lookup/qtranslator")->DenseRange(Hit, Miss);
BENCHMARK(BM_Gettext)->Name("lookup/gettext")->DenseRange(Hit, Miss);

// --- figures measured in rounds, printed after the lookups ---------------

long residentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * ::sysconf(_SC_PAGESIZE);
}

// Resident growth of a fresh process (this program in the mode below) that
// loads the list and builds every index a program translating from
// language 0 uses (whole texts and substrings, case folded).
double componentMemory(const Catalog& c)
{
    static const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string out = (c.dir / "memory.txt").string();
    if (runProgram({self, "--component-memory", c.lng}, out) < 0)
        return -1;
    std::ifstream in(out);
    double grown = -1;
    in >> grown;
    return grown / static_cast<double>(c.fileBytes);
}

int componentMemoryChild(const std::string& file)
{
    const long before = residentBytes();
    auto* kevra = new TKevra;
    if (!kevra->LoadLanguageList(QString::fromStdString(file)))
        return 1;
    kevra->SetLanguage(1);
    kevra->SetSearchSubStrings(true);
    benchmark::DoNotOptimize(kevra->Translate("x", 0));
    benchmark::DoNotOptimize(kevra->Translate("Kevra", 0));
    std::printf("%ld\n", residentBytes() - before);
    return 0;
}

// Last-level cache misses per lookup, counted by valgrind's cache simulator:
// this program run again in the mode below, with and without the lookups.
double missesPerLookup(const Catalog& c, const char* mode)
{
    static const std::string self = fs::read_symlink("/proc/self/exe").string();
    const auto count = [&](const char* what) -> double {
        const std::string out = (c.dir / (std::string("cg.") + what)).string();
        if (runProgram({VALGRIND, "-q", "--tool=cachegrind", "--cache-sim=yes", "--LL=1048576,16,64",
                        "--cachegrind-out-file=" + out, self, "--count-misses", c.lng, what},
                       "/dev/null")
            < 0)
            return -1;
        std::ifstream in(out);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("summary:", 0) != 0)
                continue;
            std::vector<double> v;
            for (size_t at = 8; at < line.size();) {
                char* end = nullptr;
                v.push_back(std::strtod(line.c_str() + at, &end));
                at = static_cast<size_t>(end - line.c_str());
                if (end == line.c_str() || at >= line.size())
                    break;
            }
            // Ir I1mr ILmr Dr D1mr DLmr Dw D1mw DLmw
            return v.size() >= 9 ? v[5] + v[8] : -1;
        }
        return -1;
    };
    const double with = count(mode), without = count((std::string("none-") + mode).c_str());
    return with < 0 || without < 0 ? -1 : (with - without) / 100000.0;
}

// The child side of missesPerLookup: 100,000 lookups of texts drawn at
// random from the table, whole or inside a longer text; "none-whole" and
// "none-substring" do the same work on the same texts but the lookups.
int countMisses(const std::string& file, const std::string& mode)
{
    kevra::TranslationTable table;
    if (kevra::loadLanguageList(file, table).status != kevra::LoadResult::Loaded)
        return 1;
    const bool substring = mode.ends_with("substring");
    const bool lookups = !mode.starts_with("none");
    const kevra::TranslateOptions options{false, false, substring};
    std::mt19937 rng(3);
    std::string storage;
    std::string_view result;
    // Build the indexes and decide the text encoding (a substring hit needs
    // it) before counting starts to matter: in every mode, so that one-time
    // work falls out of the difference.
    table.lookup("0 " + std::string(table.entry(0, 0)), 0, kTarget, {false, false, true}, result, storage);
    // The texts, made before counting: the lookups' own misses are what is
    // left of the difference between the modes.
    std::vector<std::string> texts;
    texts.reserve(100000);
    for (int i = 0; i < 100000; ++i)
        texts.push_back((substring ? "0 " : "")
                        + std::string(table.entry(0, static_cast<int>(rng() % static_cast<unsigned>(table.stringCount())))));
    std::vector<std::string> copies = texts; // evicts the table's lines the texts came from
    size_t sum = copies.size();
    for (const std::string& text : texts) {
        if (lookups)
            table.lookup(text, 0, kTarget, options, result, storage);
        sum += result.size() + static_cast<unsigned char>(text.back()); // the text's bytes, in both modes
    }
    return sum == 1 ? 2 : 0;
}

double threadSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// TKevra and QTranslator in turns, a run of 4,096 lookups each, the same
// texts for both, each run timed by this thread's processor time and the
// one to go first changing every round: the ratio then holds while the
// machine speeds up or slows down, which the figures of runs made minutes
// apart do not.
void printInTurns(const Catalog& c)
{
    if (!c.haveQm)
        return;
    TKevra kevra;
    QTranslator translator;
    if (!kevra.LoadLanguageList(QString::fromStdString(c.lng)) || !translator.load(QString::fromStdString(c.qm())))
        return;
    kevra.SetLanguage(kTarget);
    constexpr size_t kRun = 4096;
    constexpr int kRounds = 64;
    for (const Kind kind : {Hit, Miss}) {
        const QueryBlock texts(c, kind);
        QString result;
        kevra.Translate(texts.strings[0], 0, result); // builds the index
        std::vector<double> ratios;
        for (int round = 0; round < kRounds; ++round) {
            const size_t from = static_cast<size_t>(round) * kRun % texts.size();
            const auto timeKevra = [&] {
                const double start = threadSeconds();
                for (size_t i = from; i < from + kRun; ++i) {
                    kevra.Translate(texts.strings[i], 0, result);
                    benchmark::DoNotOptimize(result.constData());
                }
                return threadSeconds() - start;
            };
            const auto timeQt = [&] {
                const double start = threadSeconds();
                for (size_t i = from; i < from + kRun; ++i) {
                    QString translated = translator.translate("Bench", texts.texts[i].data());
                    benchmark::DoNotOptimize(translated.constData());
                }
                return threadSeconds() - start;
            };
            double k = 0, q = 0;
            if (round % 2 == 0)
                k = timeKevra(), q = timeQt();
            else
                q = timeQt(), k = timeKevra();
            ratios.push_back(q / k);
        }
        const Spread r = spreadOf(ratios);
        std::printf("  %-5s in turns, %d rounds of %zu: QTranslator's time / Kevra's %.2fx / %.2fx / %.2fx (min / median / "
                    "max)\n",
                    kind == Hit ? "hit" : "miss", kRounds, kRun, r.min, r.median, r.max);
    }
}

void printFigures()
{
    Catalog& c = catalog(g_strings);
    std::printf("\nCatalog: %d native strings x %d languages, %.1f MB (native text %.1f MB)\n", g_strings, kLanguages,
                static_cast<double>(c.fileBytes) / 1e6, static_cast<double>(c.nativeBytes) / 1e6);

    // Load in-process, interleaved rounds.
    std::vector<double> plain, kevra, qt;
    auto buffer = std::make_unique_for_overwrite<char[]>(c.fileBytes);
    for (int round = 0; round < 7; ++round) {
        auto start = Clock::now();
        plainRead(c.lng, buffer.get(), c.fileBytes);
        benchmark::DoNotOptimize(buffer.get());
        plain.push_back(secondsSince(start));
        {
            TKevra k;
            start = Clock::now();
            k.LoadLanguageList(QString::fromStdString(c.lng));
            kevra.push_back(secondsSince(start));
        }
        if (c.haveQm) {
            QTranslator t;
            start = Clock::now();
            benchmark::DoNotOptimize(t.load(QString::fromStdString(c.qm())));
            qt.push_back(secondsSince(start));
        }
    }
    const auto ms = [](Spread s) {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f / %.2f / %.2f ms", s.min * 1e3, s.median * 1e3, s.max * 1e3);
        return std::string(text);
    };
    const Spread sp = spreadOf(plain), sk = spreadOf(kevra);
    std::printf("\n%-52s %s\n", "load in-process (min / median / max of 7)", "");
    std::printf("  %-50s %s\n", "plain read() into a ready buffer", ms(sp).c_str());
    std::printf("  %-50s %s  = %.2fx the read (min), %.2fx (median)\n", "TKevra::LoadLanguageList", ms(sk).c_str(),
                sk.min / sp.min, sk.median / sp.median);
    if (!qt.empty())
        std::printf("  %-50s %s (maps the .qm)\n", "QTranslator::load", ms(spreadOf(qt)).c_str());

    // Fresh processes.
    std::vector<double> cat, translate, dumpOut, catOut;
    const std::string out = (c.dir / "out.tsv").string();
    for (int round = 0; round < 5; ++round) {
        cat.push_back(runProgram({"/bin/cat", c.lng}, "/dev/null"));
        translate.push_back(runProgram({BRIXO_LNG, "translate", c.lng, "--language", std::to_string(kTarget),
                                        c.natives[static_cast<size_t>(round) * 7919 % c.natives.size()]},
                                       "/dev/null"));
        catOut.push_back(runProgram({"/bin/cat", c.lng}, out));
        dumpOut.push_back(runProgram({BRIXO_LNG, "dump", c.lng}, out));
    }
    const Spread sc = spreadOf(cat), st = spreadOf(translate), sco = spreadOf(catOut), sd = spreadOf(dumpOut);
    std::printf("\nfresh process, its processor time (min / median / max of 5)\n");
    std::printf("  %-50s %s\n", "cat FILE > /dev/null", ms(sc).c_str());
    std::printf("  %-50s %s  = %.2fx cat (min), %.2fx (median)\n", "brixo-lng translate FILE TEXT (one whole text)",
                ms(st).c_str(), st.min / sc.min, st.median / sc.median);
    std::printf("  %-50s %s\n", "cat FILE > OUT", ms(sco).c_str());
    std::printf("  %-50s %s  = %.2fx cat (min), %.2fx (median)\n", "brixo-lng dump FILE > OUT", ms(sd).c_str(),
                sd.min / sco.min, sd.median / sco.median);

    // Memory.
    std::printf("\nmemory: the loaded component (whole-text hash and substring index built) grows the process by "
                "%.2fx the file\n",
                componentMemory(c));

    // The substring index at 10,000 and 100,000 strings, timed by the
    // building thread's processor time: on a machine shared with other work
    // a build longer than a time slice is interrupted, a short one seldom,
    // and wall time would charge the waits to the larger build.
    {
        std::vector<std::string_view> all(c.natives.begin(), c.natives.end());
        const size_t small = std::min<size_t>(10000, all.size());
        const std::vector<std::string_view> few(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(small));
        std::vector<double> t10, t100;
        size_t memory = 0;
        for (int round = 0; round < 7; ++round) {
            double start = threadSeconds();
            { kevra::SubstringIndex index(few, true); benchmark::DoNotOptimize(&index); }
            t10.push_back(threadSeconds() - start);
            start = threadSeconds();
            kevra::SubstringIndex index(all, true);
            t100.push_back(threadSeconds() - start);
            memory = index.memoryBytes();
        }
        const Spread a = spreadOf(t10), b = spreadOf(t100);
        std::printf("\nsubstring index build, processor time (min / median of 7): %zu strings %.2f / %.2f ms, %zu strings "
                    "%.2f / %.2f ms: %.1fx / %.1fx for %.0fx the strings; memory %.2fx the native text\n",
                    small, a.min * 1e3, a.median * 1e3, all.size(), b.min * 1e3, b.median * 1e3, b.min / a.min,
                    b.median / a.median, static_cast<double>(all.size()) / static_cast<double>(small),
                    static_cast<double>(memory) / static_cast<double>(c.nativeBytes));
    }

    // Lookups.
    const auto ns = [](const std::string& name) {
        const auto it = g_ns.find(name);
        return it == g_ns.end() ? 0.0 : it->second;
    };
    const std::string n = std::to_string(g_strings);
    std::printf("\nlookups of texts drawn at random from the whole table, ns each (ratio > 1: Kevra faster)\n");
    for (const char* kind : {"hit", "miss"}) {
        const double k = ns(std::string("kevra ") + kind + " " + n), kb = ns(std::string("kevra bytes ") + kind);
        const double q = ns(std::string("qt ") + kind), g = ns(std::string("gettext ") + kind);
        std::printf("  %-5s Kevra QString %6.0f | bytes %6.0f | QTranslator %6.0f (%.2fx) | gettext %6.0f (%.2fx of "
                    "Kevra bytes)\n",
                    kind, k, kb, q, k > 0 ? q / k : 0.0, g, kb > 0 ? g / kb : 0.0);
    }
    if (const double list = ns("kevra list hit"); list > 0)
        std::printf("  hit   TranslateTStrings of 64 lines %6.0f per line (%.2fx one Translate at a time)\n", list,
                    ns(std::string("kevra hit ") + n) / list);
    printInTurns(c);
    const double h10 = ns("kevra hit 10000"), h100 = ns("kevra hit " + n);
    if (h10 > 0)
        std::printf("  random hit, %s strings / 10000 strings: %.2fx (the memory hierarchy)\n", n.c_str(), h100 / h10);

    if (std::string(VALGRIND).empty()) {
        std::printf("\ncache misses: skipped (no valgrind)\n");
    } else {
        std::printf("\nlast-level cache misses per lookup (valgrind, 1 MB LL): whole-text hit %.2f, substring hit %.2f\n",
                    missesPerLookup(c, "whole"), missesPerLookup(c, "substring"));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--count-misses")
        return countMisses(argv[2], argv[3]);
    if (argc == 3 && std::string(argv[1]) == "--component-memory")
        return componentMemoryChild(argv[2]);
    keepFreedMemory();
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--strings=", 10) == 0)
            g_strings = std::max(10000, std::atoi(argv[i] + 10));
        else
            rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());
    QCoreApplication app(restCount, rest.data());
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data()))
        return 1;
    catalog(g_strings);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printFigures();
    return 0;
}
