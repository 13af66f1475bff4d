// The window on a large word list: showing a loaded document must cost no
// more than loading it, and a header-click sort no more than twice a plain
// stable sort of the same rows. Each ratio is measured within one run.

#include "editor/ui/dialogs/name_form.h"
#include "editor/ui/dialogs/prompter.h"
#include "editor/ui/dialogs/text_form.h"
#include "editor/ui/main_form.h"
#include "editor/ui/models/languages_model.h"
#include "editor/ui/models/strings_model.h"
#include "kevra/core/wordlist_file.h"
#include "offscreen_app.h"
#include "random_words.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeView>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;

// BM_EditHandlers selects rows 50000, 60000 and 70000 by number, so a smaller list has to keep
// those rows or change them too.
constexpr int kRows = 100000;
// Sort column 3 and the ticked language indexes 2 and 5 used below have to stay within this count.
constexpr int kLanguages = 10;

const std::string& bigFile()
{
    // Built on the first call and kept for the rest of the process, so all benchmarks read the
    // same file and pay for writing it only once, outside their timed parts.
    static const std::string path = [] {
        // The fixed seed gives the same sequence of random draws in each run, which keeps runs
        // comparable.
        std::mt19937 rng(42);
        kevra::WordListContents contents;
        for (int i = 0; i < kLanguages; ++i)
            contents.languages.push_back("Language " + std::to_string(i + 1));
        // About one translation in ten is left empty, roughly 100,000 of the 1,000,000 cells, so
        // that a sort by a language column also has empty texts to move to the end. The native
        // string does not go through this draw.
        std::bernoulli_distribution empty(0.1);
        for (int j = 0; j < kRows; ++j) {
            // A row is the native string followed by one text per language, 11 strings in all, in
            // the order of contents.languages.
            std::vector<std::string> row{randomWord(rng)};
            for (int i = 0; i < kLanguages; ++i)
                row.push_back(empty(rng) ? std::string() : randomWord(rng));
            contents.rows.push_back(std::move(row));
        }
        const auto p = (std::filesystem::temp_directory_path() / "brixo-bench-ui.lng").string();
        kevra::writeWordList(p, contents);
        return p;
    }();
    return path;
}

double seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// The letters a-z as A-Z, a prefix first, empty texts last: the header
// click's order, written plainly for the baseline.
bool plainBefore(std::string_view a, std::string_view b)
{
    // Two empty texts give false both ways and so count as equal, which std::stable_sort needs
    // from its comparison.
    if (a.empty() || b.empty())
        return !a.empty() && b.empty();
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so bytes from 128 up sort after ASCII instead of turning negative
        // where char is signed.
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        // Folding goes to upper case, which matters for the characters between the two alphabets:
        // 'z' (122) becomes 90, so '_' (95) sorts after all letters. "b" and "B" tie and keep
        // their earlier order.
        if (x >= 'a' && x <= 'z') x -= 32;
        if (y >= 'a' && y <= 'z') y -= 32;
        if (x != y)
            return x < y;
    }
    // Reached when the shorter text is a prefix of the other: "ab" comes before "ABC" because 2 <
    // 3, and equal lengths give false.
    return a.size() < b.size();
}

void BM_ShowLoadedDocument(benchmark::State& state)
{
    const std::string& file = bigFile();
    brixo::TForm1 form;
    form.resize(900, 600);
    form.show();
    // Lets the first showing of the empty window finish before the loop, so that it is not charged
    // to the first iteration.
    QCoreApplication::processEvents();
    double load = 0, show = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        brixo::WordList loaded = brixo::WordList::readFile(file);
        const auto t1 = Clock::now();
        form.Document = std::move(loaded);
        form.documentReplaced();
        // repaint() paints at once, whereas update() would only queue it; the processEvents()
        // after it runs what the replacement left queued, still inside the timed span.
        form.RzListView2->viewport()->repaint();
        QCoreApplication::processEvents();
        const auto t2 = Clock::now();
        load += seconds(t0, t1);
        show += seconds(t1, t2);
        // Only the showing is reported as the benchmark's time; the load appears in the counters
        // alone.
        state.SetIterationTime(seconds(t1, t2));
    }
    state.counters["load_ms"] = 1000 * load / static_cast<double>(state.iterations());
    state.counters["show_ms"] = 1000 * show / static_cast<double>(state.iterations());
    state.counters["show/load"] = show / load;
}
BENCHMARK(BM_ShowLoadedDocument)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HeaderClickSort(benchmark::State& state)
{
    const int column = static_cast<int>(state.range(0));
    brixo::TForm1 form;
    form.resize(900, 600);
    form.show();
    form.Document = brixo::WordList::readFile(bigFile());
    form.documentReplaced();
    QCoreApplication::processEvents();
    // Both sorts start from this state in each iteration, so neither is handed rows that are
    // already in order.
    const brixo::TState unsorted = form.Document.saveState();

    double plain = 0, click = 0;
    for (auto _ : state) {
        // The baseline: the same rows, the same order, a plain stable sort.
        std::vector<brixo::RowPtr> rows = unsorted.Rows;
        // The clock starts after the copy of the row list, so the baseline pays for sorting alone.
        const auto t0 = Clock::now();
        std::stable_sort(rows.begin(), rows.end(), [column](const brixo::RowPtr& a, const brixo::RowPtr& b) {
            return column == 0 ? plainBefore(a->native(), b->native())
                               : plainBefore(a->cell(column), b->cell(column));
        });
        const auto t1 = Clock::now();
        // Keeps the compiler from dropping a sort whose result is not used.
        benchmark::DoNotOptimize(rows.data());

        // The previous iteration left the window's list sorted. The original order goes back, and
        // the model is told, before t2, so neither step counts as part of the click.
        form.Document.restoreState(unsorted);
        form.stringsModel()->rowsReordered();
        const auto t2 = Clock::now();
        form.sortGridByColumn(column);
        form.RzListView2->viewport()->repaint();
        QCoreApplication::processEvents();
        const auto t3 = Clock::now();
        plain += seconds(t0, t1);
        click += seconds(t2, t3);
        state.SetIterationTime(seconds(t2, t3));
    }
    state.counters["plain_ms"] = 1000 * plain / static_cast<double>(state.iterations());
    state.counters["click_ms"] = 1000 * click / static_cast<double>(state.iterations());
    state.counters["click/plain"] = click / plain;
}
BENCHMARK(BM_HeaderClickSort)->Arg(0)->Arg(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Runs what a change left queued (a delayed layout, then the repaint it
// asks for), so that each handler is timed with all the work it causes.
void settle()
{
    QCoreApplication::processEvents();
    // Delivers what was posted during the first pass; the last pass then handles what that
    // delivery queued in turn.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Answers every question with Yes and every dialog by typing a text and
// pressing OK, so that the handlers run their whole way.
class YesPrompter : public brixo::Prompter {
public:
    brixo::MessageAnswer message(QWidget*, brixo::MessageKind, const QString&, brixo::MessageButtons) override
    {
        return brixo::MessageAnswer::Yes;
    }
    int runDialog(QDialog& dialog) override
    {
        // The dialog is never shown: its field is filled directly and Accepted comes back at once.
        // A dialog of another type is accepted as it stands.
        if (auto* name = dynamic_cast<brixo::TLNameForm*>(&dialog))
            name->Edit1->setText(QStringLiteral("Bench %1").arg(++counter));
        else if (auto* text = dynamic_cast<brixo::TTextForm*>(&dialog))
            text->Memo1->setPlainText(QStringLiteral("Bench text %1").arg(++counter));
        return QDialog::Accepted;
    }
    bool chooseOpenFile(QWidget*, brixo::TOpenDialog&) override { return false; }
    bool chooseOpenFiles(QWidget*, brixo::TOpenDialog&) override { return false; }
    bool chooseSaveFile(QWidget*, brixo::TSaveDialog&) override { return false; }
    // Shared by both dialogs and raised before use, so the texts run "Bench 1", "Bench text 2" and
    // so on, and no edit repeats an earlier text.
    int counter = 0;
};

// Every handler that needs no file against the cost of one StoreUndo on the
// same 100,000-row list. Each is timed with the layout and repaint it leaves
// queued (its "screen" part); a plain repaint of both lists is measured
// beside them, as what showing any change costs.
void BM_EditHandlers(benchmark::State& state)
{
    brixo::TForm1 form;
    form.setPrompter(std::make_unique<YesPrompter>());
    form.resize(900, 600);
    form.show();
    form.Document = brixo::WordList::readFile(bigFile());
    form.documentReplaced();
    QCoreApplication::processEvents();
    auto selectRow = [&](int j) {
        form.RzListView2->selectionModel()->select(form.stringsModel()->index(j, 0),
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    auto selectLanguage = [&](int i) {
        form.RzListView1->selectionModel()->select(form.languagesModel()->index(i), QItemSelectionModel::ClearAndSelect);
    };
    form.languagesModel()->setTicked(2, true);
    form.languagesModel()->setTicked(5, true);
    // Clears the work queued by the ticks, which would otherwise be charged to the first handler.
    settle();

    // total includes screen: 3 ms in the handler and 2 ms in settle() add 5 ms to total and 2 ms
    // to screen.
    struct Handler { const char* name; std::function<void()> run; double total = 0; double screen = 0; };
    // The order matters. The counters read entries 0 and 1 by index as yardsticks. The language
    // entries take whichever language is last when they run, so adding one comes first. undo needs
    // an edit before it, and redo an undo.
    std::vector<Handler> handlers = {
        {"store_undo", [&] { form.UndoStates.StoreUndo(form.Document); }},
        {"repaint", [&] {
             form.RzListView1->viewport()->repaint();
             form.RzListView2->viewport()->repaint();
         }},
        {"new_string", [&] { form.SpeedButton3Click(); }},
        {"translate", [&] { selectRow(50000); form.RzListView2DblClick(); }},
        {"rename_string", [&] { selectRow(60000); form.Rename2Click(); }},
        {"delete_string", [&] { selectRow(70000); form.Delete1Click(); }},
        {"new_language", [&] { form.SpeedButton4Click(); }},
        {"rename_language", [&] { selectLanguage(form.Document.languageCount() - 1); form.RzListView1DblClick(); }},
        {"delete_language", [&] { selectLanguage(form.Document.languageCount() - 1); form.Delete2Click(); }},
        {"undo", [&] { form.SpeedButton7Click(); }},
        {"redo", [&] { form.SpeedButton6Click(); }},
    };
    for (auto _ : state) {
        for (Handler& h : handlers) {
            const auto t0 = Clock::now();
            // Selecting the row or language happens inside run(), so it counts towards the
            // handler's time.
            h.run();
            const auto t1 = Clock::now();
            settle();
            h.total += seconds(t0, Clock::now());
            h.screen += seconds(t1, Clock::now());
        }
    }
    const double n = static_cast<double>(state.iterations());
    const double undo = handlers[0].total;
    state.counters["store_undo_ms"] = 1000 * undo / n;
    state.counters["repaint_ms"] = 1000 * handlers[1].total / n;
    // Starts at 2 to pass over the two yardsticks. A handler that took 12 ms against 4 ms for
    // StoreUndo shows as 3.
    for (size_t i = 2; i < handlers.size(); ++i) {
        const std::string name = handlers[i].name;
        state.counters[name + "/store_undo"] = handlers[i].total / undo;
        state.counters[name + "_ms"] = 1000 * handlers[i].total / n;
        state.counters[name + "_screen_ms"] = 1000 * handlers[i].screen / n;
    }
}
// Without manual time, the benchmark's own figure covers a whole pass over all handlers; the
// single ones are in the counters. The passes share one document, so edits carry over from one to
// the next.
BENCHMARK(BM_EditHandlers)->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace

int main(int argc, char** argv)
{
    runWindowBenchmarks(argc, argv);
    // Has to follow the benchmarks, since BM_ShowLoadedDocument reads the file again in each
    // iteration.
    std::filesystem::remove(bigFile());
    return 0;
}
