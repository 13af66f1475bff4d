#pragma once

// Texts shaped like a real program's interface: English native strings of
// real lengths (mostly one to six words, some sentences, a few paragraphs)
// and translations in UTF-8, a script to a language: accented Latin,
// Cyrillic, Greek, Chinese and Japanese.

#include "kevra/core/wordlist_file.h"

#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace realcatalog {

inline void appendCodePoint(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

struct Script {
    const char* name;      // the language's name in the list, in its own script
    std::u32string extra;  // letters beside a-z (Latin), a word's letters being one in five of them
    char32_t from = 0, to = 0; // else the letters are a range of code points
    bool spaces = true;    // words parted by blanks (not in Chinese and Japanese)
};

// The ten languages of the catalog, in its column order.
inline const std::vector<Script>& scripts()
{
    static const std::vector<Script> all = {
        {"Deutsch", U"\u00E4\u00F6\u00FC\u00DF\u00C4\u00D6\u00DC"},
        {"Fran\u00E7ais", U"\u00E9\u00E8\u00EA\u00E0\u00E7\u00F4\u00EE\u00FB"},
        {"Espa\u00F1ol", U"\u00F1\u00E1\u00E9\u00ED\u00F3\u00FA"},
        {"Polski", U"\u0105\u0107\u0119\u0142\u0144\u00F3\u015B\u017A\u017C"},
        {"\u0420\u0443\u0441\u0441\u043A\u0438\u0439", U"", 0x430, 0x44F},
        {"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC", U"", 0x3B1, 0x3C9},
        {"\u4E2D\u6587", U"", 0x4E00, 0x9FA5, false},
        {"\u65E5\u672C\u8A9E", U"", 0x3041, 0x3093, false},
        {"\u0423\u043A\u0440\u0430\u0457\u043D\u0441\u044C\u043A\u0430", U"", 0x430, 0x44F},
        {"T\u00FCrk\u00E7e", U"\u00E7\u011F\u0131\u00F6\u015F\u00FC"},
    };
    return all;
}

// Words in one interface text: a label or a menu item mostly, some
// sentences (messages, tool tips), a few paragraphs.
inline int wordCount(std::mt19937& rng)
{
    const unsigned r = rng() % 100;
    if (r < 25)
        return 1;
    if (r < 50)
        return 2;
    if (r < 65)
        return 3;
    if (r < 85)
        return 4 + static_cast<int>(rng() % 3);
    if (r < 98)
        return 7 + static_cast<int>(rng() % 9);
    return 20 + static_cast<int>(rng() % 30);
}

// One text of `words` words: English (script null) or in `script`.
inline std::string text(std::mt19937& rng, const Script* script, int words)
{
    std::string s;
    for (int w = 0; w < words; ++w) {
        if (w > 0 && (!script || script->spaces))
            s += ' ';
        if (script && !script->spaces) { // a word of one to four characters
            for (int n = 1 + static_cast<int>(rng() % 4); n > 0; --n)
                appendCodePoint(s, script->from + rng() % (script->to - script->from + 1));
            continue;
        }
        const int letters = 2 + static_cast<int>(rng() % 5) + static_cast<int>(rng() % 5);
        for (int n = 0; n < letters; ++n) {
            if (script && script->from != 0)
                appendCodePoint(s, script->from + rng() % (script->to - script->from + 1));
            else if (script && !script->extra.empty() && rng() % 5 == 0)
                appendCodePoint(s, script->extra[rng() % script->extra.size()]);
            else
                s += static_cast<char>((w == 0 && n == 0 ? 'A' : 'a') + rng() % 26);
        }
    }
    if (words > 3 && rng() % 3 == 0)
        s += script && !script->spaces ? "\u3002" : ".";
    else if (words <= 3 && rng() % 8 == 0)
        s += "...";
    return s;
}

// `rows` rows: distinct English native strings and one translation per
// script, of about the native string's words.
inline kevra::WordListContents wordList(int rows, unsigned seed = 2026)
{
    std::mt19937 rng(seed);
    kevra::WordListContents list;
    for (const auto& script : scripts())
        list.languages.push_back(script.name);
    std::unordered_set<std::string> seen;
    list.rows.reserve(static_cast<size_t>(rows));
    for (int k = 0; k < rows; ++k) {
        const int words = wordCount(rng);
        std::string native = text(rng, nullptr, words);
        while (!seen.insert(native).second)
            native = text(rng, nullptr, words);
        std::vector<std::string> row{std::move(native)};
        for (const auto& script : scripts())
            row.push_back(text(rng, &script, words));
        list.rows.push_back(std::move(row));
    }
    return list;
}

} // namespace realcatalog
