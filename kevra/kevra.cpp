#include <kevra/kevra.h>

#include "kevra/kevra_private.h"
#include "kevra/text_codec.h"

#include <QFile>
#include <QMetaMethod>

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
        const QString text = QStringLiteral("Invalid language!");
        if (d->messageHandler)
            d->messageHandler(text);
        else
            kevra::showDefaultMessage(this, text);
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
    const auto outcome = kevra::loadLanguageList(QFile::encodeName(fileName).toStdString(), d->table,
                                                 {.mayMap = !d->autoReload});
    if (outcome.status == kevra::LoadResult::NotFound) {
        const QString text = QStringLiteral("Couldn't find the file: ") + fileName;
        if (d->messageHandler)
            d->messageHandler(text);
        else
            kevra::showDefaultMessage(this, text);
    }
    const bool loaded = outcome.status == kevra::LoadResult::Loaded;
    if (loaded) {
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
    d->missing.setFile(fileName);
}

QString TKevra::MissingTextsFile() const
{
    return d->missing.file();
}

void TKevra::Translate(const QString& text, int source, QString& result) const
{
    const bool found = kevra::translateText(d->table, text, source, d->FLanguage,
                                            {d->FFilterSymbols, d->FCaseSensitive, d->FSearchSubStrings}, result);
    if (found || source != 0)
        return;
    // Only native texts are missing from the word list: the import takes
    // every line as a native string.
    static const QMetaMethod signal = QMetaMethod::fromSignal(&TKevra::untranslated);
    if (d->missing.file().isEmpty()
        && !(d->untranslatedConnected.load(std::memory_order_relaxed) && isSignalConnected(signal)))
        return;
    const QString filtered = d->FFilterSymbols ? QString(text).remove(QLatin1Char('&')) : text;
    if (!filtered.isEmpty() && d->missing.take(filtered, d->encoding()))
        Q_EMIT untranslated(filtered);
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
    for (qsizetype i = -kSlotAhead; i < count; ++i) {
        if (i + kSlotAhead < count)
            kevra::prefetchTranslation(d->table, list.at(i + kSlotAhead), source, d->FLanguage, options, false);
        if (i + kTextsAhead >= 0 && i + kTextsAhead < count)
            kevra::prefetchTranslation(d->table, list.at(i + kTextsAhead), source, d->FLanguage, options, true);
        if (i >= 0)
            Translate(list[i], source, list[i]); // into the line's own room where it has enough
    }
}
