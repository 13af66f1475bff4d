#include "editor/spelling/spelling_words.h"

#include "editor/document/checks/cell_checks.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <numeric>

namespace brixo::spelling {

namespace {

// Placeholders the checks compare (%s, %1, {0}) and the forms that only
// spelling must step over: %n, %L1, %(name)s and {name}.
void blankPlaceholders(QString& text)
{
    if (!text.contains(u'%') && !text.contains(u'{'))
        return; // most texts have none
    const QByteArray utf8 = text.toUtf8();
    const auto spans = checks::placeholderSpans(std::string_view(utf8.constData(), size_t(utf8.size())));
    if (!spans.empty()) {
        // byte offset -> character offset; a placeholder is ASCII, so its
        // characters are its bytes
        qsizetype ch = 0;
        size_t byte = 0;
        for (const auto& span : spans) {
            while (byte < span.begin) {
                const unsigned char c = static_cast<unsigned char>(utf8[qsizetype(byte)]);
                byte += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                ch += c < 0xF0 ? 1 : 2;
            }
            for (size_t k = span.begin; k < span.end; ++k)
                text[ch + qsizetype(k - span.begin)] = u' ';
        }
    }
    static const QRegularExpression more(
        QStringLiteral(R"(%\([A-Za-z_][A-Za-z0-9_]*\)[-+#0 ]*\d*(?:\.\d+)?[hlLqjzt]*[diouxXeEfFgGcrsa]|%L?\d{1,2}|%n|\{[A-Za-z_][A-Za-z0-9_]*\})"));
    for (auto it = more.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        for (qsizetype k = m.capturedStart(); k < m.capturedEnd(); ++k)
            text[k] = u' ';
    }
}

// The text with accelerators taken out ("&x" -> "x", "&&" -> "&"), and for
// each of its characters where it stood in the original.
QString withoutAccelerators(const QString& text, std::vector<qsizetype>& from)
{
    if (!text.contains(u'&')) {
        // most texts have none: each character stands where it stood
        from.resize(size_t(text.size()) + 1);
        std::iota(from.begin(), from.end(), qsizetype(0));
        return text;
    }
    QString out;
    out.reserve(text.size());
    from.clear();
    from.reserve(size_t(text.size()) + 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i; // "&&" keeps its second "&", "&x" its "x"
        }
        out += text[i];
        from.push_back(i);
    }
    from.push_back(text.size());
    return out;
}

bool worthJudging(QStringView word)
{
    qsizetype letters = 0;
    for (const QChar c : word) {
        if (c.isDigit())
            return false; // numbers and words with numbers in them: 3D, MP3, 10px
        if (c.isLetter())
            ++letters;
    }
    return letters > 1; // one letter is an accelerator, a variable or an abbreviation
}

template <typename Visit>
void forEachWord(const QString& text, Visit visit)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (finder.boundaryReasons() & QTextBoundaryFinder::EndOfItem)
            visit(start, end);
        start = end;
    }
}

} // namespace

std::vector<WordSpan> wordsToCheck(const QString& text, const QSet<QString>& nativeWords)
{
    QString masked = text;
    blankPlaceholders(masked);
    std::vector<qsizetype> from;
    const QString plain = withoutAccelerators(masked, from);
    std::vector<WordSpan> words;
    forEachWord(plain, [&](qsizetype start, qsizetype end) {
        const QStringView view = QStringView(plain).mid(start, end - start);
        if (!worthJudging(view))
            return;
        QString word = view.toString();
        if (!nativeWords.isEmpty() && nativeWords.contains(word.toCaseFolded()))
            return;
        const qsizetype first = from[size_t(start)];
        const qsizetype last = from[size_t(end - 1)];
        // an accelerator's "&" in front of the word belongs to it
        const qsizetype begin = first > 0 && text[first - 1] == u'&' && (first < 2 || text[first - 2] != u'&')
                                    ? first - 1
                                    : first;
        words.push_back({begin, last + 1 - begin, std::move(word)});
    });
    return words;
}

QSet<QString> nativeWordSet(const QString& native)
{
    std::vector<qsizetype> from;
    const QString plain = withoutAccelerators(native, from);
    QSet<QString> words;
    forEachWord(plain, [&](qsizetype start, qsizetype end) { words.insert(plain.mid(start, end - start).toCaseFolded()); });
    return words;
}

} // namespace brixo::spelling
