#pragma once

// A grid cell's problem marker: the shared checks of a translation against
// its native string, asked only for the cells the grid draws or explains, so
// nothing is checked ahead and an edit costs the check of its own cells.

#include "editor/ui/models/cell_codec.h"

#include <QString>
#include <QVariant>
#include <string_view>
#include <vector>

namespace brixo {

// `misspelt`: the words of the translation its language's dictionary does
// not know (CellSpelling), none when it has no dictionary.

// What is wrong with the translation, one line for people; empty when all is well.
QString cellProblems(std::string_view native, std::string_view translation, CellEncoding encoding,
                     const std::vector<QString>& misspelt = {});
// The marker to draw in the cell, or nothing when all is well.
QVariant cellProblemMarker(std::string_view native, std::string_view translation, CellEncoding encoding,
                           bool misspelt = false);
// The cell's tooltip: its text, and below it what is wrong.
QString cellToolTip(const QString& text, std::string_view native, std::string_view translation,
                    CellEncoding encoding, const std::vector<QString>& misspelt = {});

} // namespace brixo
