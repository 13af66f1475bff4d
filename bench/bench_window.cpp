// The real window, offscreen, on a 100,000 x 10 word list: each command the
// user runs (open, scroll, sort, translate, undo, merge, save) against the
// document work alone, measured in the same run, so that what the window adds
// on top shows as a ratio and in milliseconds. And the peak memory with ten
// undo snapshots, as a multiple of the file's size.

#include "editor/document/document_rules.h"
#include "editor/document/merge.h"
#include "editor/document/undo_ring.h"
#include "editor/ui/dialogs/file_dialogs.h"
#include "editor/ui/dialogs/prompter.h"
#include "editor/ui/dialogs/text_form.h"
#include "editor/ui/main_form.h"
#include "editor/ui/models/cell_codec.h"
#include "editor/ui/models/languages_model.h"
#include "editor/ui/models/strings_model.h"
#include "kevra/core/file_bytes.h"
#include "kevra/core/wordlist_file.h"
#include "offscreen_app.h"
#include "random_words.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTreeView>

#include <chrono>
#include <malloc.h>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kRows = 100000;
constexpr int kLanguages = 10;

const fs::path& folder()
{
    static const fs::path p = [] {
        std::string tmpl = (fs::temp_directory_path() / "brixo-bench-window-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            throw std::runtime_error("mkdtemp failed");
        return fs::path(tmpl);
    }();
    return p;
}

struct Files {
    std::string list, other;
    double listBytes;
};

const Files& files()
{
    static const Files f = [] {
        Files r;
        r.list = (folder() / "list.lng").string();
        r.other = (folder() / "other.lng").string();
        // The list the window opens, and a second one to merge: the same languages,
        // every other native string shared, so half its rows update and half append.
        const kevra::WordListContents a = randomWordList(42, kRows, kLanguages);
        kevra::writeWordList(r.list, a);
        kevra::writeWordList(r.other, randomWordList(7, kRows, kLanguages, &a));
        r.listBytes = static_cast<double>(fs::file_size(r.list));
        return r;
    }();
    return f;
}

double seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// Answers the window's questions from a queue: files to choose, the text to
// type into the text dialog (then OK), Yes to every message.
class BenchPrompter : public brixo::Prompter {
public:
    std::deque<QString> files;
    QString text = QStringLiteral("Translated");
    // Instead: show the dialog as the screen would, paint it and cancel.
    bool showAndCancel = false;

    brixo::MessageAnswer message(QWidget*, brixo::MessageKind, const QString&, brixo::MessageButtons) override
    {
        return brixo::MessageAnswer::Yes;
    }
    int runDialog(QDialog& dialog) override
    {
        if (showAndCancel) {
            dialog.show();
            QCoreApplication::processEvents();
            dialog.repaint();
            dialog.hide();
            return QDialog::Rejected;
        }
        if (auto* form = dynamic_cast<brixo::TTextForm*>(&dialog))
            form->Memo1->setPlainText(text);
        return QDialog::Accepted;
    }
    bool chooseOpenFile(QWidget*, brixo::TOpenDialog& d) override { return choose(d.FileName); }
    bool chooseOpenFiles(QWidget*, brixo::TOpenDialog& d) override { return choose(d.FileName); }
    bool chooseSaveFile(QWidget*, brixo::TSaveDialog& d) override { return choose(d.FileName); }

private:
    bool choose(QString& into)
    {
        if (files.empty())
            return false;
        into = files.front();
        files.pop_front();
        return true;
    }
};

// A shown window with the list open, as after the user opened it.
struct Window {
    brixo::TForm1 form;
    BenchPrompter* prompter;

    Window()
    {
        auto p = std::make_unique<BenchPrompter>();
        prompter = p.get();
        form.setPrompter(std::move(p));
        form.resize(1000, 700);
        form.show();
        settle();
    }

    void open()
    {
        form.LoadFile(QString::fromStdString(files().list));
        settle();
    }

    // Lets queued layout run and paints the visible rows, as the screen would.
    void settle()
    {
        QCoreApplication::processEvents();
        form.RzListView2->viewport()->repaint();
        form.RzListView1->viewport()->repaint();
    }

    void selectRow(int j)
    {
        form.RzListView2->selectionModel()->select(
            form.stringsModel()->index(j, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
};

// Sums of the window's time and the document's time over the iterations.
struct Pair {
    double window = 0, document = 0;

    void report(benchmark::State& state) const
    {
        const double n = static_cast<double>(state.iterations());
        state.counters["window_ms"] = 1000 * window / n;
        state.counters["document_ms"] = 1000 * document / n;
        state.counters["extra_ms"] = 1000 * (window - document) / n;
        state.counters["window/document"] = window / document;
    }
};

template <typename F>
double timed(F&& f)
{
    const auto t0 = Clock::now();
    f();
    return seconds(t0, Clock::now());
}

// ---------------------------------------------------------------- memory

long statusKilobytes(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return -1;
}

// Peak resident memory from here on (Linux resets the high-water mark).
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// First, while the process is fresh: the peak of opening the list, what the
// open list keeps, and the peak of ten translations (ten undo snapshots) on
// top of it, each as a multiple of the file's size.
void BM_MemoryWithTenUndoSnapshots(benchmark::State& state)
{
    files();
    const double file = files().listBytes;
    const auto kilobytes = [](const char* field) { return 1024.0 * static_cast<double>(statusKilobytes(field)); };
    for (auto _ : state) {
        // What making the files freed goes back to the system first.
        ::malloc_trim(0);
        resetPeak();
        const double before = kilobytes("VmRSS");
        Window w;
        w.open();
        const double openPeak = kilobytes("VmHWM");
        resetPeak();
        const double opened = kilobytes("VmRSS");
        w.form.languagesModel()->setTicked(0, true);
        w.form.languagesModel()->setTicked(4, true);
        for (int e = 0; e < 10; ++e) {
            w.selectRow(e * 9973);
            w.prompter->text = QStringLiteral("Edit %1").arg(e);
            w.form.RzListView2DblClick();
            w.settle();
        }
        const double editPeak = kilobytes("VmHWM");
        if (!w.form.UndoStates.canUndo())
            state.SkipWithError("no undo snapshots were taken");
        state.counters["file_MB"] = file / 1e6;
        state.counters["peak_MB"] = std::max(openPeak, editPeak) / 1e6;
        state.counters["peak/file"] = (std::max(openPeak, editPeak) - before) / file;
        state.counters["open_peak/file"] = (openPeak - before) / file;
        state.counters["kept/file"] = (opened - before) / file;
        state.counters["ten_snapshots/file"] = (editPeak - opened) / file;
    }
}
BENCHMARK(BM_MemoryWithTenUndoSnapshots)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- commands

// Open through the File menu's command against building the document from
// the file.
void BM_Open(benchmark::State& state)
{
    Window w;
    const QString file = QString::fromStdString(files().list);
    Pair t;
    for (auto _ : state) {
        // Both start from an empty window and drop their list outside the
        // timing, as the window drops the old list in New.
        w.form.New2Click();
        w.settle();
        {
            brixo::WordList doc;
            t.document += timed([&] { doc = brixo::WordList::readFile(files().list); });
        }
        w.prompter->files = {file};
        t.window += timed([&] {
            w.form.Load1Click();
            w.settle();
        });
    }
    t.report(state);
}
BENCHMARK(BM_Open)->Iterations(3)->Unit(benchmark::kMillisecond);

// To the last row and a repaint, against reading the cells of that page from
// the document.
void BM_ScrollToBottom(benchmark::State& state)
{
    Window w;
    w.open();
    const auto& doc = w.form.Document;
    const int page = w.form.RzListView2->viewport()->height() / std::max(1, w.form.RzListView2->sizeHintForRow(0));
    Pair t;
    for (auto _ : state) {
        t.document += timed([&] {
            QString sink;
            for (int j = doc.rowCount() - page; j < doc.rowCount(); ++j) {
                sink = brixo::decodeCell(doc.native(j), w.form.Encoding);
                for (int k = 0; k < doc.languageCount(); ++k)
                    sink = brixo::decodeCell(doc.translation(j, k), w.form.Encoding);
            }
            benchmark::DoNotOptimize(sink);
        });
        t.window += timed([&] {
            w.form.RzListView2->scrollToBottom();
            w.settle();
        });
        w.form.RzListView2->scrollToTop();
        w.settle();
    }
    t.report(state);
}
BENCHMARK(BM_ScrollToBottom)->Iterations(10)->Unit(benchmark::kMillisecond);

// A click on a translation column's header against the document's sort.
void BM_SortByColumn(benchmark::State& state)
{
    Window w;
    w.open();
    const brixo::TState unsorted = w.form.Document.saveState();
    const int column = 3;
    Pair t;
    for (auto _ : state) {
        brixo::WordList copy;
        copy.restoreState(unsorted);
        t.document += timed([&] { copy.sortByColumn(column); });
        w.form.Document.restoreState(unsorted);
        w.form.stringsModel()->rowsReordered();
        w.settle();
        t.window += timed([&] {
            emit w.form.RzListView2->header()->sectionClicked(column);
            w.settle();
        });
    }
    t.report(state);
}
BENCHMARK(BM_SortByColumn)->Iterations(3)->Unit(benchmark::kMillisecond);

// The translate command on one row with two ticked languages (the text
// dialog answered through the seam) against StoreUndo and the row's change.
void BM_TranslateString(benchmark::State& state)
{
    Window w;
    w.open();
    const std::vector<int> ticked{1, 6};
    for (int i : ticked)
        w.form.languagesModel()->setTicked(i, true);
    Pair t;
    int n = 0;
    for (auto _ : state) {
        const int row = 1000 + 7919 * n++ % (kRows - 1000);
        brixo::WordList copy = w.form.Document;
        brixo::UndoRing ring = w.form.UndoStates;
        t.document += timed([&] {
            ring.StoreUndo(copy);
            brixo::translateRow(copy, row, ticked, "Translated");
        });
        w.selectRow(row);
        w.settle();
        t.window += timed([&] {
            w.form.RzListView2DblClick();
            w.settle();
        });
    }
    t.report(state);
}
BENCHMARK(BM_TranslateString)->Iterations(10)->Unit(benchmark::kMillisecond);

// Undo of a translation against the ring's undo on the document.
void BM_Undo(benchmark::State& state)
{
    Window w;
    w.open();
    w.form.languagesModel()->setTicked(2, true);
    Pair t;
    int n = 0;
    for (auto _ : state) {
        w.selectRow(500 + 4099 * n++ % (kRows - 500));
        w.form.RzListView2DblClick();
        w.settle();
        brixo::WordList copy = w.form.Document;
        brixo::UndoRing ring = w.form.UndoStates;
        t.document += timed([&] { ring.Undo(copy); });
        t.window += timed([&] {
            w.form.SpeedButton7Click();
            w.settle();
        });
    }
    t.report(state);
}
BENCHMARK(BM_Undo)->Iterations(5)->Unit(benchmark::kMillisecond);

// Merge of the second list through the File menu's command against reading
// it and merging the two snapshots.
void BM_Merge(benchmark::State& state)
{
    Window w;
    w.open();
    const QString other = QString::fromStdString(files().other);
    const brixo::TState start = w.form.Document.saveState();
    Pair t;
    for (auto _ : state) {
        {
            // Freed after the timing, as the window frees the old list later too.
            brixo::WordList doc;
            brixo::UndoRing ring;
            t.document += timed([&] {
                doc.restoreState(start);
                ring.StoreUndo(doc);
                const brixo::WordList B = brixo::WordList::readFile(files().other);
                doc.restoreState(brixo::mergeStates(doc.saveState(), B.saveState()));
                benchmark::DoNotOptimize(doc.rowCount());
            });
        }
        w.prompter->files = {other};
        t.window += timed([&] {
            w.form.Merge1Click();
            w.settle();
        });
        // Half of the other list's strings are new (a random one may repeat).
        if (w.form.Document.rowCount() < kRows + kRows / 2 - 10)
            state.SkipWithError("the merge did not append the new rows");
        w.form.LoadFile(QString::fromStdString(files().list));
        w.settle();
    }
    t.report(state);
}
BENCHMARK(BM_Merge)->Iterations(3)->Unit(benchmark::kMillisecond);

// Save against writing the document's bytes the same safe way.
void BM_Save(benchmark::State& state)
{
    Window w;
    w.open();
    const std::string copy = (folder() / "copy.lng").string();
    Pair t;
    for (auto _ : state) {
        t.document += timed([&] { kevra::writeFileAtomically(copy, w.form.Document.toFileBytes()); });
        w.form.Modified = true;
        t.window += timed([&] {
            w.form.Save2Click();
            w.settle();
        });
        if (w.form.Modified)
            state.SkipWithError("the save failed");
    }
    t.report(state);
}
BENCHMARK(BM_Save)->Iterations(3)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- long cells

// Two native strings of 10 MB each (two long lines of a text file, imported),
// and an ordinary list of short cells as large: open through the File menu
// and first paint of each. What the window does with a cell should cost what
// the screen shows of it, so the two should take about as long.
struct LongCellFiles {
    std::string longCells, ordinary;
    double longBytes = 0, ordinaryBytes = 0;
};

const LongCellFiles& longCellFiles()
{
    static const LongCellFiles f = [] {
        constexpr size_t kCellBytes = 10u << 20;
        std::mt19937 rng(11);
        auto longLine = [&] {
            std::string line;
            line.reserve(kCellBytes + 32);
            while (line.size() < kCellBytes)
                line += randomWord(rng) + ' ';
            line.resize(kCellBytes);
            return line;
        };
        LongCellFiles r;
        r.longCells = (folder() / "long-cells.lng").string();
        r.ordinary = (folder() / "same-size.lng").string();
        kevra::WordListContents longList{{"Deutsch"}, {{longLine(), ""}, {longLine(), ""}}};
        kevra::writeWordList(r.longCells, longList);
        r.longBytes = static_cast<double>(fs::file_size(r.longCells));
        kevra::WordListContents ordinary;
        ordinary.languages = {"Deutsch"};
        for (double bytes = 0; bytes < r.longBytes;) {
            std::vector<std::string> row{randomWord(rng), randomWord(rng)};
            bytes += static_cast<double>(8 + row[0].size() + row[1].size());
            ordinary.rows.push_back(std::move(row));
        }
        kevra::writeWordList(r.ordinary, ordinary);
        r.ordinaryBytes = static_cast<double>(fs::file_size(r.ordinary));
        return r;
    }();
    return f;
}

void BM_OpenLongCells(benchmark::State& state)
{
    const LongCellFiles& f = longCellFiles();
    Window w;
    double longTime = 0, ordinaryTime = 0;
    auto openTimed = [&](const std::string& file) {
        w.form.New2Click();
        w.settle();
        w.prompter->files = {QString::fromStdString(file)};
        return timed([&] {
            w.form.Load1Click();
            w.settle();
        });
    };
    for (auto _ : state) {
        ordinaryTime += openTimed(f.ordinary);
        longTime += openTimed(f.longCells);
        if (w.form.Document.rowCount() != 2)
            state.SkipWithError("the long list did not open");
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["file_MB"] = f.longBytes / 1e6;
    state.counters["same_size_MB"] = f.ordinaryBytes / 1e6;
    state.counters["long_ms"] = 1000 * longTime / n;
    state.counters["same_size_ms"] = 1000 * ordinaryTime / n;
    state.counters["long/same_size"] = longTime / ordinaryTime;
}
BENCHMARK(BM_OpenLongCells)->Iterations(3)->Unit(benchmark::kMillisecond);

// The rename dialog (one line) and the translate dialog (several lines)
// opened and painted on a 10 MB cell, against the same on a short cell.
void BM_OpenDialogsOnLongCells(benchmark::State& state)
{
    const LongCellFiles& f = longCellFiles();
    Window w;
    w.prompter->showAndCancel = true;
    struct Times {
        double name = 0, text = 0;
    } longTimes, shortTimes;
    auto openBoth = [&](const std::string& file, Times& t) {
        w.prompter->files = {QString::fromStdString(file)};
        w.form.Load1Click();
        w.form.languagesModel()->setTicked(0, true);
        // The text dialog shows the translation: make it the long text too.
        brixo::WordList& doc = w.form.Document;
        brixo::translateRow(doc, 0, {0}, std::string(doc.native(0)));
        w.selectRow(0);
        w.settle();
        t.name += timed([&] { w.form.Rename2Click(); });
        t.text += timed([&] { w.form.RzListView2DblClick(); });
    };
    for (auto _ : state) {
        openBoth(f.ordinary, shortTimes);
        openBoth(f.longCells, longTimes);
        if (w.form.Document.native(0).size() < (10u << 20))
            state.SkipWithError("the long list did not open");
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["long_name_ms"] = 1000 * longTimes.name / n;
    state.counters["short_name_ms"] = 1000 * shortTimes.name / n;
    state.counters["name_long/short"] = longTimes.name / shortTimes.name;
    state.counters["long_text_ms"] = 1000 * longTimes.text / n;
    state.counters["short_text_ms"] = 1000 * shortTimes.text / n;
    state.counters["text_long/short"] = longTimes.text / shortTimes.text;
}
BENCHMARK(BM_OpenDialogsOnLongCells)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    runWindowBenchmarks(argc, argv);
    std::error_code ec;
    fs::remove_all(folder(), ec);
    return 0;
}
