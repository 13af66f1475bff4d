/*
 * Looks a text up in a table of strings: first for an entry equal to the text, then, if that fails
 * and the options ask for it, for entries contained in it. fromContents turns a loaded word list
 * into a Table with one row per language, and Translate reads that Table without changing it. The
 * search folds ASCII letters only, while replaceAll upper-cases by the encoding that fromContents
 * found for the table.
 */
#pragma once

// The slow reference of Translate: the lookup written step by step as it is
// described, scanning the whole source row for every text. The fast table
// must give exactly its results. Shared by the tests and the benchmarks.

#include "kevra/core/codepage.h"
#include "kevra/core/translation_table.h"
#include "kevra/core/wordlist_file.h"

#include <string>
#include <vector>

namespace reference {

struct Table {
    // Holds one row more than languageCount, for the native texts at index 0. The language
    // "GERMAN" with the rows {"Yes", "Ja"} and {"No", "Nein"} gives rows[0] = {"Yes", "No"} and
    // rows[1] = {"Ja", "Nein"}.
    std::vector<std::vector<std::string>> rows; // language-major: rows[language][k]
    int languageCount = 0;
    // With -1 the loops of Translate start at k = -2 and end at once, so a default Table finds
    // nothing.
    int stringCount = -1;
    kevra::TextEncoding encoding = kevra::TextEncoding::Utf8;
};

inline Table fromContents(const kevra::WordListContents& c)
{
    Table t;
    t.languageCount = static_cast<int>(c.languages.size());
    t.stringCount = static_cast<int>(c.rows.size());
    t.rows.assign(c.languages.size() + 1, {});
    bool utf8 = true;
    for (const auto& name : c.languages)
        utf8 = utf8 && kevra::isValidUtf8(name);
    for (const auto& row : c.rows)
        for (size_t j = 0; j < t.rows.size(); ++j) {
            // A short row is filled up with empty strings and surplus cells are dropped. The
            // language rows so keep one length, and Translate can use an index found in the source
            // row for the target row.
            t.rows[j].push_back(j < row.size() ? row[j] : std::string());
            utf8 = utf8 && kevra::isValidUtf8(t.rows[j].back());
        }
    // A single language name or kept cell that is not valid UTF-8 makes the whole table
    // Windows-1252.
    t.encoding = utf8 ? kevra::TextEncoding::Utf8 : kevra::TextEncoding::Windows1252;
    return t;
}

// Bytes from 0x80 up stay as they are, so the length never changes and "ä" and "Ä" remain
// different in this comparison.
inline std::string fold(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return s;
}

// Offset of `searched` in `text`, both cut at their first zero byte.
inline int offsetOf(const std::string& text, const std::string& searched)
{
    const std::string t(text.c_str()), s(searched.c_str());
    if (s.empty() || s.size() > t.size())
        return -1;
    for (size_t i = 0; i + s.size() <= t.size(); ++i)
        if (t.compare(i, s.size(), s) == 0)
            return static_cast<int>(i);
    return -1;
}

// Every occurrence replaced, left to right, no overlaps. Caseless matching
// compares upper-cased units: bytes for Windows-1252, code points for UTF-8.
inline std::string replaceAll(const std::string& text, const std::string& pattern, const std::string& replacement,
                              bool caseSensitive, kevra::TextEncoding encoding)
{
    struct Unit {
        char32_t upper;
        // The original bytes, copied to the output where nothing matches, so that unmatched text
        // keeps its case.
        std::string bytes;
    };
    auto split = [&](const std::string& s) {
        std::vector<Unit> units;
        size_t pos = 0;
        while (pos < s.size()) {
            const size_t start = pos;
            char32_t u;
            if (caseSensitive) {
                u = static_cast<unsigned char>(s[pos++]);
            } else if (encoding == kevra::TextEncoding::Windows1252) {
                u = kevra::windows1252Upper(static_cast<unsigned char>(s[pos++]));
            } else {
                // decodeUtf8At moves pos past the character, which lets the substr below take its
                // whole byte sequence.
                u = kevra::unicodeUpper(kevra::decodeUtf8At(s, pos));
            }
            units.push_back({u, s.substr(start, pos - start)});
        }
        return units;
    };
    const auto t = split(text), p = split(pattern);
    // An empty pattern would match everywhere without moving i, and the loop below would not end.
    if (p.empty())
        return text;
    std::string out;
    size_t i = 0;
    while (i < t.size()) {
        bool match = i + p.size() <= t.size();
        for (size_t j = 0; match && j < p.size(); ++j)
            match = t[i + j].upper == p[j].upper;
        if (match) {
            out += replacement;
            // Going on behind the match keeps matches apart: "aaa" with "aa" replaced by "b" gives
            // "ba".
            i += p.size();
        } else {
            out += t[i].bytes;
            ++i;
        }
    }
    return out;
}

// When filterSymbols is set, a text of nothing but '&' gives an empty result, while a text that is
// not found comes back with its '&' signs.
inline std::string Translate(const Table& table, const std::string& text, int source, int target,
                             const kevra::TranslateOptions& o)
{
    // 1. the filtered text
    std::string filtered;
    for (char c : text)
        if (!o.filterSymbols || c != '&')
            filtered += c;
    // 2.
    std::string result, matched;
    // 3.
    if (filtered.empty())
        return result;
    // A language the table lacks finds nothing.
    const bool languagesOk = source >= 0 && source <= table.languageCount && target >= 0 && target <= table.languageCount;
    // A count of 0 skips both loops, so rows is never indexed with a bad language number.
    const int count = languagesOk ? table.stringCount : 0;
    // 4. whole text
    for (int k = count - 1; k >= 0; --k) {
        const std::string& e = table.rows[source][k];
        const bool equal = o.caseSensitive ? filtered == e : fold(filtered) == fold(e);
        // The strict comparison keeps the first hit among equal lengths, which is the later row
        // since k runs downwards. It also rules out empty entries.
        if (equal && e.size() > matched.size()) {
            result = table.rows[target][k];
            matched = e;
        }
    }
    // 5. substrings
    if (matched.empty() && o.searchSubStrings && result.empty()) {
        for (int k = count - 1; k >= 0; --k) {
            const std::string& e = table.rows[source][k];
            const int at = o.caseSensitive ? offsetOf(filtered, e) : offsetOf(fold(filtered), fold(e));
            if (at >= 0 && e.size() > matched.size()) {
                // Each longer hit starts again from the filtered text, so one entry is replaced in
                // the end, not several. With "Open" and "file" both in the row, "Open file" has
                // just the later of the two translated.
                result = replaceAll(filtered, e, table.rows[target][k], o.caseSensitive, table.encoding);
                matched = e;
            }
        }
    }
    // 6.
    if (matched.empty())
        result = text;
    return result;
}

} // namespace reference
