// The walks of TKevra over a tree of QObjects: translating its texts in place
// and harvesting them into a text file.

#include "kevra/component_walk.h"

#include "kevra/core/file_bytes.h"
#include "kevra/core/io_error.h"
#include "kevra/kevra.h"
#include "kevra/text_codec.h"

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace kevra {

namespace {

// Names and markup, never text for people; "Name" is left out as the name of
// a component is never translated.
bool isLeftOut(const char* name)
{
    static const QSet<QByteArray> leftOut = {"objectName", "Name",     "styleSheet", "inputMask",
                                             "windowFilePath", "html", "markdown"};
    return leftOut.contains(QByteArray(name));
}

} // namespace

QList<QMetaProperty> translatableProperties(const QObject* object)
{
    QList<QMetaProperty> props;
    if (!object)
        return props;
    const QMetaObject* meta = object->metaObject();
    QSet<QByteArray> seen;
    // From the most derived class down, so a redeclared property counts as
    // the subclass declares it.
    for (int i = meta->propertyCount() - 1; i >= 0; --i) {
        const QMetaProperty p = meta->property(i);
        if (seen.contains(p.name()))
            continue;
        seen.insert(p.name());
        if (p.metaType().id() != QMetaType::QString || !p.isReadable() || !p.isWritable() || isLeftOut(p.name()))
            continue;
        props.append(p);
    }
    std::sort(props.begin(), props.end(), [](const QMetaProperty& a, const QMetaProperty& b) {
        const QLatin1StringView x(a.name()), y(b.name());
        const int blind = x.compare(y, Qt::CaseInsensitive);
        return blind != 0 ? blind < 0 : x.compare(y, Qt::CaseSensitive) < 0;
    });
    return props;
}

} // namespace kevra

void TKevra::TranslateStrs(QObject* component, int source) const
{
    if (!component)
        return;
    for (const QMetaProperty& p : kevra::translatableProperties(component)) {
        const QString value = p.read(component).toString();
        const QString translated = Translate(value, source);
        // Rewriting an unchanged value is not harmless in Qt (an edit box
        // loses its cursor and undo history), so only changes are written.
        if (translated != value)
            p.write(component, translated);
    }
}

void TKevra::TranslateComponent(QObject* component, bool recursive, int source) const
{
    if (!component)
        return;
    TranslateStrs(component, source);
    if (component->objectName().isEmpty())
        return;
    // The children as they were when the walk came here; one deleted on the
    // way is passed over.
    QList<QPointer<QObject>> owned;
    for (QObject* child : component->children())
        owned.append(child);
    for (const QPointer<QObject>& child : owned) {
        if (!child)
            continue;
        if (recursive && !child->children().isEmpty())
            TranslateComponent(child, true, source);
        else
            TranslateStrs(child, source);
    }
}

void TKevra::WriteComponentStrings(QObject* component, bool recursive, std::string& out) const
{
    for (const QMetaProperty& p : kevra::translatableProperties(component)) {
        const QString value = p.read(component).toString();
        if (value.isEmpty())
            continue;
        const QString line = FFilterSymbols ? QString(value).remove(QLatin1Char('&')) : value;
        out += kevra::encodeText(line, encoding());
        out += "\r\n";
    }
    if (!recursive)
        return;
    for (QObject* child : component->children())
        if (!child->objectName().isEmpty())
            WriteComponentStrings(child, true, out);
}

void TKevra::WriteStringsToFile(const QString& fileName, QObject* component, bool recursive) const
{
    if (!component)
        return;
    std::string text;
    WriteComponentStrings(component, recursive, text);
    // Reports nothing; written whole or not at all, so a failure never
    // leaves half a file in place of the old one.
    try {
        kevra::writeFileAtomically(QFile::encodeName(fileName).toStdString(), text);
    } catch (const kevra::IoError&) {
    }
}
