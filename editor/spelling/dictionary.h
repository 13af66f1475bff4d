#pragma once

// One hunspell dictionary, opened once per process and kept: opening one
// reads megabytes, judging a word then costs microseconds. Words go in and
// suggestions come out as QString; the dictionary's own encoding (mostly
// UTF-8, older ones ISO 8859) stays inside.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringEncoder>
#include <QStringDecoder>

#include <memory>

class Hunspell;

namespace brixo::spelling {

class Dictionary {
public:
    ~Dictionary();
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    // The dictionary of that name ("de_DE") from the dictionary folders, the
    // same object on every call; null when it is not installed or cannot be
    // read.
    static Dictionary* open(const QString& name);

    const QString& name() const { return name_; }
    // Whether the dictionary knows the word. A word its encoding cannot hold
    // is known: the dictionary cannot judge it.
    bool knows(const QString& word);
    // What the dictionary would write instead, best first.
    QStringList suggestions(const QString& word);

private:
    Dictionary(QString name, std::unique_ptr<Hunspell> hunspell);
    bool encode(const QString& word, std::string& out);

    QString name_;
    std::unique_ptr<Hunspell> hunspell_;
    bool utf8_ = true;
    QStringEncoder encoder_;
    QStringDecoder decoder_;
    // Judged words: a list says "Datei" in hundreds of cells, and hunspell
    // takes long over a word it does not know (it tries compounds and affixes).
    QHash<QString, bool> judged_;
};

} // namespace brixo::spelling
