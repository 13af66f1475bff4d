#include "kevra/core/translation_table.h"
#include "kevra/translate_reference.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Pieces small enough that native strings collide, overlap and contain each
// other: letters in both cases, "&", blanks, Windows-1252 and UTF-8 accented
// letters, and (rarely) a zero byte.
const std::vector<std::string> kUtf8Pieces = {"a", "b", "A", "B", "ab", "&", " ", "\xC3\xA9", "\xC3\x89", "\xD0\xB1"};
const std::vector<std::string> kAnsiPieces = {"a", "b", "A", "B", "ab", "&", " ", "\xE9", "\xC9", "\x9A", "\x8A", "\xA9"};

class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(int percent) { return pick(100) < percent; }

    std::string text(const std::vector<std::string>& pieces, int maxPieces)
    {
        std::string s;
        const int n = pick(maxPieces + 1);
        for (int i = 0; i < n; ++i)
            s += chance(2) ? std::string(1, '\0') : pieces[static_cast<size_t>(pick(static_cast<int>(pieces.size())))];
        return s;
    }

    kevra::WordListContents table(const std::vector<std::string>& pieces, int languages, int strings)
    {
        kevra::WordListContents c;
        for (int i = 0; i < languages; ++i)
            c.languages.push_back("L" + std::to_string(i));
        for (int k = 0; k < strings; ++k) {
            std::vector<std::string> row;
            for (int j = 0; j <= languages; ++j)
                row.push_back(chance(10) ? std::string() : text(pieces, j == 0 ? 4 : 3));
            // equal native strings, also differing only in case
            if (k > 0 && chance(15))
                row[0] = c.rows[static_cast<size_t>(pick(k))][0];
            c.rows.push_back(std::move(row));
        }
        return c;
    }

    // A text that often contains native strings of the source row.
    std::string probe(const reference::Table& t, int source, const std::vector<std::string>& pieces)
    {
        std::string s = text(pieces, 2);
        const auto& row = t.rows[static_cast<size_t>(std::clamp(source, 0, t.languageCount))];
        for (int n = pick(3); n >= 0; --n) {
            if (!row.empty() && chance(70)) {
                std::string e = row[static_cast<size_t>(pick(static_cast<int>(row.size())))];
                if (chance(30))
                    for (char& c : e)
                        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : (c >= 'A' && c <= 'Z' ? c + 32 : c));
                if (chance(20))
                    e.insert(static_cast<size_t>(pick(static_cast<int>(e.size()) + 1)), "&");
                s += e;
            }
            s += text(pieces, 2);
        }
        return s;
    }

private:
    std::mt19937 rng_;
};

std::string show(const std::string& s)
{
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out;
}

void compareOnGeneratedCases(const std::vector<std::string>& pieces, kevra::TextEncoding expectedEncoding, unsigned seed,
                             int rounds = 60, int maxStrings = 40)
{
    Generator gen(seed);
    int tablesOfThatEncoding = 0;
    for (int round = 0; round < rounds; ++round) {
        const int languages = 1 + gen.pick(3);
        const auto contents = gen.table(pieces, languages, gen.pick(maxStrings));
        const auto ref = reference::fromContents(contents);
        kevra::TranslationTable fast;
        fast.load(contents);
        ASSERT_EQ(fast.encoding(), ref.encoding);
        tablesOfThatEncoding += fast.encoding() == expectedEncoding;
        for (int i = 0; i < 200; ++i) {
            const int source = gen.chance(5) ? languages + 1 : gen.pick(languages + 1);
            const int target = gen.chance(5) ? -1 : gen.pick(languages + 1);
            const kevra::TranslateOptions o{gen.chance(50), gen.chance(50), gen.chance(70)};
            const std::string text = gen.probe(ref, source, pieces);
            const std::string expected = reference::Translate(ref, text, source, target, o);
            ASSERT_EQ(show(fast.Translate(text, source, target, o)), show(expected))
                << "text «" << show(text) << "» source " << source << " target " << target << " filter "
                << o.filterSymbols << " caseSensitive " << o.caseSensitive << " substrings " << o.searchSubStrings
                << " round " << round;
        }
    }
    // the piece set must really exercise the encoding it is meant for
    EXPECT_GT(tablesOfThatEncoding, rounds / 2);
}

TEST(TranslateAgainstReference, Utf8Tables)
{
    compareOnGeneratedCases(kUtf8Pieces, kevra::TextEncoding::Utf8, 1234);
}

TEST(TranslateAgainstReference, Windows1252Tables)
{
    compareOnGeneratedCases(kAnsiPieces, kevra::TextEncoding::Windows1252, 99);
}

TEST(TranslateAgainstReference, LargerTablesWithWideBranching)
{
    // many pieces and strings: nodes with many children, long fail chains
    std::vector<std::string> pieces = kAnsiPieces;
    for (char c = 'c'; c <= 'z'; ++c)
        pieces.push_back(std::string(1, c));
    for (char c = 'C'; c <= 'Z'; c += 3)
        pieces.push_back(std::string(1, c) + "x");
    compareOnGeneratedCases(pieces, kevra::TextEncoding::Windows1252, 7, 6, 1500);
}

// Texts that run along native strings far, so that the search goes on with
// its failure links: each table's native strings are powers of a few short
// periods (made of the pieces, so caseless letters, "&" and non-ASCII bytes
// in both encodings), nested in each other and longer than the stretch the
// links are anchored by; the texts are long runs of the same periods in
// either case, now and then broken by another piece, a "&" or a native
// string. Short native strings, which such a text may hold only where a
// period breaks, are among them.
void compareOnPeriodicTexts(const std::vector<std::string>& pieces, kevra::TextEncoding expectedEncoding, unsigned seed)
{
    Generator gen(seed);
    const auto piece = [&] { return pieces[static_cast<size_t>(gen.pick(static_cast<int>(pieces.size())))]; };
    const auto swapCase = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : (c >= 'A' && c <= 'Z' ? c + 32 : c));
        return s;
    };
    int tablesOfThatEncoding = 0;
    const int rounds = 24;
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::string> periods;
        for (int n = 1 + gen.pick(3); n > 0; --n) {
            std::string period;
            for (int k = 1 + gen.pick(3); k > 0; --k)
                period += piece();
            periods.push_back(period);
        }
        const auto run = [&](int most) {
            const std::string& period = periods[static_cast<size_t>(gen.pick(static_cast<int>(periods.size())))];
            std::string s;
            for (int n = 1 + gen.pick(most); n > 0; --n)
                s += gen.chance(20) ? swapCase(period) : period;
            return s.substr(static_cast<size_t>(gen.pick(static_cast<int>(period.size()))));
        };
        kevra::WordListContents contents;
        contents.languages = {"L0", "L1"};
        for (int k = 1 + gen.pick(12); k > 0; --k) {
            // Short ones too, found only inside a stretch that the links skip.
            std::string native = gen.chance(30) ? piece() + piece() : run(gen.chance(30) ? 80 : 12);
            if (gen.chance(40))
                native += piece();
            contents.rows.push_back({native, gen.text(pieces, 3), gen.text(pieces, 3)});
        }
        const auto ref = reference::fromContents(contents);
        kevra::TranslationTable fast;
        fast.load(contents);
        tablesOfThatEncoding += fast.encoding() == expectedEncoding;
        for (int i = 0; i < 20; ++i) {
            std::string text;
            for (int n = 1 + gen.pick(4); n > 0; --n) {
                text += run(gen.chance(50) ? 600 : 60);
                if (gen.chance(50))
                    text += gen.chance(30) ? "&" : piece();
                if (gen.chance(20))
                    text += contents.rows[static_cast<size_t>(gen.pick(static_cast<int>(contents.rows.size())))][0];
            }
            const int target = gen.pick(3);
            const kevra::TranslateOptions o{gen.chance(50), gen.chance(50), true};
            const std::string expected = reference::Translate(ref, text, 0, target, o);
            ASSERT_EQ(show(fast.Translate(text, 0, target, o)), show(expected))
                << "text «" << show(text) << "» target " << target << " filter " << o.filterSymbols
                << " caseSensitive " << o.caseSensitive << " round " << round;
        }
    }
    EXPECT_GT(tablesOfThatEncoding, rounds / 2);
}

TEST(TranslateAgainstReference, PeriodicTextsAlongLongNativeStrings)
{
    compareOnPeriodicTexts(kUtf8Pieces, kevra::TextEncoding::Utf8, 21);
    compareOnPeriodicTexts(kAnsiPieces, kevra::TextEncoding::Windows1252, 22);
}

TEST(TranslateAgainstReference, ReferenceGivesTheWorkedResults)
{
    // The reference itself must read the steps right, or the comparison proves nothing.
    const auto ref = reference::fromContents({{"DUTCH", "SPANISH"},
                                              {{"Open", "Openen", "Abrir"},
                                               {"File", "Bestand", "Archivo"},
                                               {"Open file", "Bestand openen", "Abrir archivo"},
                                               {"Save", "", "Guardar"}}});
    const kevra::TranslateOptions o{true, false, true};
    EXPECT_EQ(reference::Translate(ref, "Open the file", 0, 2, o), "Open the Archivo");
    EXPECT_EQ(reference::Translate(ref, "Open file now", 0, 2, o), "Abrir archivo now");
    EXPECT_EQ(reference::Translate(ref, "&Help", 0, 2, o), "&Help");
    EXPECT_EQ(reference::Translate(ref, "Save", 0, 1, o), "");
}

} // namespace
