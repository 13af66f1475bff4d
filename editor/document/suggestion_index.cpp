/*
 * Finds rows whose native strings resemble a text, by counting the three-character pieces they
 * share. A string becomes a folded key, the key a sorted list of trigram ids, and each id has a
 * posting list of the rows that contain it. follow() brings this state in line with a word list,
 * by re-indexing changed rows or by building anew, and must run before queryFollowed(). A query
 * reads the posting lists of its rarest trigrams to collect candidates, then scores those against
 * their stored profiles.
 */
#include "editor/document/suggestion_index.h"

#include "editor/document/word_list.h"

#include <algorithm>
#include <locale.h>
#include <unordered_map>
#include <wctype.h>

namespace brixo {

namespace {

// Frames a key, so that first and last letters weigh like the others.
constexpr char32_t kMark = 0x1FFFFF;

// Created once and kept for the life of the process. If it can't be created, fold() still handles
// ASCII and returns other characters unchanged.
locale_t unicodeLocale()
{
    // glibc's built-in C.UTF-8 carries the Unicode simple case mappings.
    static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    return loc;
}

// Simple case folding: lower case of the upper case, so that "ß", "ẞ", and
// "σ", "ς", "Σ" each fold alike.
char32_t fold(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
    const locale_t loc = unicodeLocale();
    if (c > 0x10FFFF || !loc)
        return c;
    return static_cast<char32_t>(towlower_l(towupper_l(static_cast<wint_t>(c), loc), loc));
}

// Packs three values of 21 bits each, which holds code points up to 0x10FFFF. kMark fills all 21
// bits and so equals no real character.
uint64_t trigram(char32_t a, char32_t b, char32_t c)
{
    return (uint64_t(a) << 42) | (uint64_t(b) << 21) | uint64_t(c);
}

template <typename Each>
void forEachTrigram(const std::u32string& key, Each&& each)
{
    if (key.empty())
        return;
    // Yields as many trigrams as the key has characters: "ab" gives mark-a-b and a-b-mark, and a
    // lone "a" gives mark-a-mark.
    char32_t a = kMark, b = key[0];
    for (size_t i = 1; i <= key.size(); ++i) {
        const char32_t c = i < key.size() ? key[i] : kMark;
        each(trigram(a, b, c));
        a = b;
        b = c;
    }
}

// How many ids the two sorted lists (repeats kept) have in common, as multisets.
template <typename Id>
size_t commonCount(const std::vector<Id>& x, const Id* y, size_t ySize)
{
    // A merge walk, which needs both lists sorted. Each match uses up one entry on both sides: {3,
    // 3, 5} and {3, 5, 5} have 2 in common.
    size_t n = 0;
    for (size_t i = 0, j = 0; i < x.size() && j < ySize;) {
        if (x[i] < y[j])
            ++i;
        else if (y[j] < x[i])
            ++j;
        else
            ++n, ++i, ++j;
    }
    return n;
}

// Twice the shared trigrams over the total of both, rounded down: 9 shared between 9 and 10 gives
// 1800 / 19 = 94. The sizes must not both be 0; the callers return early for a text without
// trigrams.
int percentOf(size_t common, size_t a, size_t b)
{
    return static_cast<int>(200 * common / (a + b));
}

} // namespace

// Drops accelerator marks and folds case, so "&Open" and "open" get the same key and count as a
// full match.
std::u32string suggestionKey(std::string_view text, kevra::TextEncoding encoding)
{
    std::u32string units;
    units.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        if (encoding == kevra::TextEncoding::Windows1252)
            units.push_back(kevra::windows1252ToUnicode(static_cast<unsigned char>(text[pos++])));
        else
            units.push_back(kevra::decodeUtf8At(text, pos));
    }
    std::u32string key;
    key.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        // "&x" is the accelerator x; "&&" is one "&"; a last "&" stays.
        if (units[i] == '&' && i + 1 < units.size())
            ++i;
        key.push_back(fold(units[i]));
    }
    return key;
}

int textSimilarity(std::string_view a, std::string_view b, kevra::TextEncoding encoding)
{
    const std::u32string ka = suggestionKey(a, encoding), kb = suggestionKey(b, encoding);
    if (ka.empty() || kb.empty())
        return 0;
    if (ka == kb)
        return 100;
    std::vector<uint64_t> ta, tb;
    forEachTrigram(ka, [&](uint64_t t) { ta.push_back(t); });
    forEachTrigram(kb, [&](uint64_t t) { tb.push_back(t); });
    std::sort(ta.begin(), ta.end());
    std::sort(tb.begin(), tb.end());
    // 100 is kept for equal keys, as different ones can have the same trigrams: "ab1ab2ab" and
    // "ab2ab1ab" share all eight.
    return std::min(99, percentOf(commonCount(ta, tb.data(), tb.size()), ta.size(), tb.size()));
}

void SuggestionIndex::TrigramIds::reserve(size_t n)
{
    // The capacity is a power of two, so that a mask can wrap the probing, and at least twice n.
    // The shift stays 64 minus its base-2 logarithm: n = 100 gives 256 slots and shift 56.
    size_t capacity = 16;
    int shift = 60;
    while (capacity < n * 2)
        capacity *= 2, --shift;
    if (capacity <= slots_.size())
        return;
    std::vector<Slot> old(capacity);
    // After the swap `old` holds the previous entries, which are placed anew because their slots
    // depend on the table's size.
    old.swap(slots_);
    shift_ = shift;
    for (const Slot& s : old)
        if (s.key != kFree) {
            size_t i = slotOf(s.key);
            // No comparison of keys is needed here, since the old table held each key once.
            while (slots_[i].key != kFree)
                i = (i + 1) & (slots_.size() - 1);
            slots_[i] = s;
        }
}

int64_t SuggestionIndex::TrigramIds::find(Trigram t) const
{
    if (slots_.empty())
        return -1;
    // Probes slot by slot, wrapping at the end. The table is at most half full, so a search for a
    // missing key meets a free slot and ends.
    for (size_t i = slotOf(t);; i = (i + 1) & (slots_.size() - 1)) {
        if (slots_[i].key == t)
            return slots_[i].id;
        if (slots_[i].key == kFree)
            return -1;
    }
}

uint32_t SuggestionIndex::TrigramIds::findOrAdd(Trigram t, uint32_t fresh, bool& added)
{
    // Grows before probing, so the slot found below stays valid. With 16 slots the eighth key
    // still fits; the ninth makes 18 > 16 and doubles the table.
    if ((used_ + 1) * 2 > slots_.size())
        reserve(used_ + 1);
    for (size_t i = slotOf(t);; i = (i + 1) & (slots_.size() - 1)) {
        Slot& s = slots_[i];
        if (s.key == t) {
            added = false;
            return s.id;
        }
        if (s.key == kFree) {
            s = {t, fresh};
            ++used_;
            added = true;
            return fresh;
        }
    }
}

void SuggestionIndex::clear()
{
    built_ = false;
    rows_.clear();
    pool_.clear();
    unused_ = 0;
    profiles_.clear();
    postings_.clear();
    ids_.clear();
    seen_.clear();
}

// Fills `out` with the sorted ids, repeats kept, and `total` with the count of all trigrams.
// Without addNew, unknown trigrams are missing from `out` but still count in `total`, so they
// lower the percentage.
void SuggestionIndex::trigramIds(const std::u32string& key, bool addNew, std::vector<uint32_t>& out, size_t& total)
{
    out.clear();
    total = 0;
    forEachTrigram(key, [&](uint64_t t) {
        ++total;
        if (addNew) {
            bool added = false;
            // The next free id is the size of postings_, and a new trigram gets its posting list
            // at once, so an id is also the index of its list.
            out.push_back(ids_.findOrAdd(t, static_cast<uint32_t>(postings_.size()), added));
            if (added)
                postings_.emplace_back();
        } else if (const int64_t id = ids_.find(t); id >= 0) {
            out.push_back(static_cast<uint32_t>(id));
        }
    });
    std::sort(out.begin(), out.end());
}

// Reads rows_[j], which must already be the new row, and appends its ids to the pool; the profile
// records where they lie.
void SuggestionIndex::indexRow(size_t j)
{
    size_t total = 0;
    trigramIds(suggestionKey(rows_[j]->native(), encoding_), true, scratch_, total);
    profiles_[j] = {static_cast<uint32_t>(pool_.size()), static_cast<uint32_t>(scratch_.size())};
    pool_.insert(pool_.end(), scratch_.begin(), scratch_.end());
    // Equal ids are neighbours after sorting, so a row enters each posting list once however often
    // the trigram repeats.
    for (size_t i = 0; i < scratch_.size(); ++i)
        if (i == 0 || scratch_[i] != scratch_[i - 1])
            postings_[scratch_[i]].push_back(static_cast<uint32_t>(j));
}

// Works from the stored profile alone, so the row's old text isn't needed. The ids stay in the
// pool and are only counted as unused.
void SuggestionIndex::unindexRow(size_t j)
{
    const Span span = profiles_[j];
    const uint32_t* p = pool_.data() + span.first;
    for (size_t i = 0; i < span.size; ++i) {
        if (i > 0 && p[i] == p[i - 1])
            continue;
        auto& rows = postings_[p[i]];
        const auto it = std::find(rows.begin(), rows.end(), static_cast<uint32_t>(j));
        // The last entry fills the gap, which leaves the posting list unordered; queries sort
        // their results themselves.
        if (it != rows.end()) {
            *it = rows.back();
            rows.pop_back();
        }
    }
    unused_ += span.size;
    profiles_[j] = {};
}

void SuggestionIndex::build(const WordList& list)
{
    const kevra::TextEncoding encoding = encoding_;
    clear();
    encoding_ = encoding;
    rows_ = list.rowTable();
    const size_t n = rows_.size();
    ids_.reserve(std::max<size_t>(n, 1024));
    // Room for 24 ids a row, to save reallocations; longer strings just make the pool grow.
    pool_.reserve(n * 24);
    profiles_.resize(n);
    for (size_t j = 0; j < n; ++j)
        indexRow(j);
    // 0 marks a row as not seen, since a query's stamp is never 0.
    seen_.assign(n, 0);
    built_ = true;
}

void SuggestionIndex::follow(const WordList& list, kevra::TextEncoding encoding)
{
    const RowTable& now = list.rowTable();
    const size_t n = now.size();
    if (!built_ || encoding != encoding_ || n < rows_.size()) {
        encoding_ = encoding;
        build(list);
        return;
    }
    // A handful of edited native strings is re-indexed; more (a sort, a
    // merge) is cheaper to build again. Blocks of rows the list still
    // shares with ours are the same rows.
    const size_t old = rows_.size();
    // At most a sixteenth of the rows, but no fewer than 64: 3,200 rows allow 200 changes, and
    // below 1,040 rows the limit is 64.
    const size_t most = std::max<size_t>(64, old / 16);
    std::vector<size_t> changed;
    for (size_t j = 0; j < old;) {
        if (const size_t run = rows_.sharedRunAt(now, j)) {
            j += run;
            continue;
        }
        // A new row object with the same native string keeps its profile, so editing a translation
        // costs no re-indexing.
        if (now[j] != rows_[j] && now[j]->native() != rows_[j]->native()) {
            changed.push_back(j);
            if (changed.size() > most) {
                build(list);
                return;
            }
        }
        ++j;
    }
    if (changed.empty() && n == old) {
        rows_ = now; // share the list's blocks again, so the next look is quick
        return;
    }
    for (const size_t j : changed)
        unindexRow(j);
    // A re-indexed row's old ids stay in the pool unused: build anew once
    // they are half of it.
    if (unused_ > pool_.size() / 2) {
        build(list);
        return;
    }
    // Must come before indexRow(), which reads the new texts from rows_.
    rows_ = now;
    for (const size_t j : changed)
        indexRow(j);
    profiles_.resize(n);
    // Rows past the old end are indexed for the first time, so they have nothing to remove.
    for (size_t j = old; j < n; ++j)
        indexRow(j);
    seen_.resize(n, 0);
}

std::vector<Suggestion> SuggestionIndex::query(const WordList& list, std::string_view text, int minPercent,
                                               size_t limit, int excludeRow, kevra::TextEncoding encoding)
{
    follow(list, encoding);
    return queryFollowed(text, minPercent, limit, excludeRow);
}

// Searches the list as follow() last saw it, in the encoding given there. Limit 0 returns all
// matches, and a negative excludeRow leaves none out.
std::vector<Suggestion> SuggestionIndex::queryFollowed(std::string_view text, int minPercent, size_t limit,
                                                       int excludeRow)
{
    // Rows with nothing in common are never suggested, whatever the threshold.
    const size_t p = static_cast<size_t>(std::clamp(minPercent, 1, 100));
    const std::u32string key = suggestionKey(text, encoding_);
    size_t q = 0;
    std::vector<uint32_t> mine;
    trigramIds(key, false, mine, q);
    if (mine.empty())
        return {};

    // A row of r trigrams shares at most min(q, r): lengths outside these
    // bounds cannot reach p; within them it must share at least `need`.
    const size_t shortest = (p * q + (200 - p) - 1) / (200 - p);
    const size_t longest = p >= 200 ? q : q * (200 - p) / p;
    const size_t need = (p * (q + shortest) + 199) / 200;

    // The query's trigrams, rarest first: a row that shares none of the
    // first ones shares too few of the rest to reach p.
    struct Part {
        uint32_t id;
        size_t count;
    };
    std::vector<Part> parts;
    for (size_t i = 0; i < mine.size(); ++i) {
        if (i > 0 && mine[i] == mine[i - 1])
            ++parts.back().count;
        else
            parts.push_back({mine[i], 1});
    }
    std::stable_sort(parts.begin(), parts.end(), [&](const Part& a, const Part& b) {
        return postings_[a.id].size() < postings_[b.id].size();
    });
    // Counts the query's trigrams not yet looked up. It starts with the known ones only, as no row
    // can share an unknown one.
    size_t rest = mine.size();
    if (rest < need)
        return {};

    // A new stamp makes the old marks stale without clearing seen_ for each query. When the
    // counter wraps to 0, the marks are wiped, or old ones could pass for new.
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    std::vector<Suggestion> found;
    for (const Part& part : parts) {
        // A row not met so far can share only what is left. With 10 trigrams, no repeats and need
        // = 9, two lists are read; then 8 are left and the search ends.
        if (rest < need)
            break;
        rest -= part.count;
        for (const uint32_t j : postings_[part.id]) {
            if (seen_[j] == stamp_)
                continue;
            seen_[j] = stamp_;
            const Span span = profiles_[j];
            const size_t r = span.size;
            if (r < shortest || r > longest || static_cast<int>(j) == excludeRow)
                continue;
            const size_t common = commonCount(mine, pool_.data() + span.first, r);
            int percent = percentOf(common, q, r);
            // Equal trigram counts don't prove equal keys, so the keys themselves decide between
            // 100 and 99.
            if (percent >= 100)
                percent = suggestionKey(rows_[j]->native(), encoding_) == key ? 100 : 99;
            if (percent >= static_cast<int>(p))
                found.push_back({static_cast<int>(j), percent});
        }
    }
    // Best first and ties in list order; planPretranslation() relies on this when it takes the
    // first row that has a text.
    std::sort(found.begin(), found.end(), [](const Suggestion& a, const Suggestion& b) {
        return a.percent != b.percent ? a.percent > b.percent : a.row < b.row;
    });
    if (limit > 0 && found.size() > limit)
        found.resize(limit);
    return found;
}

} // namespace brixo
