#include "kevra/text_codec.h"

#include <QList>
#include <QStringEncoder>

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

void translateText(const TranslationTable& table, const QString& text, int source, int target,
                   const TranslateOptions& options, QString& result)
{
    const TextEncoding encoding = table.encoding();
    char onStack[512];
    std::string onHeap;
    std::string_view bytes;
    if (encoding == TextEncoding::Utf8) {
        if (!text.isValidUtf16()) {
            // A lone surrogate has no UTF-8 form, so no entry equals the text.
            result = text;
            return;
        }
        QStringEncoder encoder(QStringEncoder::Utf8);
        char* out = onStack;
        if (encoder.requiredSpace(text.size()) > qsizetype(sizeof onStack)) {
            onHeap.resize(static_cast<size_t>(encoder.requiredSpace(text.size())));
            out = onHeap.data();
        }
        bytes = std::string_view(out, static_cast<size_t>(encoder.appendToBuffer(out, text) - out));
    } else {
        bool lossless = true;
        onHeap = encodeText(text, encoding, &lossless);
        if (!lossless) {
            // The table's code page cannot hold this text, so no entry equals it.
            result = text;
            return;
        }
        bytes = onHeap;
    }
    std::string_view translated;
    std::string storage;
    if (table.lookup(bytes, source, target, options, translated, storage))
        result = decodeText(translated, encoding);
    else if (translated.empty())
        result.clear(); // nothing but "&"
    else
        result = text; // unmatched texts come back exactly as given, not through a round trip
}

} // namespace kevra
