/*
 * Turns the raw bytes of word list cells into QString and back, in UTF-8 or Windows-1252, and
 * adapts line breaks for editing and for one-line display. detectEncoding settles one encoding for
 * a whole list; decodeCell and encodeCell must then be given the same one for text to return to
 * the same bytes. The line break helpers work on decoded text, between those two.
 */
#include "editor/ui/cell_codec.h"

#include "editor/document/word_list.h"

#include <array>

namespace brixo {

namespace {

// 0x80..0x9F of Windows-1252; the five unassigned bytes map to the C1 controls
// of the same value so that every byte survives a round trip.
constexpr std::array<char16_t, 32> kHigh1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t fromByte1252(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F)
        return kHigh1252[b - 0x80];
    return b;
}

// Fails, leaving out unset, for characters that have no byte. In 0x80..0x9F only the table
// decides: U+0081 becomes 0x81, but U+0080 is refused because that byte stands for U+20AC.
bool toByte1252(char16_t c, char& out)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        out = static_cast<char>(c);
        return true;
    }
    for (size_t i = 0; i < kHigh1252.size(); ++i) {
        if (kHigh1252[i] == c) {
            out = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

} // namespace

bool isValidUtf8(std::string_view s)
{
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        unsigned min;
        unsigned cp;
        if ((c & 0xE0) == 0xC0) { extra = 1; min = 0x80; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; min = 0x800; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; min = 0x10000; cp = c & 0x07; }
        else return false;
        // i + extra is the index of the last continuation byte, so a sequence cut off by the end
        // of the string is invalid.
        if (i + static_cast<size_t>(extra) >= n) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // min rejects overlong forms: C0 80 yields cp 0, below 0x80. Surrogates and values past
        // 0x10FFFF are refused too.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// One invalid name or cell is enough for Windows-1252; an empty or pure ASCII list comes out as
// UTF-8.
CellEncoding detectEncoding(const WordList& words)
{
    for (const auto& name : words.languageNames())
        if (!isValidUtf8(name)) return CellEncoding::Windows1252;
    for (int j = 0; j < words.rowCount(); ++j) {
        const Row& row = words.row(j);
        if (!isValidUtf8(row.native)) return CellEncoding::Windows1252;
        for (const auto& t : row.translations)
            if (!isValidUtf8(t)) return CellEncoding::Windows1252;
    }
    return CellEncoding::Utf8;
}

QString decodeCell(std::string_view bytes, CellEncoding encoding)
{
    if (encoding == CellEncoding::Utf8)
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* p = out.data();
    for (char b : bytes)
        *p++ = QChar(fromByte1252(static_cast<unsigned char>(b)));
    return out;
}

std::string encodeCell(const QString& text, CellEncoding encoding)
{
    if (encoding == CellEncoding::Utf8)
        return text.toUtf8().toStdString();
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text) {
        char b;
        // A character without a byte becomes '?', and one outside the BMP becomes two, since the
        // loop sees its surrogates singly.
        out.push_back(toByte1252(c.unicode(), b) ? b : '?');
    }
    return out;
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
    // Reducing all breaks to \n first keeps the last step from turning an existing \r\n into
    // \r\r\n.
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
    // The pair goes first, so that \r\n gives one arrow and not two.
    s.replace(QLatin1String("\r\n"), QString(QChar(0x21B5)));
    s.replace(QLatin1Char('\n'), QChar(0x21B5));
    s.replace(QLatin1Char('\r'), QChar(0x21B5));
    return s;
}

} // namespace brixo
