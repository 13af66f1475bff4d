#pragma once

// A Windows-1252 word list turned into a UTF-8 one, text for text: every
// language name and cell is read with the lossless Windows-1252 table and
// written as UTF-8, so each shows exactly as before and converting back
// gives the same bytes. The editor does this when the user types a character
// that Windows-1252 cannot hold.

#include "editor/document/word_list.h"

namespace brixo {

// Rows without a byte above 127 stay as they are (shared with snapshots).
void convertToUtf8(WordList& words);

} // namespace brixo
