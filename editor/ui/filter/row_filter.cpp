/*
 * Picks the rows of a word list that pass a filter, comparing encoded bytes where it can and
 * decoding a cell only for a case-blind search with letters beyond ASCII. matchingRows prepares
 * one TextMatcher for the whole run and drops a row at its first failed condition, with the
 * caller's problem test last. When narrows() holds between new and earlier criteria, the earlier
 * result can be passed as candidates to save a full pass.
 */
#include "editor/ui/filter/row_filter.h"

#include "editor/document/word_list.h"

#include <algorithm>
#include <array>

namespace brixo {

namespace {

// Folds A to Z only, whatever the locale: 'Q' (81) becomes 'q' (113), while bytes from 128 up map
// to themselves.
constexpr std::array<unsigned char, 256> makeLowerTable()
{
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<size_t>(c)] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return table;
}
constexpr std::array<unsigned char, 256> kLower = makeLowerTable();

bool isAscii(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
}

bool hasHighBytes(std::string_view cell)
{
    return std::any_of(cell.begin(), cell.end(), [](char c) { return static_cast<unsigned char>(c) >= 128; });
}

} // namespace

bool FilterCriteria::narrows(const FilterCriteria& wider) const
{
    // Everything but the text must be equal; a false answer only costs a full pass. "file" narrows
    // "fil", but going back from "file" to "fil" does not.
    return matchCase == wider.matchCase && nativeOnly == wider.nativeOnly && untranslated == wider.untranslated
           && tickedLanguages == wider.tickedLanguages && withProblems == wider.withProblems
           && text.contains(wider.text, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

TextMatcher::TextMatcher(const QString& needle, bool matchCase, CellEncoding encoding)
    : needle_(needle), matchCase_(matchCase), asciiOnly_(isAscii(needle)), encoding_(encoding)
{
    // A case-blind needle with letters beyond ASCII takes neither branch: bytes_ stays empty and
    // matches() works on decoded text.
    if (matchCase_) {
        bytes_ = encodeCell(needle, encoding);
        // A character the list's encoding cannot hold is in none of its cells.
        matchesNothing_ = decodeCell(bytes_, encoding) != needle;
    } else if (asciiOnly_) {
        bytes_ = needle.toLatin1().toLower().toStdString();
    }
}

bool TextMatcher::foldedAsciiMatch(std::string_view cell) const
{
    const size_t m = bytes_.size();
    // Also guards the unsigned subtraction below: a cell of 3 bytes minus a needle of 5 would wrap
    // to a huge number.
    if (m > cell.size())
        return false;
    const auto* text = reinterpret_cast<const unsigned char*>(cell.data());
    const auto* needle = reinterpret_cast<const unsigned char*>(bytes_.data());
    // There is a first byte, because matches() has already answered for an empty needle.
    const unsigned char first = needle[0];
    const size_t last = cell.size() - m;
    for (size_t i = 0; i <= last; ++i) {
        if (kLower[text[i]] != first)
            continue;
        size_t k = 1;
        while (k < m && kLower[text[i + k]] == needle[k])
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

bool TextMatcher::matches(std::string_view cell) const
{
    if (needle_.isEmpty())
        return true;
    if (matchesNothing_)
        return false;
    if (matchCase_)
        return cell.find(bytes_) != std::string_view::npos;
    if (asciiOnly_)
        return foldedAsciiMatch(cell);
    // A letter beyond ASCII is only in a cell with bytes beyond ASCII.
    return hasHighBytes(cell) && decodeCell(cell, encoding_).contains(needle_, Qt::CaseInsensitive);
}

std::vector<int> matchingRows(const WordList& words, const FilterCriteria& criteria, CellEncoding encoding,
                              const RowProblemTest& hasProblems, const std::vector<int>* candidates)
{
    const TextMatcher matcher(criteria.text, criteria.matchCase, encoding);
    // Column 0 is the native string, and the translations follow from 1.
    const int columns = criteria.nativeOnly ? 1 : 1 + words.languageCount();
    auto passes = [&](int j) {
        // One empty cell in a ticked language is enough to pass. With no language ticked, no row
        // passes; ticked numbers beyond the language count are ignored.
        if (criteria.untranslated
            && std::none_of(criteria.tickedLanguages.begin(), criteria.tickedLanguages.end(),
                            [&](int k) { return k < words.languageCount() && words.translation(j, k).empty(); }))
            return false;
        if (!criteria.text.isEmpty()) {
            bool found = false;
            for (int c = 0; c < columns && !found; ++c)
                found = matcher.matches(words.cell(j, c));
            if (!found)
                return false;
        }
        // hasProblems is called only when withProblems is set, so it may be empty otherwise.
        return !criteria.withProblems || hasProblems(j);
    };
    std::vector<int> rows;
    if (candidates) {
        // The result keeps the candidates' order, so they must be ascending to give document
        // order. Row numbers past the end of the list are dropped.
        for (const int j : *candidates)
            if (j < words.rowCount() && passes(j))
                rows.push_back(j);
    } else {
        for (int j = 0; j < words.rowCount(); ++j)
            if (passes(j))
                rows.push_back(j);
    }
    return rows;
}

} // namespace brixo
