#pragma once

// What a TKevra holds. Internal to the library: installed headers never
// include this (it names the core's types).

#include "kevra/auto_reload.h"
#include "kevra/core/translation_table.h"
#include "kevra/default_message.h"
#include "kevra/missing_texts.h"

#include <kevra/kevra.h>

#include <atomic>
#include <exception>
#include <memory>
#include <string>

class TKevraPrivate {
public:
    int FLanguage = 0;
    bool FFilterSymbols = false;
    bool FSearchSubStrings = false;
    bool FCaseSensitive = false;
    kevra::TranslationTable table;
    TKevra::MessageHandler messageHandler;
    kevra::MissingTexts missing;
    QString loadedFile; // absolute; the list AutoReload watches
    // Null while AutoReload is off: then nothing is watched or remembered.
    std::unique_ptr<kevra::AutoReloadState> autoReload;
    // A state switched off while its Retranslate() runs, kept until it ends.
    std::unique_ptr<kevra::AutoReloadState> retiring;
    // Set once anything connects to `untranslated`: until then a miss need
    // not ask Qt (isSignalConnected finds the signal's index on every call).
    std::atomic<bool> untranslatedConnected{false};
    // Whether a text that could not be translated was reported since the
    // list was loaded: a program translating a window would otherwise get a
    // message for each of its texts.
    std::atomic<bool> translateFailureReported{false};

    kevra::TextEncoding encoding() const { return table.encoding(); }

    // A message of the component: to its handler, else the default one.
    void report(const TKevra& q, const QString& text) const;
    // TKevra::Translate, except that a failure is thrown (TranslationTooLarge,
    // std::bad_alloc); `result` is then as it was.
    void translateOrThrow(const TKevra& q, const QString& text, int source, QString& result);
    // What the public calls report when a translation failed: once per
    // loaded list (see translateFailureReported), naming the list.
    void reportTranslateFailure(const TKevra& q, const std::exception& failure);
};

namespace kevra {

// The lines WriteStringsToFile writes for a component, as bytes.
void writeComponentStrings(QObject* component, bool recursive, TextEncoding encoding, bool filterSymbols,
                           std::string& out);

// The component's messages when no handler is set: the presenter that
// Kevra::Kevra registers if it shows the text, else standard error.
void showDefaultMessage(const QObject* owner, const QString& text);

// The reason of a failure for a message: "out of memory" for std::bad_alloc.
QString failureReason(const std::exception& failure);

} // namespace kevra
