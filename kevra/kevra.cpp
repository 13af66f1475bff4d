#include <kevra/kevra.h>

#include "kevra/kevra_private.h"
#include "kevra/text_codec.h"

#include <QFile>
#include <QMetaMethod>

#include <new>

TKevra::TKevra(QObject* owner) : QObject(owner), d(std::make_unique<TKevraPrivate>())
{
    SetLanguage(0);
}

TKevra::~TKevra() = default;

bool TKevra::FilterSymbols() const { return d->FFilterSymbols; }
int TKevra::Language() const { return d->FLanguage; }
bool TKevra::CaseSensitive() const { return d->FCaseSensitive; }
bool TKevra::SearchSubStrings() const { return d->FSearchSubStrings; }
int TKevra::LanguageCount() const { return d->table.languageCount(); }
int TKevra::StringCount() const { return d->table.stringCount(); }

void TKevra::SetFilterSymbols(bool value)
{
    if (d->FFilterSymbols == value)
        return;
    d->FFilterSymbols = value;
    Q_EMIT filterSymbolsChanged(value);
}

void TKevra::SetCaseSensitive(bool value)
{
    if (d->FCaseSensitive == value)
        return;
    d->FCaseSensitive = value;
    Q_EMIT caseSensitiveChanged(value);
}

void TKevra::SetSearchSubStrings(bool value)
{
    if (d->FSearchSubStrings == value)
        return;
    d->FSearchSubStrings = value;
    Q_EMIT searchSubStringsChanged(value);
}

void TKevra::setMessageHandler(MessageHandler handler)
{
    d->messageHandler = std::move(handler);
}

bool TKevra::SetLanguage(int value)
{
    if (value < 0 || value > LanguageCount()) {
        d->report(*this, QStringLiteral("Invalid language!"));
        return false;
    }
    const bool changed = d->FLanguage != value;
    if (changed) {
        d->FLanguage = value;
        Q_EMIT languageChanged(value);
    }
    if (d->autoReload)
        languageChosen(changed);
    return true;
}

void TKevra::writeLanguage(int value)
{
    SetLanguage(value);
}

bool TKevra::LoadLanguageList(const QString& fileName)
{
    // Only a missing file is reported: one that cannot be read, or that ends
    // inside its header, leaves the table in use as it was.
    kevra::LoadResult outcome;
    try {
        outcome = kevra::loadLanguageList(QFile::encodeName(fileName).toStdString(), d->table,
                                          {.mayMap = !d->autoReload});
    } catch (const std::exception& e) {
        // No memory for the list: the table in use stays (a load changes it
        // only once everything is made).
        d->report(*this, QStringLiteral("Couldn't load the file: %1 (%2)").arg(fileName, kevra::failureReason(e)));
        return false;
    }
    if (outcome.status == kevra::LoadResult::NotFound)
        d->report(*this, QStringLiteral("Couldn't find the file: ") + fileName);
    const bool loaded = outcome.status == kevra::LoadResult::Loaded;
    if (loaded) {
        d->translateFailureReported.store(false, std::memory_order_relaxed);
        listLoaded(fileName);
        Q_EMIT languageListLoaded();
    }
    return loaded;
}

int TKevra::LanguageByName(const QString& name) const
{
    bool lossless = true;
    const std::string bytes = kevra::encodeText(name, d->encoding(), &lossless);
    // A name the table's code page cannot hold is no name in the table.
    return lossless ? d->table.LanguageByName(bytes) : -1;
}

QString TKevra::LanguageName(int language) const
{
    if (language < 1 || language > LanguageCount())
        return {};
    return kevra::decodeText(d->table.languageNames()[static_cast<size_t>(language - 1)], d->encoding());
}

QString TKevra::encodingName() const
{
    return d->encoding() == kevra::TextEncoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("windows-1252");
}

void TKevra::SetMissingTextsFile(const QString& fileName)
{
    try {
        d->missing.setFile(fileName);
    } catch (const std::exception& e) {
        d->missing.setFile({});
        d->report(*this, QStringLiteral("Couldn't read the file: %1 (%2)").arg(fileName, kevra::failureReason(e)));
    }
}

QString TKevra::MissingTextsFile() const
{
    return d->missing.file();
}

void TKevraPrivate::report(const TKevra& q, const QString& text) const
{
    if (messageHandler)
        messageHandler(text);
    else
        kevra::showDefaultMessage(&q, text);
}

void TKevraPrivate::reportTranslateFailure(const TKevra& q, const std::exception& failure)
{
    if (translateFailureReported.exchange(true, std::memory_order_relaxed))
        return;
    try {
        report(q, QStringLiteral("Couldn't translate a text with the word list %1: %2. The text is left as it was.")
                      .arg(loadedFile, kevra::failureReason(failure)));
    } catch (const std::exception&) {
        // No memory even for the message: the text stays as it was all the same.
    }
}

void TKevraPrivate::translateOrThrow(const TKevra& q, const QString& text, int source, QString& result)
{
    const bool found = kevra::translateText(table, text, source, FLanguage,
                                            {FFilterSymbols, FCaseSensitive, FSearchSubStrings}, result);
    if (found || source != 0)
        return;
    // Only native texts are missing from the word list: the import takes
    // every line as a native string.
    static const QMetaMethod signal = QMetaMethod::fromSignal(&TKevra::untranslated);
    if (missing.file().isEmpty() && !(untranslatedConnected.load(std::memory_order_relaxed) && q.isSignalConnected(signal)))
        return;
    const QString filtered = FFilterSymbols ? QString(text).remove(QLatin1Char('&')) : text;
    if (!filtered.isEmpty() && missing.take(filtered, encoding()))
        Q_EMIT q.untranslated(filtered);
}

namespace kevra {

QString failureReason(const std::exception& failure)
{
    if (dynamic_cast<const std::bad_alloc*>(&failure))
        return QStringLiteral("out of memory");
    return QString::fromLocal8Bit(failure.what());
}

} // namespace kevra

void TKevra::Translate(const QString& text, int source, QString& result) const
{
    try {
        d->translateOrThrow(*this, text, source, result);
    } catch (const std::exception& e) {
        // A translation too large for memory (a word list whose cell is
        // megabytes long, met many times in the text) must not end the
        // program: the text stays as it was.
        if (&result != &text)
            result = text;
        d->reportTranslateFailure(*this, e);
    }
}

void TKevra::connectNotify(const QMetaMethod& signal)
{
    if (signal == QMetaMethod::fromSignal(&TKevra::untranslated))
        d->untranslatedConnected.store(true, std::memory_order_relaxed);
    QObject::connectNotify(signal);
}

QString TKevra::Translate(const QString& text, int source) const
{
    QString result;
    Translate(text, source, result);
    return result;
}

void TKevra::TranslateTStrings(QStringList& list, int source) const
{
    // A lookup of a text from anywhere in a large table waits on memory: the
    // line eight ahead asks for the slot its search starts at, the line four
    // ahead (its slot in cache by then) for its texts, while this one is
    // translated.
    constexpr qsizetype kSlotAhead = 8, kTextsAhead = 4;
    const qsizetype count = list.size();
    const kevra::TranslateOptions options{d->FFilterSymbols, d->FCaseSensitive, d->FSearchSubStrings};
    try {
        for (qsizetype i = -kSlotAhead; i < count; ++i) {
            // (A prefetch may build the index: it can find no memory too.)
            if (i + kSlotAhead < count)
                kevra::prefetchTranslation(d->table, list.at(i + kSlotAhead), source, d->FLanguage, options, false);
            if (i + kTextsAhead >= 0 && i + kTextsAhead < count)
                kevra::prefetchTranslation(d->table, list.at(i + kTextsAhead), source, d->FLanguage, options, true);
            if (i >= 0)
                Translate(list[i], source, list[i]); // into the line's own room where it has enough
        }
    } catch (const std::exception& e) {
        // The lines from here on stay as they were.
        d->reportTranslateFailure(*this, e);
    }
}
