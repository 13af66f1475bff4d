// The text properties of an object, as the walks of TKevra visit them.

#include "kevra/component_walk.h"

#include <QObject>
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
