// The cost of AutoReload on the real-shaped catalog (real_catalog.h: 100,000
// rows x 10 languages of UTF-8), each against a baseline taken in the same
// run, in thread CPU time (user + system), interleaved rounds, medians:
//   - a reload (the file saved by rename, the change seen, the list loaded
//     again, languageListLoaded) against LoadLanguageList of the same file
//     into a component that holds a table already (AutoReload off: mapped);
//     the save itself is not timed, the wait for the change is idle;
//   - Retranslate() of 1,000 widgets into another language against their
//     first TranslateComponent (with AutoReload on, so that it remembers;
//     the same with it off is shown too: what remembering costs);
//   - private memory (/proc/self/smaps_rollup: Private_Clean + Private_Dirty)
//     after 100 reloads, each retranslating the 1,000 widgets, against after
//     the first.
//
//   build/bench/bench_kevra_reload [--rounds=N] [--reloads=N]

#include "cpu_time.h"
#include "kevra/core/file_bytes.h"
#include "kevra/kevra.h"
#include "real_catalog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <time.h>
#include <vector>

using bench::median;

namespace {

namespace fs = std::filesystem;

long privateKb()
{
    std::ifstream in("/proc/self/smaps_rollup");
    std::string line;
    long kb = 0;
    while (std::getline(in, line))
        if (line.starts_with("Private_Clean:") || line.starts_with("Private_Dirty:"))
            kb += std::atol(line.c_str() + line.find(':') + 1);
    return kb;
}

int argument(int argc, char** argv, const std::string& name, int fallback)
{
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).starts_with("--" + name + "="))
            return std::atoi(argv[i] + name.size() + 3);
    return fallback;
}

// Two versions of the list that differ in one translation, saved by turns.
struct Versions {
    std::string path;
    std::string bytes[2];
    int next = 0;
    void save() { kevra::writeFileAtomically(path, bytes[next++ % 2]); }
};

// Saves the next version and waits, idle, for the component to load it;
// the CPU time of the wait (the reload) in seconds, or -1.
double timedReload(TKevra& kevra, Versions& versions)
{
    QSignalSpy loaded(&kevra, &TKevra::languageListLoaded);
    versions.save();
    const double t0 = bench::threadCpuSeconds();
    if (!QTest::qWaitFor([&] { return !loaded.isEmpty(); }, 10000))
        return -1;
    return bench::threadCpuSeconds() - t0;
}

// A form of `count` labels and buttons showing native texts of the list.
std::unique_ptr<QWidget> formOf(const std::vector<QString>& natives, int count, unsigned seed)
{
    auto form = std::make_unique<QWidget>();
    form->setObjectName("Form1");
    std::mt19937 rng(seed);
    for (int i = 0; i < count; ++i) {
        const QString& text = natives[rng() % natives.size()];
        QWidget* w = i % 2 ? static_cast<QWidget*>(new QLabel(text, form.get()))
                           : static_cast<QWidget*>(new QPushButton(text, form.get()));
        w->setObjectName(QStringLiteral("W%1").arg(i));
        w->setToolTip(text);
    }
    return form;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argument(argc, argv, "rounds", 11);
    const int reloads = argument(argc, argv, "reloads", 100);
    constexpr int kWidgets = 1000;

    const fs::path dir = fs::temp_directory_path() / ("bench-kevra-reload-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Versions versions;
    versions.path = (dir / "list.lng").string();
    std::vector<QString> natives;
    {
        kevra::WordListContents list = realcatalog::wordList(100000);
        std::printf("list: %zu rows x %zu languages, ", list.rows.size(), list.languages.size());
        versions.bytes[0] = kevra::serializeWordList(list);
        list.rows[7][3] += "!";
        versions.bytes[1] = kevra::serializeWordList(list);
        for (const auto& row : list.rows)
            natives.push_back(QString::fromStdString(row[0]));
    }
    std::printf("%.1f MB\n", static_cast<double>(versions.bytes[0].size()) / 1e6);
    versions.save();
    const QString path = QString::fromStdString(versions.path);

    // --- reload against LoadLanguageList ---
    TKevra watching;
    watching.setMessageHandler([](const QString&) {});
    watching.LoadLanguageList(path);
    watching.SetAutoReload(true);
    // The explicit loads read a copy: a component that watched the saved
    // file would reload it in the time of the watching one.
    const QString copy = QString::fromStdString((dir / "copy.lng").string());
    kevra::writeFileAtomically(copy.toStdString(), versions.bytes[0]);
    TKevra plain, reading;
    for (TKevra* k : {&plain, &reading}) {
        k->setMessageHandler([](const QString&) {});
        k->LoadLanguageList(copy);
    }
    reading.SetAutoReload(true); // its explicit loads read the file too
    std::vector<double> load, loadRead, reload, ratio;
    for (int r = 0; r < rounds; ++r) {
        const double t0 = bench::threadCpuSeconds();
        if (!plain.LoadLanguageList(copy))
            return 1;
        const double t1 = bench::threadCpuSeconds();
        if (!reading.LoadLanguageList(copy))
            return 1;
        const double t2 = bench::threadCpuSeconds();
        const double re = timedReload(watching, versions);
        if (re < 0)
            return 2;
        load.push_back(t1 - t0), loadRead.push_back(t2 - t1), reload.push_back(re), ratio.push_back(re / (t1 - t0));
    }
    std::printf("reload: %.2f ms; LoadLanguageList: %.2f ms mapped (AutoReload off), %.2f ms read (on); "
                "reload / mapped load %.2fx (median of per-round %.2fx), reload / read load %.2fx; %d rounds\n",
                median(reload) * 1e3, median(load) * 1e3, median(loadRead) * 1e3, median(reload) / median(load),
                median(ratio), median(reload) / median(loadRead), rounds);

    // --- Retranslate against the first translation ---
    const int a = 2, b = 7; // French, Japanese
    std::vector<double> firstOn, firstOff, again;
    for (int r = 0; r < rounds; ++r) {
        for (bool on : {false, true}) {
            TKevra kevra;
            kevra.setMessageHandler([](const QString&) {});
            kevra.SetFilterSymbols(true);
            kevra.SetAutoReload(on);
            kevra.LoadLanguageList(path);
            // The indexes of both languages built before anything is timed.
            kevra.SetLanguage(b);
            kevra.Translate("x", 0);
            kevra.SetLanguage(a);
            kevra.Translate("x", 0);
            auto form = formOf(natives, kWidgets, 100 + static_cast<unsigned>(r));
            const QLabel* probe = form->findChild<QLabel*>("W1");
            const QString native = probe->text();
            const double t0 = bench::threadCpuSeconds();
            kevra.TranslateComponent(form.get(), true, 0);
            const double t1 = bench::threadCpuSeconds();
            (on ? firstOn : firstOff).push_back(t1 - t0);
            if (!on)
                continue;
            const double t2 = bench::threadCpuSeconds();
            kevra.SetLanguage(b); // calls Retranslate()
            const double t3 = bench::threadCpuSeconds();
            again.push_back(t3 - t2);
            if (probe->text() != kevra.Translate(native, 0) || probe->text() == native)
                return 3; // not retranslated
        }
    }
    std::printf("%d widgets: Retranslate %.2f ms, first TranslateComponent %.2f ms (AutoReload off: %.2f ms), "
                "ratio %.2fx; remembering costs %.2fx; %d rounds\n",
                kWidgets, median(again) * 1e3, median(firstOn) * 1e3, median(firstOff) * 1e3,
                median(again) / median(firstOn), median(firstOn) / median(firstOff), rounds);

    // --- memory over many reloads ---
    {
        const long before = privateKb();
        TKevra kevra;
        kevra.setMessageHandler([](const QString&) {});
        kevra.SetAutoReload(true);
        kevra.LoadLanguageList(path);
        kevra.SetLanguage(a);
        auto form = formOf(natives, kWidgets, 7);
        kevra.TranslateComponent(form.get(), true, 0);
        long first = 0, last = 0;
        for (int i = 1; i <= reloads; ++i) {
            if (timedReload(kevra, versions) < 0)
                return 4;
            kevra.Translate("x", 0); // an index built, as a program's next lookup builds it
            if (i == 1)
                first = privateKb();
            last = privateKb();
        }
        std::printf("private memory of the process: %ld KB after the first reload, %ld KB after %d: %.3fx; "
                    "of the component and its widgets: %ld KB, then %ld KB: %.3fx\n",
                    first, last, reloads, static_cast<double>(last) / static_cast<double>(first), first - before,
                    last - before, static_cast<double>(last - before) / static_cast<double>(first - before));
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
