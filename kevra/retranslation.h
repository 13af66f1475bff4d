#pragma once

// What TKevra remembers of the objects its walks translated while AutoReload
// is on, so that a new word list or a new language can be put on screen
// again: per object and text property, the text as the program wrote it
// (and the language it was in) and the text Kevra left there. An object
// leaves the memory when it is destroyed.

#include <QList>
#include <QMetaObject>
#include <QMetaProperty>
#include <QString>

#include <functional>
#include <unordered_map>
#include <vector>

class QObject;

namespace kevra {

class Retranslation {
public:
    Retranslation() = default;
    ~Retranslation();
    Retranslation(const Retranslation&) = delete;
    Retranslation& operator=(const Retranslation&) = delete;

    // A walk looked at `property` of `object`: it held `before`, a text in
    // language `source`, and holds `after` now (read back: setters may
    // change what they are given). A property that still holds what Kevra
    // left there keeps its first text; any other starts again from `before`.
    void remember(QObject* object, const QMetaProperty& property, int source, const QString& before,
                  const QString& after);

    // Translates every remembered property again from its first text. A
    // property whose value is no longer what Kevra left there was changed by
    // the program: it is left alone and forgotten. Objects may be destroyed
    // or walked again by the setters it calls.
    using Translator = std::function<QString(const QString& text, int source)>;
    void retranslate(const Translator& translate);

    void clear();
    // Objects remembered (destroyed ones are gone), and their properties.
    qsizetype objectCount() const { return static_cast<qsizetype>(index_.size()); }
    qsizetype propertyCount() const;

private:
    struct Text {
        int property; // index in the object's QMetaObject
        int source;
        QString original;
        QString written;
    };
    struct Remembered {
        QObject* object = nullptr; // null once destroyed
        QMetaObject::Connection destroyed;
        std::vector<Text> texts;
    };

    void forget(QObject* object);
    void compact();

    std::vector<Remembered> objects_; // in the order the walks met them
    std::unordered_map<const QObject*, size_t> index_;
    size_t dead_ = 0;
    int busy_ = 0; // retranslate() runs: slots stay where they are
};

} // namespace kevra
