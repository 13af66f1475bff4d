#pragma once

// The find and filter bar's test of a row: its text in the native string or
// any translation, rows left untranslated in the ticked languages, rows with
// problems. The conditions that are set must all hold.

#include "editor/ui/models/cell_codec.h"

#include <QString>
#include <functional>
#include <string_view>
#include <vector>

namespace brixo {

class WordList;

struct FilterCriteria {
    QString text;
    bool matchCase = false;
    bool nativeOnly = false;
    bool untranslated = false;           // an empty cell in a ticked language
    std::vector<int> tickedLanguages;    // from 0
    bool withProblems = false;

    bool active() const { return !text.isEmpty() || untranslated || withProblems; }
    // Every row this filter lets through also passes `wider` (typing one more
    // letter narrows the rows), so only those need a look.
    bool narrows(const FilterCriteria& wider) const;
};

// A cell's text search: bytes against bytes wherever the case of ASCII
// letters is all that may differ, the decoded text otherwise.
class TextMatcher {
public:
    TextMatcher(const QString& needle, bool matchCase, CellEncoding encoding);
    bool matches(std::string_view cell) const;

private:
    bool foldedAsciiMatch(std::string_view cell) const;

    QString needle_;
    std::string bytes_; // the needle in the list's encoding (folded to lower case when case-blind)
    bool matchCase_;
    bool asciiOnly_;
    bool matchesNothing_ = false;
    CellEncoding encoding_;
};

// Whether row j has a problem in any language.
using RowProblemTest = std::function<bool(int j)>;

// The rows that pass, in document order: out of `candidates` when given,
// else out of every row.
std::vector<int> matchingRows(const WordList& words, const FilterCriteria& criteria, CellEncoding encoding,
                              const RowProblemTest& hasProblems, const std::vector<int>* candidates = nullptr);

} // namespace brixo
