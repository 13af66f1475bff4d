#pragma once

// The word list's bytes as text on the screen and back. A list whose every
// cell is valid UTF-8 is shown as UTF-8; any other is taken as Windows-1252,
// which maps every byte to a character and back, so an unedited cell keeps
// its exact bytes.

#include "kevra/core/codepage.h"

#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace brixo {

class WordList;

using CellEncoding = kevra::TextEncoding;

CellEncoding detectEncoding(const WordList& words);

QString decodeCell(std::string_view bytes, CellEncoding encoding);
// Characters Windows-1252 cannot hold become '?'.
std::string encodeCell(const QString& text, CellEncoding encoding);
// The characters of `text` that `encoding` cannot hold, each once, in the
// order they first come; none for UTF-8.
std::vector<char32_t> charactersNotHeld(const QString& text, CellEncoding encoding);

// Cells keep CR LF line breaks; edit boxes work with LF.
QString toEditText(const QString& cellText);
QString fromEditText(const QString& editText);
// One line for a list cell: every line break shows as a return mark.
QString toSingleLine(const QString& cellText);

// A cell as the lists, tool tips and messages show it: at most its first
// MaxShownChars characters, and an ellipsis after them when there is more.
// Only that start is decoded, so measuring and drawing a cell costs what
// the screen can show, whatever its length; edits and saves use the whole.
constexpr qsizetype MaxShownChars = 1000;
QString decodeShownCell(std::string_view bytes, CellEncoding encoding);

} // namespace brixo
