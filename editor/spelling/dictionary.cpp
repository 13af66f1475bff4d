/*
 * Opens hunspell dictionaries by name, judges words with them and collects suggestions. A
 * process-wide table owns the opened objects, so callers hold plain pointers they must not delete.
 * The encoding is settled once on construction; after that each word is turned into the
 * dictionary's bytes before hunspell sees it, and suggestions are turned back. Verdicts are cached
 * per dictionary.
 */
#include "editor/spelling/dictionary.h"

#include "editor/spelling/dictionary_choice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <hunspell.hxx>

#include <map>

namespace brixo::spelling {

Dictionary::Dictionary(QString name, std::unique_ptr<Hunspell> hunspell)
    : name_(std::move(name)), hunspell_(std::move(hunspell))
{
    const QString encoding = QString::fromStdString(hunspell_->get_dict_encoding()).trimmed();
    // A dictionary that names no encoding is treated as UTF-8, and the converters then stay
    // unused.
    utf8_ = encoding.isEmpty() || encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0;
    if (!utf8_) {
        // hunspell's name for Latin-1 is "ISO8859-1"; Qt wants "ISO-8859-1"
        QString qtName = encoding;
        // The hyphen goes in after the three letters "ISO": "ISO8859-15" becomes "ISO-8859-15".
        if (qtName.startsWith(QLatin1String("ISO8859"), Qt::CaseInsensitive))
            qtName.insert(3, u'-');
        encoder_ = QStringEncoder(qtName.toLatin1().constData());
        decoder_ = QStringDecoder(qtName.toLatin1().constData());
        // Latin-1 is built into Qt, so it can be had without a lookup by name. Any other encoding
        // Qt does not find leaves the encoder invalid, which open() checks.
        if (!encoder_.isValid() && qtName.compare(QLatin1String("ISO-8859-1"), Qt::CaseInsensitive) == 0) {
            encoder_ = QStringEncoder(QStringConverter::Latin1);
            decoder_ = QStringDecoder(QStringConverter::Latin1);
        }
    }
}

Dictionary::~Dictionary() = default;

Dictionary* Dictionary::open(const QString& name)
{
    // Opened dictionaries stay for the life of the program; one that could
    // not be opened is remembered as null so it is not read again.
    static std::map<QString, std::unique_ptr<Dictionary>> opened;
    // A name that failed once stays null until the program ends, even when its files are installed
    // meanwhile.
    if (const auto it = opened.find(name); it != opened.end())
        return it->second.get();
    std::unique_ptr<Dictionary> dictionary;
    // The name becomes part of a file name in each folder, so one with a slash or a leading dot is
    // never looked up and is stored as null.
    if (!name.isEmpty() && !name.contains(u'/') && !name.startsWith(u'.')) {
        for (const QString& folder : dictionaryFolders()) {
            const QDir dir(folder);
            const QString aff = dir.filePath(name + QStringLiteral(".aff"));
            const QString dic = dir.filePath(name + QStringLiteral(".dic"));
            if (!QFileInfo(aff).isReadable() || !QFileInfo(dic).isReadable())
                continue;
            auto hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                                       QFile::encodeName(dic).constData());
            dictionary.reset(new Dictionary(name, std::move(hunspell)));
            if (!dictionary->utf8_ && !dictionary->encoder_.isValid())
                dictionary.reset(); // an encoding we cannot speak: no dictionary rather than wrong marks
            // The first folder with both files readable decides; later folders are not tried, even
            // when its encoding was refused.
            break;
        }
    }
    return opened.emplace(name, std::move(dictionary)).first->second.get();
}

bool Dictionary::encode(const QString& word, std::string& out)
{
    if (utf8_) {
        out = word.toStdString();
        return true;
    }
    const QByteArray bytes = encoder_.encode(word);
    // The word has a character the encoding lacks. The reset clears the error, which would
    // otherwise carry over to the next word.
    if (encoder_.hasError()) {
        encoder_.resetState();
        return false;
    }
    out.assign(bytes.constData(), size_t(bytes.size()));
    return true;
}

bool Dictionary::knows(const QString& word)
{
    if (const auto it = judged_.constFind(word); it != judged_.constEnd())
        return *it;
    std::string bytes;
    // When encoding fails, hunspell is not asked and the word counts as known.
    const bool known = !encode(word, bytes) || hunspell_->spell(bytes);
    constexpr qsizetype kJudgedWords = 100000; // then start again rather than grow
    if (judged_.size() >= kJudgedWords)
        judged_.clear();
    // No method here adds words to the hunspell object, so a stored verdict stays valid.
    judged_.insert(word, known);
    return known;
}

QStringList Dictionary::suggestions(const QString& word)
{
    std::string bytes;
    if (!encode(word, bytes))
        return {};
    QStringList out;
    for (const std::string& s : hunspell_->suggest(bytes)) {
        if (utf8_)
            out << QString::fromStdString(s);
        else
            out << decoder_.decode(QByteArrayView(s.data(), qsizetype(s.size())));
    }
    return out;
}

} // namespace brixo::spelling
