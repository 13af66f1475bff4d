#pragma once

#include <random>
#include <string>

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
