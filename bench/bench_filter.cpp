// The find and filter bar, progress per language and problem markers on the
// real window, offscreen, with a 100,000 x 10 word list. Each is measured
// against a baseline from the same run:
// - a keystroke in the filter field (the grid filtered and repainted) against
//   one sort of the list by a header click (sorted and repainted);
// - opening the list, against the same open less what the progress count and
//   the markers of the cells on screen cost in it.

#include "editor/document/checks/cell_checks.h"
#include "editor/document/translation_progress.h"
#include "editor/ui/dialogs/file_dialogs.h"
#include "editor/ui/dialogs/prompter.h"
#include "editor/ui/main_form.h"
#include "editor/ui/models/strings_model.h"
#include "editor/ui/widgets/find_bar.h"
#include "kevra/core/wordlist_file.h"
#include "offscreen_app.h"
#include "random_words.h"
#include "steady_heap.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>

#include <chrono>
#include <filesystem>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kRows = 100000;
constexpr int kLanguages = 10;

const std::string& listFile()
{
    static const std::string file = [] {
        const fs::path path = fs::temp_directory_path() / ("brixo-bench-filter-" + std::to_string(::getpid()) + ".lng");
        kevra::writeWordList(path.string(), randomWordList(42, kRows, kLanguages));
        return path.string();
    }();
    return file;
}

class OpenPrompter : public brixo::Prompter {
public:
    brixo::MessageAnswer message(QWidget*, brixo::MessageKind, const QString&, brixo::MessageButtons) override
    {
        return brixo::MessageAnswer::No;
    }
    int runDialog(QDialog&) override { return QDialog::Rejected; }
    bool chooseOpenFile(QWidget*, brixo::TOpenDialog& d) override
    {
        d.FileName = QString::fromStdString(listFile());
        return true;
    }
    bool chooseOpenFiles(QWidget*, brixo::TOpenDialog&) override { return false; }
    bool chooseSaveFile(QWidget*, brixo::TSaveDialog&) override { return false; }
};

struct Window {
    brixo::TForm1 form;

    Window()
    {
        form.setPrompter(std::make_unique<OpenPrompter>());
        form.resize(1000, 700);
        form.show();
        settle();
    }
    void open()
    {
        form.Load1Click();
        settle();
    }
    void settle()
    {
        QCoreApplication::processEvents();
        form.RzListView2->viewport()->repaint();
        form.RzListView1->viewport()->repaint();
    }
};

template <typename F>
double timed(F&& f)
{
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// `second`: the keystroke that follows the first one (the rows on screen
// narrow); otherwise the first letter, which looks at every row.
void filterKeystroke(benchmark::State& state, bool second)
{
    Window w;
    w.open();
    QLineEdit* field = w.form.FindBar1->FindEdit;
    w.form.showFindBar();
    double sort = 0, key = 0;
    int column = 1;
    for (auto _ : state) {
        sort += timed([&] {
            emit w.form.RzListView2->header()->sectionClicked(column);
            w.settle();
        });
        column = column % kLanguages + 1;
        field->setText(second ? QStringLiteral("a") : QString());
        w.settle();
        key += timed([&] {
            field->insert(second ? QStringLiteral("b") : QStringLiteral("a"));
            w.settle();
        });
        state.counters["shown_rows"] = w.form.stringsModel()->rowCount();
        field->clear();
        w.settle();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["keystroke_ms"] = 1000 * key / n;
    state.counters["sort_ms"] = 1000 * sort / n;
    state.counters["keystroke/sort"] = key / sort;
}

void BM_FilterFirstLetter(benchmark::State& state) { filterKeystroke(state, false); }
void BM_FilterNextLetter(benchmark::State& state) { filterKeystroke(state, true); }
BENCHMARK(BM_FilterFirstLetter)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterNextLetter)->Iterations(5)->Unit(benchmark::kMillisecond);

// Opening the list in the window, which counts every language's progress
// (for the languages list) and checks the translation cells it draws; those
// two parts are then timed on their own on the open list.
void BM_OpenWithProgressAndMarkers(benchmark::State& state)
{
    Window w;
    double open = 0, features = 0;
    for (auto _ : state) {
        w.form.New2Click();
        w.settle();
        open += timed([&] { w.open(); });
        const auto& doc = w.form.Document;
        QTreeView* grid = w.form.RzListView2;
        const int page = grid->viewport()->height() / std::max(1, grid->sizeHintForRow(0)) + 1;
        features += timed([&] {
            benchmark::DoNotOptimize(brixo::translatedCounts(doc));
            size_t problems = 0;
            for (int j = 0; j < std::min(page, doc.rowCount()); ++j)
                for (int k = 0; k < doc.languageCount(); ++k)
                    problems += brixo::checks::checkCell(doc.native(j), doc.translation(j, k), w.form.Encoding,
                                                         brixo::checks::KindSet::markers()).size();
            benchmark::DoNotOptimize(problems);
        });
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["open_ms"] = 1000 * open / n;
    state.counters["progress_and_markers_ms"] = 1000 * features / n;
    state.counters["with/without"] = open / (open - features);
}
BENCHMARK(BM_OpenWithProgressAndMarkers)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    keepFreedMemory();
    runWindowBenchmarks(argc, argv);
    std::error_code ec;
    fs::remove(listFile(), ec);
    return 0;
}
