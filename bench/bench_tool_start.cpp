// How fast brixo-lng starts: --version, `dump --utf8` of a small list and a
// one-text `translate`, each a fresh process, in processor time. Beside them
// the floor (a C++ program that only prints), and with `--old PATH` another
// brixo-lng (say, one built from an older commit) measured in the same rounds.
//
//   bench_tool_start [--old PATH] [--rounds N]

#include "run_program.h"

#include "kevra/core/wordlist_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    std::string old;
    int rounds = 31;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--old")
            old = argv[i + 1];
        else if (std::string(argv[i]) == "--rounds")
            rounds = std::max(1, std::atoi(argv[i + 1]));
    }
    const auto folder = std::filesystem::temp_directory_path() / ("bench_tool_start." + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string list = (folder / "small.lng").string();
    kevra::WordListContents contents;
    contents.languages = {"GERMAN", "FRENCH"};
    contents.rows = {{"&Open", "Ö&ffnen", "&Ouvrir"}, {"Save", "Speichern", "Enregistrer"}};
    kevra::writeWordList(list, contents);
    const std::string sink = (folder / "out").string();

    struct Task {
        const char* name;
        std::vector<std::string> args;
    };
    const std::vector<Task> tasks = {
        {"--version", {"--version"}},
        {"dump --utf8 (2 rows)", {"dump", "--utf8", list}},
        {"translate (one text)", {"translate", list, "--language", "1", "Save"}},
    };
    std::vector<std::string> tools = {BRIXO_LNG_EXE};
    if (!old.empty())
        tools.push_back(old);

    std::vector<double> floor;
    std::vector<std::vector<std::vector<double>>> times(tasks.size(), std::vector<std::vector<double>>(tools.size()));
    for (int r = 0; r < rounds + 1; ++r) { // the first round warms the caches and is not counted
        const double f = runProgram({FLOOR_EXE}, sink);
        if (r)
            floor.push_back(f);
        for (size_t t = 0; t < tasks.size(); ++t)
            for (size_t k = 0; k < tools.size(); ++k) {
                std::vector<std::string> argv{tools[k]};
                argv.insert(argv.end(), tasks[t].args.begin(), tasks[t].args.end());
                const double s = runProgram(argv, sink);
                if (s < 0) {
                    std::fprintf(stderr, "%s %s failed\n", tools[k].c_str(), tasks[t].name);
                    return 1;
                }
                if (r)
                    times[t][k].push_back(s);
            }
    }
    std::filesystem::remove_all(folder);

    const double f = median(floor);
    std::printf("medians of %d fresh processes each, processor time (user + system)\n", rounds);
    std::printf("%-24s %10s %10s%s\n", "", "ms", "x floor", old.empty() ? "" : "     old ms  new/old");
    std::printf("%-24s %10.2f %10.2f\n", "floor (prints, exits)", f * 1e3, 1.0);
    for (size_t t = 0; t < tasks.size(); ++t) {
        const double now = median(times[t][0]);
        std::printf("%-24s %10.2f %10.2f", tasks[t].name, now * 1e3, now / f);
        if (!old.empty()) {
            const double then = median(times[t][1]);
            std::printf("  %10.2f  %7.2f", then * 1e3, now / then);
        }
        std::printf("\n");
    }
    return 0;
}
