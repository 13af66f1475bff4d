/*
 * Converts file names between raw bytes and QString, and makes relative names absolute. Decoding
 * walks the bytes with validSequence, which decides whether the next bytes become a character or
 * one byte is carried as a lone surrogate; encoding walks the UTF-16 units back. AbsoluteFileName
 * does its path work on bytes between those two conversions, so a folder name that is not UTF-8
 * can be joined too. Nothing is kept between calls, but a relative name depends on the process's
 * current folder at that moment.
 */
#include "editor/shell/file_name.h"

#include <cerrno>
#include <string>
#include <unistd.h>

namespace brixo {

namespace {

constexpr char16_t kCarriedByte = 0xDC00; // + the byte (0x80..0xFF)

bool continuation(unsigned char c, unsigned char low = 0x80, unsigned char high = 0xBF)
{
    return c >= low && c <= high;
}

// The length of the valid UTF-8 sequence at `p` (at most `left` bytes), or 0.
int validSequence(const unsigned char* p, qsizetype left)
{
    const unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF)
        length = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0)
            low = 0xA0; // no overlong forms
        if (c == 0xED)
            high = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0)
            low = 0x90;
        if (c == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else
        return 0;
    // The length test comes first so that a sequence cut off at the end of the name is not read
    // past `left`.
    if (left < length || !continuation(p[1], low, high))
        return 0;
    for (int i = 2; i < length; ++i)
        if (!continuation(p[i]))
            return 0;
    return length;
}

void appendUtf8(QByteArray& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

bool carriedByte(char16_t u)
{
    return u >= kCarriedByte + 0x80 && u <= kCarriedByte + 0xFF;
}

} // namespace

QString FileNameFromBytes(const QByteArray& bytes)
{
    QString name;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const int length = validSequence(p + i, size - i);
        // Only one byte is given up before trying again: E2 82 41 becomes U+DCE2, U+DC82 and "A",
        // so the valid letter after the broken sequence survives.
        if (length == 0) {
            name += QChar(char16_t(kCarriedByte + p[i]));
            ++i;
            continue;
        }
        name += QString::fromUtf8(bytes.constData() + i, length);
        i += length;
    }
    return name;
}

QByteArray FileNameToBytes(const QString& name)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name[i].unicode();
        // Pairs are tested before carried bytes because a real low half can lie in the same range:
        // U+1F480 is D83D DC80, and its second unit must not turn into the byte 0x80.
        if (QChar::isHighSurrogate(u) && i + 1 < name.size() && QChar::isLowSurrogate(name[i + 1].unicode())) {
            appendUtf8(bytes, QChar::surrogateToUcs4(u, name[i + 1].unicode()));
            ++i;
        } else if (carriedByte(u)) {
            bytes += char(u - kCarriedByte);
        } else if (QChar::isSurrogate(u)) {
            // A lone surrogate that carries no byte has no UTF-8 form, so it is written as the
            // replacement character.
            appendUtf8(bytes, 0xFFFD);
        } else {
            appendUtf8(bytes, u);
        }
    }
    return bytes;
}

bool FileNameIsText(const QString& name)
{
    for (const QChar c : name)
        if (carriedByte(c.unicode()))
            return false;
    return true;
}

QStringList ParamsFromArgv(int argc, const char* const* argv)
{
    QStringList params;
    for (int i = 1; i < argc; ++i)
        params += FileNameFromBytes(QByteArray(argv[i]));
    return params;
}

QString AbsoluteFileName(const QString& name)
{
    if (name.isEmpty())
        return name;
    QByteArray path = FileNameToBytes(name);
    if (!path.startsWith('/')) {
        // The folder as the system names it, bytes and all.
        std::string folder(4096, '\0');
        // ERANGE means the buffer is too small, so it doubles (4096, 8192, ...); on another error
        // the name is returned as given, still relative.
        while (!::getcwd(folder.data(), folder.size())) {
            if (errno != ERANGE)
                return name;
            folder.resize(folder.size() * 2);
        }
        // c_str() ends the folder at its terminator, leaving out the unused rest of the buffer.
        path = QByteArray(folder.c_str()) + '/' + path;
    }
    QByteArray out;
    for (const QByteArray& step : path.split('/')) {
        if (step.isEmpty() || step == ".")
            continue;
        out += '/' + step;
    }
    // "/a//./b/" gives "/a/b/": the final slash is kept, and a path with no steps left becomes
    // "/".
    if (out.isEmpty() || path.endsWith('/'))
        out += '/';
    return FileNameFromBytes(out);
}

} // namespace brixo
