#include "kevra/text_codec.h"

#include <QList>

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

} // namespace kevra
