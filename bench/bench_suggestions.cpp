// Suggestions on real-shaped lists of 10,000 and 100,000 rows (ten languages,
// UTF-8 in many scripts). Printed, as medians of interleaved rounds of the
// thread's CPU time:
//   query            one question (60%, five best, the row itself left out):
//                    a row's native string with one word changed, or in
//                    other letter case, asked of random rows of the whole list
//   query_100k/10k   how the query grows with the list (10x the rows)
//   scan_ratio       the query against scoring every row one by one (10k)
//   build            the index made at the first question, against opening
//                    the same list from its file bytes
//   pretranslate     every row of the 100k list asked for its empty cells
//                    in one language (90%), against the open
// Usage: bench_suggestions [ROUNDS]

#include "cpu_time.h"
#include "editor/document/pretranslation.h"
#include "editor/document/suggestion_index.h"
#include "editor/document/word_list.h"

#include "real_catalog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

using bench::median;

using namespace brixo;

namespace {

struct Question {
    std::string text;
    int row;
};

// Near copies of random rows: one word replaced by another of random
// letters, or the whole text in capitals.
std::vector<Question> questions(const WordList& list, int count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<Question> out;
    for (int i = 0; i < count; ++i) {
        const int row = static_cast<int>(rng() % static_cast<unsigned>(list.rowCount()));
        std::string text(list.native(row));
        if (i % 4 == 0) {
            for (char& c : text)
                c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        } else {
            std::vector<size_t> starts{0};
            for (size_t p = 0; p < text.size(); ++p)
                if (text[p] == ' ')
                    starts.push_back(p + 1);
            const size_t from = starts[rng() % starts.size()];
            const size_t to = std::min(text.find(' ', from), text.size());
            std::string word;
            for (size_t n = 0; n < std::max<size_t>(2, to - from); ++n)
                word += static_cast<char>('a' + rng() % 26);
            text.replace(from, to - from, word);
        }
        out.push_back({std::move(text), row});
    }
    return out;
}

// The bytes as a read brings them (the copy is part of an open).
kevra::ByteBuffer fileBytes(const std::string& bytes)
{
    kevra::ByteBuffer b(bytes.size());
    std::copy(bytes.begin(), bytes.end(), b.data());
    return b;
}

struct Size {
    int rows;
    std::string bytes; // the list's file
    WordList list;
    std::vector<Question> asked;
    SuggestionIndex index;
    size_t found = 0;
};

// Seconds per question, over all of them.
double ask(Size& s)
{
    const double t = bench::threadCpuTimed([&] {
        for (const auto& q : s.asked)
            s.found += s.index.query(s.list, q.text, 60, 5, q.row).size();
    });
    return t / static_cast<double>(s.asked.size());
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::vector<Size> sizes(2);
    sizes[0].rows = 10'000;
    sizes[1].rows = 100'000;
    for (auto& s : sizes) {
        auto contents = realcatalog::wordList(s.rows);
        s.bytes = kevra::serializeWordList(contents);
        s.list = WordList::fromFileBytes(fileBytes(s.bytes));
        s.asked = questions(s.list, 300, 7);
    }
    // Half the rows lack their German text, for pre-translation to fill.
    WordList holes = sizes[1].list;
    for (int j = 0; j < holes.rowCount(); j += 2)
        holes.setTranslation(j, 0, "");
    std::vector<int> allRows(static_cast<size_t>(holes.rowCount()));
    for (int j = 0; j < holes.rowCount(); ++j)
        allRows[static_cast<size_t>(j)] = j;

    std::vector<double> open[2], build[2], query[2], follow[2], growth, scan, scanRatio, pre, preRatio;
    size_t filled = 0;
    for (int r = 0; r < rounds; ++r) {
        for (int k = 0; k < 2; ++k) {
            Size& s = sizes[static_cast<size_t>(k)];
            open[k].push_back(bench::threadCpuTimed([&] { WordList::fromFileBytes(fileBytes(s.bytes)); }));
            s.index.clear();
            build[k].push_back(bench::threadCpuTimed([&] { s.index.follow(s.list, kevra::TextEncoding::Utf8); }));
            query[k].push_back(ask(s));
            follow[k].push_back(bench::threadCpuTimed([&] {
                for (size_t i = 0; i < s.asked.size(); ++i)
                    s.index.follow(s.list, kevra::TextEncoding::Utf8);
            }) / static_cast<double>(s.asked.size()));
        }
        growth.push_back(query[1].back() / query[0].back());
        // Every row scored, on a tenth of the questions at 10k.
        Size& small = sizes[0];
        const double t = bench::threadCpuTimed([&] {
            for (size_t i = 0; i < small.asked.size(); i += 10)
                for (int j = 0; j < small.list.rowCount(); ++j)
                    small.found += textSimilarity(small.asked[i].text, small.list.native(j),
                                                  kevra::TextEncoding::Utf8) >= 60;
        });
        scan.push_back(t / static_cast<double>((small.asked.size() + 9) / 10));
        scanRatio.push_back(query[0].back() / scan.back());
        SuggestionIndex index;
        pre.push_back(bench::threadCpuTimed([&] {
            const auto plan = planPretranslation(holes, index, allRows, {0}, 90, kevra::TextEncoding::Utf8);
            filled = plan.fills.size();
        }));
        preRatio.push_back(pre.back() / open[1].back());
    }
    const auto ms = [](double s) { return s * 1e3; };
    std::printf("suggestions, real-shaped list, %d rounds (medians of thread CPU time)\n", rounds);
    for (int k = 0; k < 2; ++k) {
        std::vector<double> ratio;
        for (int r = 0; r < rounds; ++r)
            ratio.push_back(build[k][static_cast<size_t>(r)] / open[k][static_cast<size_t>(r)]);
        std::printf("%7d rows: query %.3f ms (of which %.3f ms to see that the list is unchanged)  build %.1f ms  "
                    "open %.1f ms  build/open %.2fx\n",
                    sizes[static_cast<size_t>(k)].rows, ms(median(query[k])), ms(median(follow[k])), ms(median(build[k])),
                    ms(median(open[k])), median(ratio));
    }
    std::printf("query_100k/10k %.2fx (limit 12x); query at 100k %.3f ms (limit 50 ms)\n", median(growth),
                ms(median(query[1])));
    std::printf("scan_ratio at 10k %.4fx (every row scored: %.2f ms a question)\n", median(scanRatio),
                ms(median(scan)));
    std::printf("pretranslate 100k rows, one language, 90%%: %.0f ms, %zu cells filled, %.2fx the open\n",
                ms(median(pre)), filled, median(preRatio));
    std::printf("(suggestions found: %zu)\n", sizes[0].found + sizes[1].found);
    return 0;
}
