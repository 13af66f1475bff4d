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
// Then the same on real data: a real-shaped catalog (interface texts of
// real lengths in UTF-8, ten scripts, real_catalog.h) and Qt's own German
// catalog (qtbase_de.qm through lconvert and `brixo-lng import`): first use
// (load, choose the language by name, first lookup) against read() and the
// peers, whole one-text programs (one_text_kevra, one_text_qt), memory
// split into anonymous and file-backed, random lookups in turns, and
// `brixo-lng dump` against `cat` with the peak resident size.
//
//   build/bench/bench_kevra_peers [--strings=N] [--real-only | --lookups-only | --start-only]
//                                 [--benchmark_filter=...]
//
// --real-only: the real-data figures alone; --lookups-only: of those, the
// lookups through the public API alone; --start-only: first use and the
// one-text programs alone. KEVRA_PEERS_QUICK=1: a quarter of
// the rounds and no cache simulation, for a first look.

#include "cpu_time.h"
#include "kevra/core/file_bytes.h"
#include "kevra/core/substring_index.h"
#include "kevra/core/translation_table.h"
#include "kevra/kevra.h"
#include "plain_read.h"
#include "real_catalog.h"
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
#include <sstream>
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
    return runProgramUsage(argv, "/dev/null", "/dev/null").seconds >= 0;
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

    std::vector<std::string> names; // of the languages, 1 to kLanguages
    bool utf8 = false;

    // ASCII pseudo-words, or (utf8) interface texts of real lengths with
    // their translations in ten scripts (real_catalog.h).
    Catalog(int strings, bool peers, bool utf8Texts = false) : utf8(utf8Texts)
    {
        std::string tmpl = (fs::temp_directory_path() / "kevra-peers-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        dir = tmpl;
        lng = (dir / "catalog.lng").string();
        std::mt19937 rng(2024 + static_cast<unsigned>(strings) + (utf8 ? 1 : 0));
        const auto ascii = [&] {
            std::string s;
            for (int w = 3 + static_cast<int>(rng() % 5); w > 0; --w) {
                if (!s.empty())
                    s += ' ';
                for (int n = 2 + static_cast<int>(rng() % 8); n > 0; --n)
                    s += static_cast<char>((rng() % 9 == 0 ? 'A' : 'a') + rng() % 26);
            }
            return s;
        };
        // A translation has about the words of its native string.
        int words = 0;
        const auto text = [&](int language) {
            if (!utf8)
                return ascii();
            if (language == 0)
                return realcatalog::text(rng, nullptr, words = realcatalog::wordCount(rng));
            const int w = std::max(1, words + static_cast<int>(rng() % 3) - 1);
            return realcatalog::text(rng, &realcatalog::scripts()[static_cast<size_t>(language - 1)], w);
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
        for (int l = 1; l <= kLanguages; ++l) {
            names.push_back(utf8 ? realcatalog::scripts()[static_cast<size_t>(l - 1)].name : "LANGUAGE" + std::to_string(l));
            put(names.back());
        }
        for (int k = 0; k < strings; ++k) {
            std::string native = text(0);
            while (!seen.insert(native).second)
                native = text(0);
            put(native);
            nativeBytes += native.size();
            for (int l = 1; l <= kLanguages; ++l) {
                std::string t = text(l);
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
            // The texts hold no quote, backslash or control to escape.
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

// The real-shaped catalog, with its peers' files.
Catalog& utf8Catalog()
{
    static Catalog c(g_strings, true, true);
    return c;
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
// this program run again with `flag` in `mode`, and in "none-" `mode`, the
// same run without the lookups.
double cachegrindMissesPerLookup(const Catalog& c, const char* flag, const std::string& mode)
{
    static const std::string self = fs::read_symlink("/proc/self/exe").string();
    const auto count = [&](const std::string& what) -> double {
        const std::string out = (c.dir / ("cg." + what)).string();
        if (runProgram({VALGRIND, "-q", "--tool=cachegrind", "--cache-sim=yes", "--LL=1048576,16,64",
                        "--cachegrind-out-file=" + out, self, flag, c.lng, what},
                       "/dev/null")
            < 0)
            return -1;
        std::ifstream in(out);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("summary:", 0) != 0)
                continue;
            std::istringstream fields(line.substr(8));
            std::vector<double> v;
            for (double x; fields >> x;)
                v.push_back(x);
            // Ir I1mr ILmr Dr D1mr DLmr Dw D1mw DLmw
            return v.size() >= 9 ? v[5] + v[8] : -1;
        }
        return -1;
    };
    const double with = count(mode), without = count("none-" + mode);
    return with < 0 || without < 0 ? -1 : (with - without) / 100000.0;
}

// Through the byte API, in the mode below.
double missesPerLookup(const Catalog& c, const char* mode)
{
    return cachegrindMissesPerLookup(c, "--count-misses", mode);
}

// The child side of missesPerLookup: 100,000 lookups of texts drawn at
// random from the table, whole or inside a longer text; "none-whole" and
// "none-substring" do the same work on the same texts but the lookups.
int countMisses(const std::string& file, const std::string& mode)
{
    kevra::TranslationTable table;
    if (kevra::loadLanguageList(file, table).status != kevra::LoadResult::Loaded)
        return 1;
    // The first lookups after a load scan instead of building the index:
    // without this, the run with lookups would count the index's build.
    table.scanBeforeIndexing(0);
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

// The public API's side of the same count, on a real catalog: 100,000
// lookups through TKevra::Translate (QString in, QString out, the result
// reused) or QTranslator::translate on the .qm beside the list (UTF-8 in,
// QString out), of texts drawn at random from the table ("hit") or texts it
// lacks ("miss"); "none-..." does the same work on the same texts but the
// lookups. Also what a profiler is pointed at: this mode alone, nothing else.
int countApiMisses(const std::string& file, const std::string& mode)
{
    const bool lookups = !mode.starts_with("none-");
    const std::string what = lookups ? mode : mode.substr(5);
    const bool qt = what.starts_with("qt-");
    const bool hit = what.ends_with("-hit");
    TKevra kevra;
    QTranslator translator;
    kevra::TranslationTable table; // for the texts alone
    if (kevra::loadLanguageList(file, table).status != kevra::LoadResult::Loaded
        || (qt ? !translator.load(QString::fromStdString(fs::path(file).replace_extension(".qm").string()))
               : !kevra.LoadLanguageList(QString::fromStdString(file))))
        return 1;
    if (!qt)
        kevra.SetLanguage(kTarget);
    std::mt19937 rng(hit ? 13 : 14);
    std::vector<std::string> texts;
    texts.reserve(100000);
    for (int i = 0; i < 100000; ++i) {
        std::string text(table.entry(0, static_cast<int>(rng() % static_cast<unsigned>(table.stringCount()))));
        texts.push_back(hit ? text : text + " 0" + std::to_string(rng() % 1000));
    }
    std::vector<QString> strings;
    strings.reserve(texts.size());
    for (const std::string& text : texts)
        strings.push_back(QString::fromStdString(text));
    QString result;
    // The index is built, and the result string has its room, before
    // counting matters: the first lookups after a load scan the native
    // strings (TranslationTable::scanBeforeIndexing), the next builds it.
    for (int i = 0; i < 8; ++i)
        kevra.Translate(strings[static_cast<size_t>(i)], 0, result);
    std::vector<std::string> copies = texts; // evicts the table's lines the texts came from
    size_t sum = copies.size();
    for (size_t i = 0; i < texts.size(); ++i) {
        if (lookups && qt) {
            const QString translated = translator.translate("Bench", texts[i].c_str());
            sum += static_cast<size_t>(translated.size());
        } else if (lookups) {
            kevra.Translate(strings[i], 0, result);
            sum += static_cast<size_t>(result.size());
        }
        // The texts' own lines (both forms, first and last character) are
        // read in every mode: what is left is the lookups' own.
        sum += static_cast<size_t>(strings[i].size()) + strings[i].front().unicode() + strings[i].back().unicode()
             + static_cast<unsigned char>(texts[i].front()) + static_cast<unsigned char>(texts[i].back());
    }
    return sum == 1 ? 2 : 0;
}

// Through the public API (countApiMisses): kind "kevra-hit", "kevra-miss",
// "qt-hit" or "qt-miss".
double apiMissesPerLookup(const Catalog& c, const std::string& kind)
{
    return cachegrindMissesPerLookup(c, "--count-api-misses", kind);
}

// Times Kevra and QTranslator by turns, each going first in every other
// round so that a drift of the machine moves both alike, and prints the
// spread of the rounds' ratios (QTranslator's time over Kevra's).
template <typename TimeKevra, typename TimeQt>
void printTurns(Kind kind, int rounds, size_t run, const TimeKevra& timeKevra, const TimeQt& timeQt)
{
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        double k = 0, q = 0;
        if (round % 2 == 0)
            k = timeKevra(round), q = timeQt(round);
        else
            q = timeQt(round), k = timeKevra(round);
        ratios.push_back(q / k);
    }
    const Spread r = spreadOf(ratios);
    std::printf("  %-5s in turns, %d rounds of %zu: QTranslator's time / Kevra's %.2fx / %.2fx / %.2fx (min / median / "
                "max)\n",
                kind == Hit ? "hit" : "miss", rounds, run, r.min, r.median, r.max);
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
        const auto timeKevra = [&](int round) {
            const size_t from = static_cast<size_t>(round) * kRun % texts.size();
            const double start = bench::threadCpuSeconds();
            for (size_t i = from; i < from + kRun; ++i) {
                kevra.Translate(texts.strings[i], 0, result);
                benchmark::DoNotOptimize(result.constData());
            }
            return bench::threadCpuSeconds() - start;
        };
        const auto timeQt = [&](int round) {
            const size_t from = static_cast<size_t>(round) * kRun % texts.size();
            const double start = bench::threadCpuSeconds();
            for (size_t i = from; i < from + kRun; ++i) {
                QString translated = translator.translate("Bench", texts.texts[i].data());
                benchmark::DoNotOptimize(translated.constData());
            }
            return bench::threadCpuSeconds() - start;
        };
        printTurns(kind, kRounds, kRun, timeKevra, timeQt);
    }
}

// --- real data: the real-shaped catalog and Qt's own German one ----------

// KEVRA_PEERS_QUICK=1: a quarter of the rounds (at least 3), for a first look.
bool quick()
{
    static const bool q = std::getenv("KEVRA_PEERS_QUICK") != nullptr;
    return q;
}

int roundsOf(int full)
{
    return quick() ? std::max(3, full / 4) : full;
}

// A message as QTranslator looks it up, and its translation.
struct Message {
    std::string context, comment, source, translation;
};

// The quoted text of a PO line ("..." after the keyword), its escapes undone.
std::string poString(const std::string& line)
{
    std::string out;
    const size_t open = line.find('"'), close = line.rfind('"');
    for (size_t i = open + 1; i < close; ++i) {
        if (line[i] != '\\' || i + 1 >= close) {
            out += line[i];
            continue;
        }
        const char e = line[++i];
        out += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
    }
    return out;
}

// The messages of a PO file as lconvert writes a .qm's: msgctxt is
// "context|comment". Plural forms are left out.
std::vector<Message> readPo(const std::string& path)
{
    std::vector<Message> out;
    std::ifstream in(path);
    Message m;
    std::string* last = nullptr;
    bool plural = false;
    const auto flush = [&] {
        if (!m.source.empty() && !m.translation.empty() && !plural)
            out.push_back(m);
        m = {};
        last = nullptr;
        plural = false;
    };
    std::string context;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) {
            flush();
        } else if (line.rfind("msgctxt ", 0) == 0) {
            context = poString(line);
            last = &context;
        } else if (line.rfind("msgid_plural ", 0) == 0) {
            plural = true;
            last = nullptr;
        } else if (line.rfind("msgid ", 0) == 0) {
            const size_t bar = context.find('|');
            m.context = context.substr(0, bar);
            m.comment = bar == std::string::npos ? "" : context.substr(bar + 1);
            context.clear();
            m.source = poString(line);
            last = &m.source;
        } else if (line.rfind("msgstr", 0) == 0) {
            m.translation = poString(line);
            last = &m.translation;
        } else if (line[0] == '"' && last) {
            *last += poString(line);
        }
    }
    flush();
    return out;
}

// Qt's German catalog (qtbase_de.qm) as a word list: lconvert to PO, then
// `brixo-lng import` into a list of one language.
struct QtCatalog {
    fs::path dir;
    std::string lng, qm = QTBASE_DE_QM;
    std::vector<Message> messages;
    size_t fileBytes = 0;
    bool ok = false;

    QtCatalog()
    {
        if (qm.empty() || std::string(LCONVERT).empty()) {
            std::fprintf(stderr, "Qt's catalog skipped: no qtbase_de.qm (package qt6-translations-l10n) or lconvert\n");
            return;
        }
        std::string tmpl = (fs::temp_directory_path() / "kevra-qt-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        dir = tmpl;
        lng = (dir / "qtbase_de.lng").string();
        const std::string po = (dir / "qtbase_de.po").string();
        ok = runQuietly({LCONVERT, "-i", qm, "-o", po}) && runQuietly({BRIXO_LNG, "new", "-l", "Deutsch", "-o", lng})
          && runQuietly({BRIXO_LNG, "import", lng, po, "--language", "Deutsch", "-o", lng});
        messages = readPo(po);
        std::error_code ec;
        fileBytes = static_cast<size_t>(fs::file_size(lng, ec));
        ok = ok && !messages.empty() && !ec;
        if (!ok)
            std::fprintf(stderr, "Qt's catalog skipped: lconvert or brixo-lng import failed\n");
    }
    ~QtCatalog()
    {
        std::error_code ec;
        if (!dir.empty())
            fs::remove_all(dir, ec);
    }
};

QtCatalog& qtCatalog()
{
    static QtCatalog c;
    return c;
}

// What the figures of one catalog need: its files and a text to look up.
struct Subject {
    std::string title;
    std::string lng, language; // the list and the language chosen by name
    size_t fileBytes = 0;
    std::string qm;            // empty: no QTranslator
    std::string moDir;         // empty: no gettext (else <moDir>/C.UTF-8/LC_MESSAGES/bench.mo)
    std::string context, comment, text, translation; // the first lookup
};

Subject subjectOf(const Catalog& c, const std::string& title)
{
    const size_t k = c.natives.size() / 3;
    return {title,          c.lng, c.names[kTarget - 1], c.fileBytes, c.haveQm ? c.qm() : "", c.haveMo ? c.dir.string() : "",
            "Bench",        "",    c.natives[k],          c.targets[k]};
}

Subject subjectOf(const QtCatalog& c)
{
    const Message& m = c.messages[c.messages.size() / 3];
    return {"Qt's qtbase_de (" + std::to_string(c.messages.size()) + " messages)",
            c.lng, "Deutsch", c.fileBytes, c.qm, "", m.context, m.comment, m.source, m.translation};
}

std::string msText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, seconds < 1e-3 ? "%.3f ms" : "%.2f ms", seconds * 1e3);
    return text;
}

// First use in this process, in interleaved rounds timed by this thread's
// processor time: a read() of the file into memory already faulted in;
// Kevra's LoadLanguageList, LanguageByName and first Translate; QTranslator's
// load and first translate; gettext's first dgettext of a domain not yet
// loaded (a new name each round, a link to the same .mo).
void printFirstUse(const Subject& s)
{
    const int rounds = roundsOf(21);
    std::vector<double> read, kevra, qt, gettext;
    auto buffer = std::make_unique<char[]>(s.fileBytes); // zeroed: faulted in
    const QString file = QString::fromStdString(s.lng), language = QString::fromStdString(s.language),
                  text = QString::fromStdString(s.text);
    bool right = true;
    std::vector<std::string> domains;
    if (!s.moDir.empty()) {
        ::unsetenv("LANGUAGE");
        ::setlocale(LC_ALL, "C.UTF-8");
        const fs::path messages = fs::path(s.moDir) / "C.UTF-8" / "LC_MESSAGES";
        static int made = 0;
        for (int r = 0; r < rounds; ++r) {
            domains.push_back("first" + std::to_string(made++));
            std::error_code ec;
            fs::create_hard_link(messages / "bench.mo", messages / (domains.back() + ".mo"), ec);
        }
    }
    for (int r = 0; r < rounds; ++r) {
        double start = bench::threadCpuSeconds();
        plainRead(s.lng, buffer.get(), s.fileBytes);
        benchmark::DoNotOptimize(buffer.get());
        read.push_back(bench::threadCpuSeconds() - start);
        {
            TKevra k;
            QString result;
            start = bench::threadCpuSeconds();
            k.LoadLanguageList(file);
            k.SetLanguage(k.LanguageByName(language));
            k.Translate(text, 0, result);
            kevra.push_back(bench::threadCpuSeconds() - start);
            right = right && result.toStdString() == s.translation;
        }
        if (!s.qm.empty()) {
            QTranslator t;
            start = bench::threadCpuSeconds();
            right = t.load(QString::fromStdString(s.qm)) && right;
            const QString result =
                t.translate(s.context.c_str(), s.text.c_str(), s.comment.empty() ? nullptr : s.comment.c_str());
            qt.push_back(bench::threadCpuSeconds() - start);
            right = right && result.toStdString() == s.translation;
        }
        if (!domains.empty()) {
            const char* domain = domains[static_cast<size_t>(r)].c_str();
            start = bench::threadCpuSeconds();
            ::bindtextdomain(domain, s.moDir.c_str());
            const char* result = ::dgettext(domain, s.text.c_str());
            gettext.push_back(bench::threadCpuSeconds() - start);
            right = right && s.translation == result;
        }
    }
    const Spread sr = spreadOf(read), sk = spreadOf(kevra);
    std::printf("  %-44s read() %s | Kevra %s = %.1fx the read", s.title.c_str(), msText(sr.median).c_str(),
                msText(sk.median).c_str(), sk.median / sr.median);
    if (!qt.empty()) {
        const Spread sq = spreadOf(qt);
        std::printf(" | QTranslator %s: Kevra %.2fx its time", msText(sq.median).c_str(), sk.median / sq.median);
    }
    if (!gettext.empty()) {
        const Spread sg = spreadOf(gettext);
        std::printf(" | gettext %s: Kevra %.2fx", msText(sg.median).c_str(), sk.median / sg.median);
    }
    std::printf("%s\n", right ? "" : "  (A WRONG TRANSLATION CAME BACK)");
}

// Fresh processes that translate one text: Kevra's program against
// QTranslator's, in turns, their processor time.
void printOneText(const Subject& s)
{
    if (s.qm.empty())
        return;
    const int rounds = roundsOf(21);
    const std::vector<std::string> kevraArgs{ONE_TEXT_KEVRA, s.lng, s.language, s.text};
    std::vector<std::string> qtArgs{ONE_TEXT_QT, s.qm, s.context, s.text};
    const std::string out = (fs::temp_directory_path() / ("kevra-one-text-" + std::to_string(::getpid()))).string();
    const auto answer = [&](const std::vector<std::string>& args) {
        if (runProgram(args, out) < 0)
            return std::string("(failed)");
        std::ifstream in(out);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const bool right = answer(kevraArgs) == s.translation && answer(qtArgs) == s.translation;
    std::vector<double> kevra, qt;
    for (int r = 0; r < rounds; ++r) {
        if (r % 2 == 0) {
            kevra.push_back(runProgram(kevraArgs, "/dev/null"));
            qt.push_back(runProgram(qtArgs, "/dev/null"));
        } else {
            qt.push_back(runProgram(qtArgs, "/dev/null"));
            kevra.push_back(runProgram(kevraArgs, "/dev/null"));
        }
    }
    std::remove(out.c_str());
    const Spread sk = spreadOf(kevra), sq = spreadOf(qt);
    std::printf("  %-44s Kevra %s | QTranslator %s: Kevra %.2fx its time%s\n", s.title.c_str(), msText(sk.median).c_str(),
                msText(sq.median).c_str(), sk.median / sq.median, right ? "" : "  (A WRONG TRANSLATION CAME BACK)");
}

// This process's memory from /proc/self/smaps_rollup, in bytes.
struct MemorySplit {
    long rss = 0, anonymous = 0, privateBytes = 0;
};

MemorySplit memorySplit()
{
    MemorySplit m;
    std::ifstream in("/proc/self/smaps_rollup");
    for (std::string line; std::getline(in, line);) { // "Rss:   1234 kB"; the first line names the range
        std::istringstream fields(line);
        std::string key;
        long kb = 0;
        if (!(fields >> key >> kb))
            continue;
        if (key == "Rss:")
            m.rss = kb * 1024;
        else if (key == "Anonymous:")
            m.anonymous = kb * 1024;
        else if (key == "Private_Clean:" || key == "Private_Dirty:")
            m.privateBytes += kb * 1024;
    }
    return m;
}

// The child side of printMemory: what loading and the first lookup added.
// Prints the growth of anonymous memory, of file-backed pages and of
// Private_Clean + Private_Dirty.
int memorySplitChild(const std::string& peer, const std::string& file, const std::string& language,
                     const std::string& text)
{
    const MemorySplit before = memorySplit();
    std::string result;
    auto* kevra = new TKevra; // kept, as a program keeps it
    auto* translator = new QTranslator;
    if (peer == "kevra") {
        if (!kevra->LoadLanguageList(QString::fromStdString(file)))
            return 1;
        kevra->SetLanguage(kevra->LanguageByName(QString::fromStdString(language)));
        result = kevra->Translate(QString::fromStdString(text), 0).toStdString();
    } else {
        if (!translator->load(QString::fromStdString(file)))
            return 1;
        result = translator->translate(language.c_str(), text.c_str()).toStdString(); // language: the context
    }
    benchmark::DoNotOptimize(result.data());
    const MemorySplit after = memorySplit();
    std::printf("%ld %ld %ld\n", after.anonymous - before.anonymous,
                (after.rss - after.anonymous) - (before.rss - before.anonymous), after.privateBytes - before.privateBytes);
    return 0;
}

void printMemory(const Subject& s)
{
    static const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string out = (fs::temp_directory_path() / ("kevra-memory-" + std::to_string(::getpid()))).string();
    const auto measure = [&](const std::vector<std::string>& args, const char* who, size_t fileBytes) {
        if (runProgram(args, out) < 0) {
            std::printf(" | %s: failed", who);
            return;
        }
        std::ifstream in(out);
        double anonymous = 0, file = 0, privateBytes = 0;
        in >> anonymous >> file >> privateBytes;
        const double f = static_cast<double>(fileBytes);
        std::printf(" | %s: anonymous %.1f MB (%.2fx its file), file-backed %.1f MB, Private_* %.1f MB (%.2fx)", who,
                    anonymous / 1e6, anonymous / f, file / 1e6, privateBytes / 1e6, privateBytes / f);
    };
    std::printf("  %-44s", s.title.c_str());
    measure({self, "--memory-split", "kevra", s.lng, s.language, s.text}, "Kevra", s.fileBytes);
    std::error_code ec;
    if (!s.qm.empty())
        measure({self, "--memory-split", "qt", s.qm, s.context, s.text}, "QTranslator",
                static_cast<size_t>(fs::file_size(s.qm, ec)));
    std::printf("\n");
    std::remove(out.c_str());
}

// Lookups of the Qt catalog's own messages drawn at random (hits) and of
// texts it lacks (misses), TKevra (QString in, QString out) and QTranslator
// in turns, as printInTurns does for the generated catalogs.
void printQtInTurns(const QtCatalog& c)
{
    TKevra kevra;
    QTranslator translator;
    if (!kevra.LoadLanguageList(QString::fromStdString(c.lng)) || !translator.load(QString::fromStdString(c.qm)))
        return;
    kevra.SetLanguage(kevra.LanguageByName("Deutsch"));
    constexpr size_t kRun = 4096;
    const int rounds = roundsOf(64);
    for (const Kind kind : {Hit, Miss}) {
        std::mt19937 rng(kind == Hit ? 21 : 22);
        std::vector<const Message*> picked;
        std::vector<std::string> sources;
        std::vector<QString> strings;
        for (size_t i = 0; i < kRun; ++i) {
            picked.push_back(&c.messages[rng() % c.messages.size()]);
            sources.push_back(kind == Hit ? picked.back()->source
                                          : picked.back()->source + " 0" + std::to_string(rng() % 1000));
            strings.push_back(QString::fromStdString(sources.back()));
        }
        QString result;
        kevra.Translate(strings[0], 0, result);
        const auto timeKevra = [&](int) {
            const double start = bench::threadCpuSeconds();
            for (const QString& s : strings) {
                kevra.Translate(s, 0, result);
                benchmark::DoNotOptimize(result.constData());
            }
            return bench::threadCpuSeconds() - start;
        };
        const auto timeQt = [&](int) {
            const double start = bench::threadCpuSeconds();
            for (size_t i = 0; i < kRun; ++i) {
                const Message& m = *picked[i];
                QString translated = translator.translate(m.context.c_str(), sources[i].c_str(),
                                                          m.comment.empty() ? nullptr : m.comment.c_str());
                benchmark::DoNotOptimize(translated.constData());
            }
            return bench::threadCpuSeconds() - start;
        };
        printTurns(kind, rounds, kRun, timeKevra, timeQt);
    }
}

// A program's usage, run by this program started afresh in the mode below:
// a process started by one as large as this keeps that one's peak as its
// own, the kernel counting the peak of the memory it replaced at exec.
ProgramUsage runFromSmallProcess(const std::vector<std::string>& argv, const std::string& out)
{
    static const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string usage = out + ".usage";
    std::vector<std::string> args{self, "--usage-of", out};
    args.insert(args.end(), argv.begin(), argv.end());
    if (runProgram(args, usage) < 0)
        return {};
    std::ifstream in(usage);
    ProgramUsage u;
    in >> u.seconds >> u.peakKilobytes;
    return u;
}

int usageOfChild(int argc, char** argv)
{
    const ProgramUsage u = runProgramUsage(std::vector<std::string>(argv + 3, argv + argc), argv[2]);
    std::printf("%.6f %ld\n", u.seconds, u.peakKilobytes);
    return u.seconds < 0 ? 1 : 0;
}

// `brixo-lng dump` and `dump --utf8` of the real-shaped list against `cat`,
// each writing a file, in turns: processor time and peak resident size.
void printDump(const Catalog& c)
{
    const int rounds = roundsOf(11);
    const std::string out = (c.dir / "dump.out").string();
    const std::vector<std::vector<std::string>> programs = {
        {"/bin/cat", c.lng}, {BRIXO_LNG, "dump", c.lng}, {BRIXO_LNG, "dump", "--utf8", c.lng}};
    const char* names[] = {"cat FILE > OUT", "brixo-lng dump FILE > OUT", "brixo-lng dump --utf8 FILE > OUT"};
    std::vector<std::vector<double>> seconds(programs.size()), peaks(programs.size());
    for (int r = 0; r < rounds; ++r)
        for (size_t p = 0; p < programs.size(); ++p) {
            const ProgramUsage u = runFromSmallProcess(programs[p], out);
            seconds[p].push_back(u.seconds);
            peaks[p].push_back(static_cast<double>(u.peakKilobytes) * 1024);
        }
    const double cat = spreadOf(seconds[0]).median, file = static_cast<double>(c.fileBytes);
    for (size_t p = 0; p < programs.size(); ++p)
        std::printf("  %-44s %s = %.1fx cat | peak %.1f MB = %.2fx the file\n", names[p],
                    msText(spreadOf(seconds[p]).median).c_str(), spreadOf(seconds[p]).median / cat,
                    spreadOf(peaks[p]).median / 1e6, spreadOf(peaks[p]).median / file);
}

// The lookups through the public API on the real catalogs: in turns with
// QTranslator, and their cache misses.
void printRealLookups(Catalog& utf8, QtCatalog& qt)
{
    std::printf("\nrandom lookups through the public API (QString in, QString out), real-shaped UTF-8 catalog\n");
    printInTurns(utf8);
    if (std::string(VALGRIND).empty() || !utf8.haveQm || quick()) {
        std::printf("  cache misses: skipped (no valgrind, no .qm, or KEVRA_PEERS_QUICK)\n");
    } else {
        std::printf("  last-level cache misses per lookup through the public API (valgrind, 1 MB LL): Kevra hit %.2f, "
                    "miss %.2f | QTranslator hit %.2f, miss %.2f\n",
                    apiMissesPerLookup(utf8, "kevra-hit"), apiMissesPerLookup(utf8, "kevra-miss"),
                    apiMissesPerLookup(utf8, "qt-hit"), apiMissesPerLookup(utf8, "qt-miss"));
    }
    if (qt.ok) {
        std::printf("random lookups, Qt's qtbase_de\n");
        printQtInTurns(qt);
    }
}

// The real-data figures; `startOnly`: first use and the one-text programs alone.
void printRealFigures(bool startOnly)
{
    Catalog& ascii = catalog(g_strings);
    Catalog& utf8 = utf8Catalog();
    QtCatalog& qt = qtCatalog();
    std::printf("\n== Real data ==\nreal-shaped catalog: %d interface texts x %d languages in UTF-8, %.1f MB (native text "
                "%.1f MB)\n",
                g_strings, kLanguages, static_cast<double>(utf8.fileBytes) / 1e6,
                static_cast<double>(utf8.nativeBytes) / 1e6);
    std::vector<Subject> subjects{subjectOf(ascii, "ASCII catalog"), subjectOf(utf8, "real-shaped UTF-8 catalog")};
    if (qt.ok)
        subjects.push_back(subjectOf(qt));
    std::printf("\nfirst use: load + choose the language by name + first lookup, this thread's processor time, medians of "
                "%d interleaved rounds\n",
                roundsOf(21));
    for (const Subject& s : subjects)
        printFirstUse(s);
    std::printf("\nwhole program translating one text (load, choose by name, translate), a fresh process's processor time, "
                "medians of %d interleaved runs\n",
                roundsOf(21));
    for (const Subject& s : subjects)
        printOneText(s);
    if (startOnly)
        return;
    std::printf("\nmemory a fresh process gains by loading and the first lookup (/proc/self/smaps_rollup)\n");
    for (const Subject& s : subjects)
        printMemory(s);
    printRealLookups(utf8, qt);
    std::printf("\ndump of the real-shaped UTF-8 list, a fresh process's processor time, medians of %d interleaved runs\n",
                roundsOf(11));
    printDump(utf8);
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
            double start = bench::threadCpuSeconds();
            { kevra::SubstringIndex index(few, true); benchmark::DoNotOptimize(&index); }
            t10.push_back(bench::threadCpuSeconds() - start);
            start = bench::threadCpuSeconds();
            kevra::SubstringIndex index(all, true);
            t100.push_back(bench::threadCpuSeconds() - start);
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
    if (argc == 4 && std::string(argv[1]) == "--count-api-misses")
        return countApiMisses(argv[2], argv[3]);
    if (argc == 3 && std::string(argv[1]) == "--component-memory")
        return componentMemoryChild(argv[2]);
    if (argc >= 4 && std::string(argv[1]) == "--usage-of")
        return usageOfChild(argc, argv);
    if (argc == 6 && std::string(argv[1]) == "--memory-split")
        return memorySplitChild(argv[2], argv[3], argv[4], argv[5]);
    keepFreedMemory();
    std::vector<char*> rest;
    bool realOnly = false, lookupsOnly = false, startOnly = false;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--strings=", 10) == 0)
            g_strings = std::max(10000, std::atoi(argv[i] + 10));
        else if (std::strcmp(argv[i], "--real-only") == 0)
            realOnly = true;
        else if (std::strcmp(argv[i], "--lookups-only") == 0)
            lookupsOnly = true;
        else if (std::strcmp(argv[i], "--start-only") == 0)
            realOnly = startOnly = true;
        else
            rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());
    QCoreApplication app(restCount, rest.data());
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data()))
        return 1;
    if (lookupsOnly) {
        printRealLookups(utf8Catalog(), qtCatalog());
        benchmark::Shutdown();
        return 0;
    }
    catalog(g_strings);
    if (!realOnly) {
        benchmark::RunSpecifiedBenchmarks();
        printFigures();
    }
    benchmark::Shutdown();
    printRealFigures(startOnly);
    return 0;
}
