#pragma once

// The rules the editing commands apply to the word list. The window asks the
// user, takes the undo snapshot and sets the modified flag; these functions
// decide and change the data.

#include "editor/document/word_list.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brixo {

// Raises a-z to A-Z; every other byte stays as it is.
std::string upperCaseAz(std::string_view text);

// Equal once a-z are raised to A-Z; every other byte must match exactly.
bool equalsIgnoringCaseAz(std::string_view a, std::string_view b);


// --- Languages ------------------------------------------------------------
// The name a language is stored under: the typed text with a-z upper-cased.
std::string languageNameFromInput(std::string_view typed);

// True when a language other than `except` (-1: none) bears exactly `name`.
// New language passes except = -1 (after StoreUndo: a refused name still costs
// an undo step); rename passes the selected language, so renaming a language
// to its own name in other letter case is accepted.
bool languageNameTaken(const WordList& list, std::string_view name, int except = -1);

// Deleting a language (its name and its translation in every row, the later
// translations moving up) is WordList::deleteLanguage.

// --- Strings --------------------------------------------------------------
// The duplicate test of new string: some row's native string equals `text`
// with a-z counted as A-Z. Refused strings take no undo step.
bool nativeStringExistsIgnoringCaseAz(const WordList& list, std::string_view text);

// What the translate dialog opens with: the row's translation into the last
// ticked language (list order), or empty when none is ticked.
std::string translationToEdit(const WordList& list, int row, const std::vector<int>& tickedLanguages);

// Stores `text` as the row's translation into every ticked language.
void translateRow(WordList& list, int row, const std::vector<int>& tickedLanguages, const std::string& text);

// Deleting the selected rows (one undo step for all of them) is WordList::deleteRows.

} // namespace brixo
