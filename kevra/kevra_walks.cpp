// The walks of TKevra over a tree of QObjects: translating its texts in place
// and harvesting them into a text file. They need QObject alone, so both
// builds of the component have them.

#include <kevra/kevra.h>

#include "kevra/component_walk.h"
#include "kevra/core/file_bytes.h"
#include "kevra/core/io_error.h"
#include "kevra/kevra_private.h"
#include "kevra/text_codec.h"

#include <QFile>
#include <QPointer>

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
        // With AutoReload on: what it held and holds now, for Retranslate().
        // An empty text translates to nothing, whatever the list.
        if (d->autoReload && !value.isEmpty())
            d->autoReload->memory.remember(component, p, source, value,
                                           translated != value ? p.read(component).toString() : value);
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

namespace kevra {

void writeComponentStrings(QObject* component, bool recursive, TextEncoding encoding, bool filterSymbols,
                           std::string& out)
{
    for (const QMetaProperty& p : translatableProperties(component)) {
        const QString value = p.read(component).toString();
        if (value.isEmpty())
            continue;
        const QString line = filterSymbols ? QString(value).remove(QLatin1Char('&')) : value;
        out += encodeText(line, encoding);
        out += "\r\n";
    }
    if (!recursive)
        return;
    for (QObject* child : component->children())
        if (!child->objectName().isEmpty())
            writeComponentStrings(child, true, encoding, filterSymbols, out);
}

} // namespace kevra

void TKevra::WriteStringsToFile(const QString& fileName, QObject* component, bool recursive) const
{
    if (!component)
        return;
    std::string text;
    kevra::writeComponentStrings(component, recursive, d->encoding(), d->FFilterSymbols, text);
    // Reports nothing; written whole or not at all, so a failure never
    // leaves half a file in place of the old one.
    try {
        kevra::writeFileAtomically(QFile::encodeName(fileName).toStdString(), text);
    } catch (const kevra::IoError&) {
    }
}
