#pragma once

// How far each language's translation has come: the rows with a text in it.

#include <vector>

namespace brixo {

class WordList;

// Per language (from 0), the number of rows whose translation is not empty.
// One look at each cell's length; no text is read.
std::vector<int> translatedCounts(const WordList& words);

} // namespace brixo
