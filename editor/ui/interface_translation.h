#pragma once

// The editor's windows in the interface language. Every switch starts from
// the texts as designed and translates them from the native language, so a
// caption keeps the "&" of its accelerator in English and gets the one its
// translation carries in any other language (the word list's native strings
// hold no "&", so a text looked up on screen and translated back would lose
// it). Into the native language nothing is translated at all.

#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class TKevra;

namespace brixo {

// Translates a window designed in the native language (a dialog made for one
// use) into the selected language; leaves it as designed when that is the
// native language.
void TranslateFromNative(const TKevra& kevra, QObject* window);

class InterfaceTranslation : public QObject {
    Q_OBJECT
public:
    InterfaceTranslation(const TKevra& kevra, QObject* owner);

    // Keeps the texts of a window tree as they are now, as designed.
    void addWindow(QObject* window);
    // Shows every added window in the selected language. A text the program
    // set itself since the last translation (what the user typed) is taken
    // as it is then; a window title that names a file (the window has a file
    // path) is never translated.
    void translate();

private:
    struct Text {
        QPointer<QObject> object;
        QMetaProperty property;
        QString designed;
        QString shown; // what the last translation left on screen
    };
    void record(QObject* object);

    const TKevra& kevra_;
    std::vector<QPointer<QObject>> windows_;
    std::vector<Text> texts_;
};

} // namespace brixo
