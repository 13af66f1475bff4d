// What spelling marks cost the window: drawing a screen of cells whose
// words a dictionary judges, against drawing another new screen without the
// marks (both laid out and shaped for the first time), as
// a share of opening the list with the marks (load, first screen, and the
// first use of the dictionaries, which the first open pays once).
//
// The list is real-shaped: 100,000 rows, English native strings and German,
// French, Spanish and English translations made of the dictionaries' own
// words (one word in ten misspelt), one to eight words a cell. CPU time of
// the process; the rounds interleave the three measures and report medians.

#include "cpu_time.h"
#include "editor/ui/dialogs/prompter.h"
#include "editor/ui/main_form.h"
#include "editor/ui/models/cell_spelling.h"
#include "editor/ui/models/strings_model.h"
#include "kevra/core/wordlist_file.h"
#include "offscreen_app.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeView>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>

using bench::median;

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 100000;

// The words of a dictionary file, without their affix flags; every 37th
// entry, enough for a varied sample.
std::vector<std::string> dictionaryWords(const std::string& name)
{
    std::ifstream in("/usr/share/hunspell/" + name + ".dic");
    std::vector<std::string> words;
    std::string line;
    std::getline(in, line); // the count
    for (int i = 0; std::getline(in, line); ++i) {
        if (i % 37)
            continue;
        const std::string word = line.substr(0, line.find_first_of("/\t "));
        if (word.size() > 1 && word.find_first_of("0123456789.") == std::string::npos)
            words.push_back(word);
    }
    return words;
}

std::string sentence(std::mt19937& rng, const std::vector<std::string>& words, int count, bool misspell)
{
    std::string s;
    for (int w = 0; w < count; ++w) {
        std::string word = words[rng() % words.size()];
        if (misspell && rng() % 10 == 0 && word.size() > 3)
            std::swap(word[1], word[2]); // a typing slip
        s += (w ? " " : "") + word;
    }
    return s;
}

const std::string& listFile()
{
    static const std::string path = [] {
        std::mt19937 rng(42);
        const char* names[] = {"de_DE", "fr_FR", "es_ES", "en_US"};
        std::vector<std::vector<std::string>> words;
        for (const char* n : names)
            words.push_back(dictionaryWords(n));
        kevra::WordListContents contents;
        contents.languages = {"GERMAN", "FRENCH", "SPANISH", "ENGLISH"};
        std::uniform_int_distribution<int> count(1, 8);
        for (int j = 0; j < kRows; ++j) {
            std::vector<std::string> row{sentence(rng, words[3], count(rng), false)};
            for (const auto& w : words)
                row.push_back(sentence(rng, w, count(rng), true));
            contents.rows.push_back(std::move(row));
        }
        const auto p = (fs::temp_directory_path() / "brixo-bench-spelling.lng").string();
        kevra::writeWordList(p, contents);
        return p;
    }();
    return path;
}

class QuietPrompter : public brixo::Prompter {
public:
    brixo::MessageAnswer message(QWidget*, brixo::MessageKind, const QString&, brixo::MessageButtons) override
    {
        return brixo::MessageAnswer::Yes;
    }
    int runDialog(QDialog&) override { return 0; }
    bool chooseOpenFile(QWidget*, brixo::TOpenDialog&) override { return false; }
    bool chooseOpenFiles(QWidget*, brixo::TOpenDialog&) override { return false; }
    bool chooseSaveFile(QWidget*, brixo::TSaveDialog&) override { return false; }
};

void BM_SpellingMarksOnAScreen(benchmark::State& state)
{
    const QString file = QString::fromStdString(listFile());
    brixo::TForm1 form;
    form.setPrompter(std::make_unique<QuietPrompter>());
    form.resize(1000, 700);
    form.show();
    QCoreApplication::processEvents();
    auto settle = [&] {
        QCoreApplication::processEvents();
        form.RzListView2->viewport()->repaint();
    };
    std::vector<double> open, marked, plain;
    double firstOpen = 0;
    int page = 0;
    for (auto _ : state) {
        form.spelling().setEnabled(true);
        form.New2Click();
        settle();
        const double o = bench::processCpuTimed([&] {
            form.LoadFile(file);
            settle();
        });
        if (open.empty() && firstOpen == 0) {
            firstOpen = o; // with the dictionaries' first reading
            continue;
        }
        open.push_back(o);
        // Two screens further down, never drawn before, nothing remembered:
        // one drawn with the marks, the other without. Both pay for laying
        // out and shaping rows never shown; the marks are the difference.
        const auto scrollToNewScreen = [&] {
            page += 37;
            const int rows =
                form.RzListView2->viewport()->height() / std::max(1, form.RzListView2->sizeHintForRow(0));
            form.RzListView2->scrollTo(form.stringsModel()->index(std::min(page * rows, kRows - 1), 0),
                                       QAbstractItemView::PositionAtTop);
        };
        scrollToNewScreen();
        form.spelling().setChoices(form.spelling().choices()); // forgets what it judged
        marked.push_back(bench::processCpuTimed(settle));
        form.spelling().setEnabled(false);
        scrollToNewScreen();
        plain.push_back(bench::processCpuTimed(settle));
    }
    const double cost = median(marked) - median(plain);
    state.counters["first_open_ms"] = 1000 * firstOpen;
    state.counters["open_ms"] = 1000 * median(open);
    state.counters["screen_marked_ms"] = 1000 * median(marked);
    state.counters["screen_plain_ms"] = 1000 * median(plain);
    state.counters["spelling_ms"] = 1000 * cost;
    state.counters["spelling/open"] = cost / median(open);
    state.counters["rounds"] = double(open.size());
}
BENCHMARK(BM_SpellingMarksOnAScreen)->Iterations(12)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    runWindowBenchmarks(argc, argv);
    std::error_code ec;
    fs::remove(listFile(), ec);
    return 0;
}
