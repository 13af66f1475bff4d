#include "kevra/missing_texts.h"

#include "kevra/text_codec.h"

#include <QFile>

namespace kevra {

void MissingTexts::setFile(const QString& path)
{
    path_ = path;
    inFile_.clear();
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Lines as "Import strings..." reads them: CR ends a line, an LF right
    // after it belongs to the line end, Ctrl+Z ends the text.
    const QByteArray bytes = file.readAll();
    std::string line;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\x1a')
            break;
        if (c != '\r') {
            line += c;
            continue;
        }
        inFile_.insert(line);
        line.clear();
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
    }
    if (!line.empty())
        inFile_.insert(line);
}

bool MissingTexts::take(const QString& text, TextEncoding encoding)
{
    const std::lock_guard lock(mutex_);
    if (seen_.contains(text))
        return false;
    seen_.insert(text);
    if (path_.isEmpty() || text.contains(QLatin1Char('\r')) || text.contains(QChar(0x1a)))
        return true;
    bool lossless = true;
    const std::string bytes = encodeText(text, encoding, &lossless);
    if (!lossless || !inFile_.insert(bytes).second)
        return true;
    // Appended line by line, so a program that ends abruptly keeps what it met.
    QFile file(path_);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        file.write("\r\n", 2);
    }
    return true;
}

} // namespace kevra
