/*
 * Converts cells between the document's bytes and the QStrings that the lists and edit boxes use.
 * Nothing is remembered between calls, so the caller passes the encoding each time. Line breaks
 * are handled on decoded text, apart from the encoding; a list cell, for instance, goes through
 * decodeShownCell and then toSingleLine.
 */
#include "editor/ui/models/cell_codec.h"

#include "editor/document/word_list.h"
#include "kevra/core/codepage.h"
#include "kevra/text_codec.h"

#include <QList>

#include <algorithm>
#include <unordered_set>

namespace brixo {

CellEncoding detectEncoding(const WordList& words)
{
    return words.textEncoding();
}

QString decodeCell(std::string_view bytes, CellEncoding encoding)
{
    return kevra::decodeText(bytes, encoding);
}

std::string encodeCell(const QString& text, CellEncoding encoding)
{
    return kevra::encodeText(text, encoding);
}

std::vector<char32_t> charactersNotHeld(const QString& text, CellEncoding encoding)
{
    std::vector<char32_t> missing;
    if (encoding == CellEncoding::Utf8)
        return missing;
    std::unordered_set<char32_t> seen;
    // toUcs4 joins surrogate pairs, so a character beyond the BMP is tested and reported whole.
    // insert().second is true only at first sight: "€жж" gives just ж.
    for (const char32_t c : text.toUcs4())
        if (kevra::unicodeToWindows1252(c) < 0 && seen.insert(c).second)
            missing.push_back(c);
    return missing;
}

QString toEditText(const QString& cellText)
{
    QString s = cellText;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s;
}

QString fromEditText(const QString& editText)
{
    QString s = editText;
    // Pairs are folded first so that their CR is not taken for a break of its own. "a\r\nb\rc"
    // becomes "a\nb\nc" and then "a\r\nb\r\nc".
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return s;
}

QString toSingleLine(const QString& cellText)
{
    if (!cellText.contains(QLatin1Char('\n')) && !cellText.contains(QLatin1Char('\r')))
        return cellText;
    QString s = cellText;
    const QChar mark(0x21B5);
    // Pairs go first, or each CR LF would show two marks.
    s.replace(QLatin1String("\r\n"), QString(mark));
    s.replace(QLatin1Char('\n'), mark);
    s.replace(QLatin1Char('\r'), mark);
    return s;
}

QString decodeShownCell(std::string_view bytes, CellEncoding encoding)
{
    // No character takes more than three bytes per UTF-16 unit, so this start
    // holds more than enough; a character it cuts in two decodes behind the
    // part that is kept.
    constexpr size_t MaxShownBytes = 4 * MaxShownChars;
    const std::string_view head = bytes.substr(0, MaxShownBytes);
    QString text = decodeCell(head, encoding);
    if (text.size() <= MaxShownChars && head.size() == bytes.size())
        return text;
    qsizetype keep = std::min(text.size(), MaxShownChars);
    // The limit counts UTF-16 units. If the 1000th is the first half of a surrogate pair, it is
    // dropped, leaving 999 units before the ellipsis.
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;
    text.truncate(keep);
    text += QChar(0x2026);
    return text;
}

} // namespace brixo
