#pragma once

#include "kevra/core/wordlist_file.h"

#include <random>
#include <string>
#include <vector>

// Word-like cells for generated word lists: letters and blanks, 4 to 24 long.
inline std::string randomWord(std::mt19937& rng)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ     ";
    std::uniform_int_distribution<int> length(4, 24);
    std::uniform_int_distribution<int> pick(0, sizeof(letters) - 2);
    std::string w(static_cast<size_t>(length(rng)), ' ');
    for (char& c : w)
        c = letters[pick(rng)];
    return w;
}

// A word list of `rows` random words and `languages` languages named
// "Language 1"...; a tenth of the translations are empty. With `shareWith`,
// every other native string (rows 0, 2, ...) is taken from it.
inline kevra::WordListContents randomWordList(unsigned seed, int rows, int languages,
                                              const kevra::WordListContents* shareWith = nullptr)
{
    std::mt19937 rng(seed);
    std::bernoulli_distribution empty(0.1);
    kevra::WordListContents contents;
    for (int i = 0; i < languages; ++i)
        contents.languages.push_back("Language " + std::to_string(i + 1));
    for (int j = 0; j < rows; ++j) {
        std::vector<std::string> row{shareWith && j % 2 == 0 ? shareWith->rows[j][0] : randomWord(rng)};
        for (int i = 0; i < languages; ++i)
            row.push_back(empty(rng) ? std::string() : randomWord(rng));
        contents.rows.push_back(std::move(row));
    }
    return contents;
}

// A word list of `rows` rows of lowercase words, 4 to 33 letters, every cell
// filled, and `languages` languages named "LANGUAGE0"...
inline kevra::WordListContents lowercaseWordList(unsigned seed, int rows, int languages)
{
    std::mt19937 rng(seed);
    auto cell = [&] {
        std::string s(4 + rng() % 30, ' ');
        for (char& c : s)
            c = static_cast<char>('a' + rng() % 26);
        return s;
    };
    kevra::WordListContents contents;
    for (int i = 0; i < languages; ++i)
        contents.languages.push_back("LANGUAGE" + std::to_string(i));
    contents.rows.reserve(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < 1 + languages; ++c)
            row.push_back(cell());
        contents.rows.push_back(std::move(row));
    }
    return contents;
}
