// Kevra's start-up and memory on a real-shaped catalog (real_catalog.h:
// 100,000 rows x 10 languages of UTF-8 in many scripts): each figure is
// taken in a fresh process, so page faults are paid as a program pays them,
// in interleaved rounds; medians of the rounds.
//   - first use: LoadLanguageList + LanguageByName + the first whole-text
//     Translate, in thread CPU time, against read() of the file into memory
//     already faulted in, and against QTranslator's load of the same
//     catalog's .qm plus its first lookup (lrelease makes it; skipped
//     without lrelease);
//   - the whole process of a program that translates one text: Kevra
//     against the same program with QTranslator (user + system time);
//   - memory after the first lookup (/proc/self/smaps_rollup): private
//     (anonymous) and file-backed, less what the process held before; and
//     private memory once the whole-text index is built;
//   - the whole-text index's build at 10,000 and 100,000 strings (the first
//     lookups after a load scan instead; here the index is asked for at once).
//
//   build/bench/bench_kevra_load [--rounds=N]
// The children: bench_kevra_load child read|kevra|qt|build FILE [TEXT]

#include "cpu_time.h"
#include "kevra/core/file_bytes.h"
#include "kevra/core/translation_table.h"
#include "kevra/kevra.h"
#include "plain_read.h"
#include "run_program.h"
#include "real_catalog.h"

#include <QString>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

using bench::median;

namespace {

namespace fs = std::filesystem;

constexpr int kChosen = 5; // Russian
constexpr int kLookedUp = 54321;

// Kilobytes of anonymous memory and of file pages the process holds.
struct Memory {
    long anonymous = 0, file = 0;
};

Memory memoryNow()
{
    std::ifstream in("/proc/self/smaps_rollup");
    std::string line;
    long rss = 0;
    Memory m;
    while (std::getline(in, line)) {
        if (line.starts_with("Rss:"))
            rss = std::atol(line.c_str() + 4);
        else if (line.starts_with("Anonymous:"))
            m.anonymous = std::atol(line.c_str() + 10);
    }
    m.file = rss - m.anonymous;
    return m;
}

std::string xmlEscaped(const std::string& s)
{
    std::string out;
    for (char c : s)
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    return out;
}

// --- the children: each prints "name value" lines ---

int childRead(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    const auto size = static_cast<size_t>(st.st_size);
    std::unique_ptr<char[]> buffer(new char[size]);
    // Into memory faulted in, and already read into once: on a virtual
    // machine the first copy into fresh pages costs many times the copy.
    std::memset(buffer.get(), 1, size);
    plainRead(path, buffer.get(), size);
    const double start = bench::threadCpuSeconds();
    plainRead(path, buffer.get(), size);
    std::printf("read %.6f\n", bench::threadCpuSeconds() - start);
    return 0;
}

int childKevra(const std::string& path, const std::string& name, const std::string& text)
{
    const Memory before = memoryNow();
    const double t0 = bench::threadCpuSeconds();
    TKevra kevra;
    kevra.setMessageHandler([](const QString&) {});
    if (!kevra.LoadLanguageList(QString::fromStdString(path)))
        return 1;
    const double t1 = bench::threadCpuSeconds();
    const int language = kevra.LanguageByName(QString::fromStdString(name));
    kevra.SetLanguage(language);
    const double t2 = bench::threadCpuSeconds();
    const QString result = kevra.Translate(QString::fromStdString(text), 0);
    const double t3 = bench::threadCpuSeconds();
    const Memory after = memoryNow();
    if (language != kChosen || result == QString::fromStdString(text))
        return 2;
    std::printf("load %.6f\nchoose %.6f\nfirst %.6f\nall %.6f\nprivate %ld\nfilebacked %ld\n", t1 - t0, t2 - t1,
                t3 - t2, t3 - t0, after.anonymous - before.anonymous, after.file - before.file);
    return 0;
}

int childQt(const std::string& qm, const std::string& text)
{
    const Memory before = memoryNow();
    const double t0 = bench::threadCpuSeconds();
    QTranslator translator;
    if (!translator.load(QString::fromStdString(qm)))
        return 1;
    const QString result = translator.translate("Bench", text.c_str());
    const double t1 = bench::threadCpuSeconds();
    const Memory after = memoryNow();
    if (result.isEmpty())
        return 2;
    std::printf("all %.6f\nprivate %ld\nfilebacked %ld\n", t1 - t0, after.anonymous - before.anonymous,
                after.file - before.file);
    return 0;
}

int childBuild(const std::string& path, const std::string& text)
{
    const Memory before = memoryNow();
    kevra::TranslationTable table;
    if (kevra::loadLanguageList(path, table).status != kevra::LoadResult::Loaded)
        return 1;
    table.scanBeforeIndexing(0); // the index at once, without the first scans
    const double t0 = bench::threadCpuSeconds();
    bool found = false;
    table.Translate(text, 0, kChosen, {}, &found);
    const double t1 = bench::threadCpuSeconds();
    table.Translate(text, 0, kChosen, {}, &found);
    const double t2 = bench::threadCpuSeconds();
    const Memory after = memoryNow();
    std::printf("build %.6f\nprivate %ld\n", (t1 - t0) - (t2 - t1), after.anonymous - before.anonymous);
    return found ? 0 : 2;
}

// --- the parent ---

struct Catalog {
    std::string lng, qm, native, name;
    size_t bytes = 0;
};

Catalog makeCatalog(const fs::path& dir, int rows, bool withQm)
{
    const kevra::WordListContents list = realcatalog::wordList(rows);
    Catalog c;
    c.lng = (dir / ("list" + std::to_string(rows) + ".lng")).string();
    const std::string bytes = kevra::serializeWordList(list);
    kevra::writeFileAtomically(c.lng, bytes);
    c.bytes = bytes.size();
    c.native = list.rows[static_cast<size_t>(std::min(kLookedUp, rows - 1))][0];
    c.name = list.languages[kChosen - 1];
    if (withQm && std::string(LRELEASE).size() > 0) {
        const auto ts = dir / "list.ts";
        {
            std::ofstream out(ts);
            out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"ru\">\n"
                   "<context>\n<name>Bench</name>\n";
            for (const auto& row : list.rows)
                out << "<message><source>" << xmlEscaped(row[0]) << "</source><translation>"
                    << xmlEscaped(row[kChosen]) << "</translation></message>\n";
            out << "</context>\n</TS>\n";
        }
        c.qm = (dir / "list.qm").string();
        if (runProgram({LRELEASE, "-silent", ts.string(), "-qm", c.qm}, "/dev/null") < 0)
            c.qm.clear();
    }
    return c;
}

std::string self;

// Runs a child; its "name value" lines, and "process" its user + system time.
std::map<std::string, double> child(const std::vector<std::string>& args, const fs::path& dir)
{
    std::vector<std::string> argv{self, "child"};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::string out = (dir / "child.out").string();
    const double process = runProgram(argv, out);
    std::map<std::string, double> values;
    if (process < 0) {
        std::fprintf(stderr, "child %s failed\n", args[0].c_str());
        return values;
    }
    values["process"] = process;
    std::ifstream in(out);
    std::string key;
    double value;
    while (in >> key >> value)
        values[key] = value;
    return values;
}

} // namespace

int main(int argc, char** argv)
{
    self = fs::canonical("/proc/self/exe").string();
    if (argc >= 4 && std::strcmp(argv[1], "child") == 0) {
        const std::string mode = argv[2], file = argv[3];
        if (mode == "read")
            return childRead(file);
        if (mode == "kevra" && argc >= 6)
            return childKevra(file, argv[4], argv[5]);
        if (mode == "qt" && argc >= 5)
            return childQt(file, argv[4]);
        if (mode == "build" && argc >= 5)
            return childBuild(file, argv[4]);
        return 3;
    }
    int rounds = 11;
    std::string keep; // --keep=DIR: the catalogs stay there, for a profiler
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
        else if (std::strncmp(argv[i], "--keep=", 7) == 0)
            keep = argv[i] + 7;
    }

    std::string tmpl = (fs::temp_directory_path() / "kevra-load-XXXXXX").string();
    if (keep.empty() && !::mkdtemp(tmpl.data()))
        return 1;
    const fs::path dir = keep.empty() ? fs::path(tmpl) : fs::path(keep);
    fs::create_directories(dir);
    const Catalog large = makeCatalog(dir, 100000, true);
    const Catalog small = makeCatalog(dir, 10000, false);
    std::printf("catalog: 100,000 rows x 10 languages of UTF-8, %.1f MB; %d interleaved rounds, medians\n",
                static_cast<double>(large.bytes) / 1e6, rounds);

    std::map<std::string, std::vector<double>> kevra, qt;
    std::vector<double> reads, build10k, build100k, builtPrivate;
    for (int r = 0; r < rounds; ++r) {
        reads.push_back(child({"read", large.lng}, dir)["read"]);
        for (const auto& [k, v] : child({"kevra", large.lng, large.name, large.native}, dir))
            kevra[k].push_back(v);
        if (!large.qm.empty())
            for (const auto& [k, v] : child({"qt", large.qm, large.native}, dir))
                qt[k].push_back(v);
        build10k.push_back(child({"build", small.lng, small.native}, dir)["build"]);
        auto built = child({"build", large.lng, large.native}, dir);
        build100k.push_back(built["build"]);
        builtPrivate.push_back(built["private"]);
    }
    const double read = median(reads);
    const auto ms = [](double s) { return s * 1e3; };
    std::printf("  read() into faulted memory               %8.2f ms\n", ms(read));
    std::printf("  Kevra LoadLanguageList                   %8.2f ms\n", ms(median(kevra["load"])));
    std::printf("        LanguageByName + SetLanguage       %8.3f ms\n", ms(median(kevra["choose"])));
    std::printf("        first Translate                    %8.2f ms\n", ms(median(kevra["first"])));
    std::printf("        first use (all three)              %8.2f ms = %.2fx the read\n", ms(median(kevra["all"])),
                median(kevra["all"]) / read);
    if (!qt.empty()) {
        std::printf("  QTranslator load + first lookup          %8.2f ms; Kevra's first use is %.2fx it\n",
                    ms(median(qt["all"])), median(kevra["all"]) / median(qt["all"]));
        std::printf("  one-text process: Kevra %.1f ms, QTranslator %.1f ms (user + system): %.2fx\n",
                    ms(median(kevra["process"])), ms(median(qt["process"])),
                    median(kevra["process"]) / median(qt["process"]));
    }
    const double file = static_cast<double>(large.bytes) / 1024;
    std::printf("  memory after the first lookup: Kevra private %.1f MB (%.2fx the file), file-backed %.1f MB\n",
                median(kevra["private"]) / 1024, median(kevra["private"]) / file, median(kevra["filebacked"]) / 1024);
    if (!qt.empty())
        std::printf("                                 QTranslator private %.1f MB, file-backed %.1f MB\n",
                    median(qt["private"]) / 1024, median(qt["filebacked"]) / 1024);
    std::printf("  memory once the whole-text index is built: Kevra private %.1f MB (%.2fx the file)\n",
                median(builtPrivate) / 1024, median(builtPrivate) / file);
    std::printf("  whole-text index build: 10,000 strings %.2f ms, 100,000 %.2f ms: %.1fx\n", ms(median(build10k)),
                ms(median(build100k)), median(build100k) / median(build10k));
    std::error_code ec;
    if (keep.empty())
        fs::remove_all(dir, ec);
    else
        std::printf("catalogs kept in %s; looked up: \"%s\" in \"%s\"\n", keep.c_str(), large.native.c_str(),
                    large.name.c_str());
    return 0;
}
