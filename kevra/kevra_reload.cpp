// TKevra's live reload: the watched word list loaded again, and the objects
// the walks translated translated again. Nothing here runs while AutoReload
// is off (d->autoReload is null).

#include <kevra/kevra.h>

#include "kevra/core/io_error.h"
#include "kevra/kevra_private.h"

#include <QFile>
#include <QFileInfo>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

std::string nativeName(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

bool TKevra::AutoReload() const
{
    return d->autoReload != nullptr;
}

void TKevra::SetAutoReload(bool value)
{
    if (AutoReload() == value)
        return;
    if (!value) {
        if (d->autoReload->retranslating)
            d->retiring = std::move(d->autoReload);
        d->autoReload.reset();
        Q_EMIT autoReloadChanged(false);
        return;
    }
    // The watch's events are taken from the event loop, never inside the
    // watcher's or a timer's own signal: a slot may switch AutoReload off.
    d->autoReload = std::make_unique<kevra::AutoReloadState>([this](bool late) {
        QMetaObject::invokeMethod(
            this,
            [this, late] {
                if (d->autoReload)
                    reloadWatchedList(late);
            },
            Qt::QueuedConnection);
    });
    if (!d->loadedFile.isEmpty()) {
        d->autoReload->watch(d->loadedFile);
        // A large list was mapped when it was loaded: read it now.
        reloadWatchedList(false);
    }
    Q_EMIT autoReloadChanged(true);
}

void TKevra::listLoaded(const QString& fileName)
{
    d->loadedFile = QFileInfo(fileName).absoluteFilePath();
    if (!d->autoReload)
        return;
    kevra::AutoReloadState& s = *d->autoReload;
    s.memory.clear();
    s.lost = s.lostLanguageReported = false;
    s.watch(d->loadedFile);
    s.loaded(kevra::FileStamp::of(nativeName(d->loadedFile)));
}

void TKevra::languageChosen(bool changed)
{
    // The program chose: a language a reload lost is no longer wanted.
    d->autoReload->lost = d->autoReload->lostLanguageReported = false;
    if (changed)
        Retranslate();
}

void TKevra::report(const QString& text) const
{
    d->report(*this, text);
}

void TKevra::reloadWatchedList(bool late)
{
    kevra::AutoReloadState& s = *d->autoReload;
    s.rewatch();
    const std::string path = nativeName(s.path());
    const auto stamp = kevra::FileStamp::of(path);
    if (stamp && stamp == s.loadedStamp()) {
        s.loaded(stamp); // the very file in use (a damaged one was put back)
        return;
    }
    // The selected language by name, to follow it where the new list puts it.
    const bool hadLanguage = s.lost || (d->FLanguage >= 1 && d->FLanguage <= LanguageCount());
    const QString wanted = s.lost ? s.lostLanguage : LanguageName(d->FLanguage);

    kevra::LoadResult outcome;
    try {
        outcome = kevra::loadLanguageList(path, d->table, {.mayMap = false, .wholeRowsOnly = true});
    } catch (const std::exception& e) {
        // No memory for the new list: the one in use stays.
        report(QStringLiteral("Couldn't reload the file: %1 (%2)").arg(s.path(), kevra::failureReason(e)));
        return;
    }
    if (outcome.status != kevra::LoadResult::Loaded) {
        if (!s.failedShouldReport(late))
            return;
        const QString why = outcome.status == kevra::LoadResult::NotFound     ? kevra::io_text::FileNotFound
                            : outcome.status == kevra::LoadResult::Unreadable ? QString::fromStdString(outcome.ioError)
                                                                              : kevra::io_text::ReadBeyondEnd;
        report(QStringLiteral("Couldn't reload the file: ") + s.path() + QStringLiteral(" (") + why
               + QStringLiteral(")"));
        return;
    }
    s.loaded(stamp);
    d->translateFailureReported.store(false, std::memory_order_relaxed);
#ifdef __GLIBC__
    // The old table went at once, tens of MB for a large list; glibc keeps
    // freed memory below the thresholds that such blocks raise, so a program
    // that reloads all day would hold a table's worth it does not use.
    ::malloc_trim(0);
#endif

    int language = d->FLanguage;
    if (hadLanguage && !(language <= LanguageCount() && LanguageName(language) == wanted)) {
        int found = -1;
        for (int i = 1; i <= LanguageCount() && found < 0; ++i)
            if (LanguageName(i) == wanted)
                found = i;
        if (found < 0)
            found = LanguageByName(wanted);
        if (found > 0) {
            language = found;
            s.lost = false;
        } else {
            s.lost = true;
            s.lostLanguage = wanted;
        }
    } else {
        s.lost = false;
    }
    const bool reportLost = s.lost && !s.lostLanguageReported;
    if (reportLost)
        s.lostLanguageReported = true;
    if (!s.lost)
        s.lostLanguageReported = false;
    const bool moved = language != d->FLanguage;
    d->FLanguage = language;

    // From here on slots run: `s` may be gone.
    Retranslate();
    if (moved)
        Q_EMIT languageChanged(language);
    if (reportLost)
        report(QStringLiteral("Invalid language!"));
    Q_EMIT languageListLoaded();
}

void TKevra::Retranslate()
{
    kevra::AutoReloadState* s = d->autoReload.get();
    if (!s)
        return;
    if (s->retranslating) { // from a setter that a retranslation called
        s->again = true;
        return;
    }
    ++s->retranslating;
    // A setter that switched the language asks for one more round, a few at most.
    for (int round = 0; round < 4; ++round) {
        s->again = false;
        // Back in the language the program wrote a text in, the text is its
        // own again ("&Open", where the list's entry may say "Open").
        s->memory.retranslate([this](const QString& text, int source) {
            return source == d->FLanguage ? text : Translate(text, source);
        });
        if (!s->again || d->autoReload.get() != s)
            break;
    }
    --s->retranslating;
    if (d->retiring.get() == s)
        d->retiring.reset();
}
