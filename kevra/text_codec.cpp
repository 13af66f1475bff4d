#include "kevra/text_codec.h"

#include <QList>

#include <algorithm>

namespace kevra {

QString decodeText(std::string_view bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (char c : bytes)
        *out++ = QChar(static_cast<char16_t>(windows1252ToUnicode(static_cast<unsigned char>(c))));
    return text;
}

std::string encodeText(const QString& text, TextEncoding encoding, bool* lossless)
{
    if (encoding == TextEncoding::Utf8) {
        if (lossless)
            *lossless = text.isValidUtf16();
        return text.toStdString();
    }
    bool exact = true;
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (const char32_t cp : text.toUcs4()) {
        const int b = unicodeToWindows1252(cp);
        exact = exact && b >= 0;
        bytes += b >= 0 ? static_cast<char>(b) : '?';
    }
    if (lossless)
        *lossless = exact;
    return bytes;
}

namespace {
constexpr char kGap = 0x1A;
}

bool encodeTextWithGaps(const QString& text, TextEncoding encoding, std::string& bytes, std::u32string& missing)
{
    missing.clear();
    bool lossless = true;
    bytes = encodeText(text, encoding, &lossless);
    if (lossless)
        return true;
    if (encoding == TextEncoding::Utf8 || text.contains(QChar(kGap)))
        return false;
    bytes.clear();
    for (const char32_t cp : text.toUcs4()) {
        const int b = unicodeToWindows1252(cp);
        if (b < 0)
            missing += cp;
        bytes += b >= 0 ? static_cast<char>(b) : kGap;
    }
    return true;
}

bool decodeTextFillingGaps(std::string_view bytes, TextEncoding encoding, const std::u32string& missing,
                           QString& text)
{
    if (missing.empty()) {
        text = decodeText(bytes, encoding);
        return true;
    }
    if (static_cast<size_t>(std::count(bytes.begin(), bytes.end(), kGap)) != missing.size())
        return false;
    text.clear();
    size_t next = 0;
    for (char c : bytes) {
        if (c == kGap)
            text += QString::fromUcs4(&missing[next++], 1);
        else
            text += QChar(static_cast<char16_t>(windows1252ToUnicode(static_cast<unsigned char>(c))));
    }
    return true;
}

} // namespace kevra
