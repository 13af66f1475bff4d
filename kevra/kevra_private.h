#pragma once

// What a TKevra holds. Internal to the library: installed headers never
// include this (it names the core's types).

#include "kevra/auto_reload.h"
#include "kevra/core/translation_table.h"
#include "kevra/default_message.h"
#include "kevra/missing_texts.h"

#include <kevra/kevra.h>

#include <atomic>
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

    kevra::TextEncoding encoding() const { return table.encoding(); }
};

namespace kevra {

// The lines WriteStringsToFile writes for a component, as bytes.
void writeComponentStrings(QObject* component, bool recursive, TextEncoding encoding, bool filterSymbols,
                           std::string& out);

// The component's messages when no handler is set: the presenter that
// Kevra::Kevra registers if it shows the text, else standard error.
void showDefaultMessage(const QObject* owner, const QString& text);

} // namespace kevra
