#pragma once

#include <kevra/kevra_export.h>
#include <kevra/version.h>

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TKevraPrivate;

// The run-time translation component: loads a word list, holds the target
// language and translates texts, string lists and (see the walks below)
// whole object trees into it. A program puts one on a form, loads its word
// list, sets Language and translates. Translate, TranslateTStrings (each
// thread on its own list), LanguageByName and LanguageName may run on several
// threads at once (the table builds each index once); LoadLanguageList and
// the setters must not run beside them, and the widget walks stay on the
// thread of the widgets. The first Translate into a language after a load
// builds that language's index of whole texts (for 100,000 strings
// 20-50 ms and 2.8 MB; the first one from a source language also copies
// that language's texts, 4.6 MB for 3.2 MB of text, so that comparing one
// reads one cache line); each index built stays until the next load.
//
// Link Kevra::Kevra (pkg-config: kevra) in a program with widgets: its
// messages then appear in an error box while the program shows its windows on
// a screen. Kevra::Core (kevra-core) alone is the component on QtCore; its
// messages go to standard error, as they do on the offscreen and minimal
// platforms, outside the GUI thread and without a QApplication.
class KEVRA_EXPORT TKevra : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool FilterSymbols READ FilterSymbols WRITE SetFilterSymbols NOTIFY filterSymbolsChanged)
    Q_PROPERTY(int Language READ Language WRITE writeLanguage NOTIFY languageChanged)
    Q_PROPERTY(bool CaseSensitive READ CaseSensitive WRITE SetCaseSensitive NOTIFY caseSensitiveChanged)
    Q_PROPERTY(bool SearchSubStrings READ SearchSubStrings WRITE SetSearchSubStrings NOTIFY searchSubStringsChanged)
    Q_PROPERTY(bool AutoReload READ AutoReload WRITE SetAutoReload NOTIFY autoReloadChanged)

public:
    // Receives the component's messages ("Couldn't find the file: ...",
    // "Invalid language!", and those of the failures below).
    //
    // No exception leaves the component. A substring replacement may make at
    // most 16 times its text plus 64 MB (a word list whose translation of a
    // short native string is megabytes long would otherwise multiply a text
    // that holds it until memory runs out); a larger one, or one that finds
    // no memory, leaves the text as it was and is reported once until the
    // next load: "Couldn't translate a text with the word list PATH: ...".
    // TranslateStrs and TranslateComponent then put back every value the
    // walk had written; WriteStringsToFile with no memory for its texts keeps
    // the old file; LoadLanguageList with no memory for the list keeps the
    // table in use. Each says so here.
    using MessageHandler = std::function<void(const QString& text)>;

    explicit TKevra(QObject* owner = nullptr);
    ~TKevra() override;

    bool FilterSymbols() const;
    void SetFilterSymbols(bool value);
    int Language() const;
    // Accepts 0 to LanguageCount(); anything else is refused with "Invalid
    // language!" and leaves Language as it was. Returns whether it took it.
    bool SetLanguage(int value);
    bool CaseSensitive() const;
    void SetCaseSensitive(bool value);
    bool SearchSubStrings() const;
    void SetSearchSubStrings(bool value);

    // Replaces every line by its translation from language `source`.
    void TranslateTStrings(QStringList& list, int source) const;
    // The text translated from language `source` into Language().
    void Translate(const QString& text, int source, QString& result) const;
    QString Translate(const QString& text, int source) const;

    // Writes the texts of a component (and, when recursive, of the named
    // components it owns, depth first) to a text file, one value per line
    // ended by CR LF, in the table's encoding, "&" removed when FilterSymbols.
    // Does nothing without a component; reports nothing.
    void WriteStringsToFile(const QString& fileName, QObject* component, bool recursive) const;
    // Translates the text properties of one component in place; writes only
    // values that change.
    void TranslateStrs(QObject* component, int source) const;
    // Translates the component and, if it has a name, the components it owns:
    // recursively those that own further components when `recursive`.
    void TranslateComponent(QObject* component, bool recursive, int source) const;

    // Loads a word list as the translation table. A missing file is reported
    // and changes nothing; so does an unreadable one or one that ends before
    // its language names are complete (silently). A file damaged inside its
    // rows keeps the rows before the damage. Returns whether the table was
    // replaced. The selected language never changes here.
    bool LoadLanguageList(const QString& fileName);
    // Number 1..LanguageCount() of the first language of that name (a-z
    // compared without case), or -1.
    int LanguageByName(const QString& name) const;

    int LanguageCount() const;
    // The name of language 1..LanguageCount(); empty for any other number.
    QString LanguageName(int language) const;
    // Native strings in the table; -1 while nothing has been loaded.
    int StringCount() const;

    // Live reload, off by default. While it is on:
    // - the word list of the last LoadLanguageList is watched; a change (a
    //   save by rename, in place, or a delete and create) is loaded about
    //   200 ms after the last change of a burst. A file that is damaged or
    //   half written (ends inside a row, or reads as no word list while a
    //   save in place runs) keeps the table in use, and the next change
    //   tries again; only a file still damaged 2 s later is reported, once,
    //   through the message handler. After a reload Language names the same
    //   language as before (by name, if the languages moved; if the name is
    //   gone the number stays and "Invalid language!" is reported once),
    //   every remembered object is translated again, and languageListLoaded
    //   follows;
    // - the walks (TranslateStrs, TranslateComponent) remember, for as long
    //   as each object lives, the text each property held before Kevra
    //   translated it, so that Retranslate() can put it into another list or
    //   language; an explicit LoadLanguageList starts that memory afresh;
    // - a change of Language calls Retranslate();
    // - word lists are read into memory, never mapped: a program that
    //   rewrites the file in place cannot pull the table away. Switching it
    //   on reads the loaded list again for that reason.
    // A reload replaces the table between two events of the component's
    // thread: while AutoReload is on, translate on that thread only.
    // Off, nothing is watched or remembered and nothing above happens.
    bool AutoReload() const;
    void SetAutoReload(bool value);
    // Translates every object the walks remembered (AutoReload on) again from
    // its first texts into the current table and Language; into the language
    // a text was written in, the text comes back as the program wrote it. A property the
    // program has set itself since (its value is not what Kevra left there)
    // is left alone and forgotten. Texts from Translate and TranslateTStrings
    // are the program's to redo: languageListLoaded and languageChanged tell
    // when.
    void Retranslate();

    // How texts cross between QString and the table's bytes: "UTF-8" when
    // every cell of the loaded table is valid UTF-8, else "windows-1252".
    // Harvest and missing-texts files are written in it.
    QString encodingName() const;

    // Records every native text (source language 0) that Translate finds
    // neither whole nor as a substring: each text once, appended to this file
    // in the form the editor's "Import strings..." reads (one text per line,
    // CR LF, the table's encoding; "&" removed when FilterSymbols). Texts
    // already in the file are not added again. An empty path stops recording.
    void SetMissingTextsFile(const QString& fileName);
    QString MissingTextsFile() const;

    // An empty handler restores the default: an error box when the program
    // linked Kevra::Kevra and a widget application shows windows on a screen,
    // else a line on standard error.
    void setMessageHandler(MessageHandler handler);

Q_SIGNALS:
    void filterSymbolsChanged(bool value);
    void languageChanged(int language);
    void caseSensitiveChanged(bool value);
    void searchSubStringsChanged(bool value);
    void autoReloadChanged(bool value);
    // A word list was loaded (by LoadLanguageList or, with AutoReload on,
    // again from its file): the languages and strings may differ.
    void languageListLoaded();
    // A native text that found no translation, once per text (whether or not
    // a missing-texts file is set), as it was looked up.
    void untranslated(const QString& text) const;

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    // The property's writer: Qt wants a writer that returns nothing.
    void writeLanguage(int value);
    // AutoReload's steps (kevra_reload.cpp).
    void listLoaded(const QString& fileName);
    void languageChosen(bool changed);
    void reloadWatchedList(bool late);
    void report(const QString& text) const;

    friend class TKevraPrivate;
    std::unique_ptr<TKevraPrivate> d;
};

#ifdef KEVRA_MESSAGE_BOX
// Kevra::Kevra (pkg-config: kevra) defines KEVRA_MESSAGE_BOX: before main()
// the program registers the error box of libkevra. The call also keeps that
// library in the link, of which the program uses no other symbol.
extern "C" KEVRA_EXPORT void kevra_message_box();
namespace kevra::detail {
inline const bool messageBoxRegistered = (kevra_message_box(), true);
}
#endif
