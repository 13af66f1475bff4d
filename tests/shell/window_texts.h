#pragma once

#include <QMetaProperty>
#include <QObject>

#include <map>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Every text property a translation walk may change, in a whole object tree:
// "path.property" -> value. The path is made of object names, or child
// positions for unnamed objects, so two trees built alike compare key by key.
inline void collectTexts(const QObject* object, const QString& path, std::map<QString, QString>& out)
{
    static const QStringList notText = {"objectName", "styleSheet", "inputMask", "windowFilePath"};
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (p.typeId() != QMetaType::QString || !p.isReadable() || !p.isWritable() || notText.contains(p.name()))
            continue;
        out[path + '.' + p.name()] = p.read(object).toString();
    }
    int index = 0;
    for (const QObject* child : object->children()) {
        const QString name = child->objectName().isEmpty() ? QString::number(index) : child->objectName();
        collectTexts(child, path + '/' + name, out);
        ++index;
    }
}

inline std::map<QString, QString> textsOf(const QObject* root)
{
    std::map<QString, QString> out;
    collectTexts(root, root->objectName(), out);
    return out;
}

// The keys whose values differ between two collections, with both values.
inline QStringList differences(const std::map<QString, QString>& a, const std::map<QString, QString>& b)
{
    QStringList out;
    for (const auto& [key, value] : a) {
        const auto other = b.find(key);
        if (other == b.end())
            out << key + " only before: " + value;
        else if (other->second != value)
            out << key + ": " + value + " -> " + other->second;
    }
    for (const auto& [key, value] : b)
        if (!a.count(key))
            out << key + " only after: " + value;
    return out;
}
