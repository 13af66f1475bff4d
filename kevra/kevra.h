#pragma once

#include "kevra/core/translation_table.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

// The run-time translation component: loads a word list, holds the target
// language and translates texts, string lists and (see the walks below)
// whole object trees into it. A program puts one on a form, loads its word
// list, sets Language and translates. Translate, TranslateTStrings (each
// thread on its own list), LanguageByName and LanguageName may run on several
// threads at once (the table builds each index once); LoadLanguageList and
// the setters must not run beside them, and the widget walks stay on the
// thread of the widgets.
class TKevra : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool FilterSymbols READ FilterSymbols WRITE SetFilterSymbols)
    Q_PROPERTY(int Language READ Language WRITE SetLanguage)
    Q_PROPERTY(bool CaseSensitive READ CaseSensitive WRITE SetCaseSensitive)
    Q_PROPERTY(bool SearchSubStrings READ SearchSubStrings WRITE SetSearchSubStrings)

public:
    // Receives the component's two messages ("Couldn't find the file: ..."
    // and "Invalid language!").
    using MessageHandler = std::function<void(const QString& text)>;

    explicit TKevra(QObject* owner = nullptr);
    ~TKevra() override;

    bool FilterSymbols() const { return FFilterSymbols; }
    void SetFilterSymbols(bool value) { FFilterSymbols = value; }
    int Language() const { return FLanguage; }
    // Accepts 0 to LanguageCount(); anything else is refused with "Invalid language!".
    void SetLanguage(int value);
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool value) { FCaseSensitive = value; }
    bool SearchSubStrings() const { return FSearchSubStrings; }
    void SetSearchSubStrings(bool value) { FSearchSubStrings = value; }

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

    int LanguageCount() const { return table_.languageCount(); }
    // The name of language 1..LanguageCount(); empty for any other number.
    QString LanguageName(int language) const;
    // Native strings in the table; -1 while nothing has been loaded.
    int StringCount() const { return table_.stringCount(); }

    // UTF-8 when every cell of the loaded table is valid UTF-8, else
    // Windows-1252; texts cross between QString and the table's bytes in it.
    kevra::TextEncoding encoding() const { return table_.encoding(); }
    const kevra::TranslationTable& table() const { return table_; }

    // An empty handler restores the default: an error box when a widget
    // application runs, else a line on standard error.
    void setMessageHandler(MessageHandler handler);

private:
    void showMessage(const QString& text) const;
    void WriteComponentStrings(QObject* component, bool recursive, std::string& out) const;

    int FLanguage = 0;
    bool FFilterSymbols = false;
    bool FSearchSubStrings = false;
    bool FCaseSensitive = false;
    kevra::TranslationTable table_;
    MessageHandler messageHandler_;
};
