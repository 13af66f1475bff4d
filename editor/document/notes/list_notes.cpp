/*
 * Carries notes between two ways of naming a row: its place in the list, and its native string
 * with an occurrence number counted from 1 in row order. Both directions count occurrences alike,
 * which lets a saved entry find its row again among equal texts. Cells are likewise translated
 * between slot numbers and language names. What finds no place on the way into the list is tallied
 * and stored with it.
 */
#include "editor/document/notes/list_notes.h"

#include "editor/document/text_index.h"

#include <map>
#include <string_view>
#include <unordered_map>

namespace brixo {

NotesStore collectNotes(const WordList& list)
{
    NotesStore store;
    store.encoding = list.textEncoding();
    for (const auto& [name, language] : list.listNotes().languages)
        if (!language.empty() && list.findLanguage(name) >= 0)
            store.languages.emplace(name, language);

    // Which live language each slot holds; a slot no language holds is skipped.
    std::unordered_map<uint32_t, int> languageOfSlot;
    for (int k = 0; k < list.languageCount(); ++k)
        languageOfSlot.emplace(static_cast<uint32_t>(list.slotOfLanguage(k)), k);

    // The k-th row of a native string: only rows with notes need their number,
    // but any row with the same text counts.
    bool anyNotes = false;
    for (int j = 0; j < list.rowCount() && !anyNotes; ++j)
        anyNotes = list.rowNotes(j) != nullptr;
    // Without notes on a row, the languages' data is the whole result and the index over all rows
    // is not built.
    if (!anyNotes)
        return store;
    TextIndex<ExactText> seen(static_cast<size_t>(list.rowCount()));
    for (int j = 0; j < list.rowCount(); ++j) {
        // Counted before the test for notes, so a row without notes still takes a number: for rows
        // "A", "B", "A" with notes on the last alone, its entry gets occurrence 2.
        const auto occurrence = static_cast<uint32_t>(++*seen.insert(list.native(j), 0).first);
        const RowNotes* notes = list.rowNotes(j);
        if (!notes)
            continue;
        NotesEntry e;
        e.native = list.native(j);
        e.occurrence = occurrence;
        e.note = notes->note;
        e.context = notes->context;
        e.previousNative = notes->previousNative;
        e.obsolete = notes->obsolete;
        for (const auto& [slot, cell] : notes->cells) {
            const auto it = languageOfSlot.find(slot);
            if (it != languageOfSlot.end() && !cell.empty())
                e.cells.emplace_back(list.languageName(it->second), cell);
        }
        // Tested after the cells are filtered, so a row whose notes all belong to deleted
        // languages yields no entry.
        if (e.note.empty() && e.context.empty() && e.previousNative.empty() && !e.obsolete && e.cells.empty())
            continue;
        store.entries.push_back(std::move(e));
    }
    return store;
}

size_t applyNotes(WordList& list, NotesStore store)
{
    size_t unmatched = 0;
    ListNotes listNotes;
    for (const auto& [name, language] : store.languages) {
        if (list.findLanguage(name) >= 0)
            listNotes.languages.emplace(name, language);
        else
            ++unmatched;
    }

    // Each native string's entries: the first row's at hand, the rest
    // (a text the list holds twice) aside.
    TextIndex<ExactText> natives(store.entries.size());
    std::vector<NotesEntry*> first;
    std::map<std::pair<int, uint32_t>, NotesEntry*> later;
    size_t entries = 0;
    for (auto& e : store.entries) {
        // The index maps a text to its position in `first`. A new text gets an empty place there
        // even if its entry is for a later occurrence, so the positions stay in step.
        const auto [at, added] = natives.insert(e.native, static_cast<int>(first.size()));
        if (added)
            first.push_back(nullptr);
        NotesEntry*& place = e.occurrence == 1 ? first[static_cast<size_t>(*at)] : later[{*at, e.occurrence}];
        if (place)
            ++unmatched; // the same row twice: the later lines win
        else
            ++entries;
        place = &e;
    }
    // Languages by name, once.
    std::unordered_map<std::string_view, size_t> slotOf;
    for (int k = 0; k < list.languageCount(); ++k)
        slotOf.emplace(list.languageName(k), list.slotOfLanguage(k));

    size_t matched = 0;
    std::vector<uint32_t> seen(first.size(), 0);
    for (int j = 0; j < list.rowCount() && !first.empty(); ++j) {
        const int* at = natives.find(list.native(j));
        if (!at)
            continue;
        const uint32_t k = ++seen[static_cast<size_t>(*at)];
        NotesEntry* e = nullptr;
        if (k == 1) {
            e = first[static_cast<size_t>(*at)];
        } else if (!later.empty()) {
            const auto it = later.find({*at, k});
            e = it != later.end() ? it->second : nullptr;
        }
        if (!e)
            continue;
        ++matched;
        // The texts can be moved out because k only grows for a given text, so no two rows reach
        // the same entry.
        auto notes = std::make_shared<RowNotes>();
        notes->note = std::move(e->note);
        notes->context = std::move(e->context);
        notes->previousNative = std::move(e->previousNative);
        notes->obsolete = e->obsolete;
        notes->cells.reserve(e->cells.size());
        for (auto& [language, cell] : e->cells) {
            const auto slot = slotOf.find(language);
            if (slot == slotOf.end())
                ++unmatched;
            else
                notes->setCell(slot->second, std::move(cell));
        }
        list.setRowNotes(j, std::move(notes));
    }
    // Entries no row asked for. With entries for "A" 1, "A" 1 again and "A" 3, and two rows "A",
    // the repeat counts 1 above, `entries` is 2 and `matched` 1, so the total is 2.
    unmatched += entries - matched;
    listNotes.unmatched = unmatched;
    list.setListNotes(std::move(listNotes));
    return unmatched;
}

} // namespace brixo
