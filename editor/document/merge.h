#pragma once

// Folding another word list (B) into the open one (A).
//
// B's languages that A lacks are appended, then B's native strings that A
// lacks, both in B's order; names and strings are compared exactly. Then every
// translation into a language of both, of a native string of both, takes B's
// value, an empty one included. Where B holds a language name or a native
// string more than once, its last occurrence decides; where A holds a native
// string more than once, every copy receives it. Languages only A has keep
// their translations.
//
// The window brackets this with StoreUndo before and setting the modified
// flag; the result replaces the document as one step. The cost grows with the
// sizes of A and B (hash indexes), and rows A keeps untouched stay shared.

#include "editor/document/word_list.h"

namespace brixo {

TState mergeStates(const TState& A, const TState& B);

} // namespace brixo
