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

#include <exception>
#include <vector>

namespace {

// The values one walk wrote, so that a walk that fails (a text whose
// translation finds no memory, or is too large) puts them all back: the
// program never keeps a window half in one language and half in another.
class WalkWrites {
public:
    void wrote(QObject* object, const QMetaProperty& property, const QString& before)
    {
        writes_.push_back({object, property, before});
    }
    void undo() noexcept
    {
        for (auto w = writes_.rbegin(); w != writes_.rend(); ++w) {
            try {
                if (w->object)
                    w->property.write(w->object, w->before);
            } catch (const std::exception&) {
                // No memory to put this one back: the others still are.
            }
        }
        writes_.clear();
    }

private:
    struct Write {
        QPointer<QObject> object;
        QMetaProperty property;
        QString before;
    };
    std::vector<Write> writes_;
};

void translateStrs(const TKevra& q, TKevraPrivate& d, QObject* component, int source, WalkWrites& writes)
{
    for (const QMetaProperty& p : kevra::translatableProperties(component)) {
        const QString value = p.read(component).toString();
        QString translated;
        d.translateOrThrow(q, value, source, translated);
        // Rewriting an unchanged value is not harmless in Qt (an edit box
        // loses its cursor and undo history), so only changes are written.
        if (translated != value) {
            writes.wrote(component, p, value);
            p.write(component, translated);
        }
        // With AutoReload on: what it held and holds now, for Retranslate().
        // An empty text translates to nothing, whatever the list.
        if (d.autoReload && !value.isEmpty())
            d.autoReload->memory.remember(component, p, source, value,
                                          translated != value ? p.read(component).toString() : value);
    }
}

void translateComponent(const TKevra& q, TKevraPrivate& d, QObject* component, bool recursive, int source,
                        WalkWrites& writes)
{
    translateStrs(q, d, component, source, writes);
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
            translateComponent(q, d, child, true, source, writes);
        else
            translateStrs(q, d, child, source, writes);
    }
}

} // namespace

void TKevra::TranslateStrs(QObject* component, int source) const
{
    if (!component)
        return;
    WalkWrites writes;
    try {
        translateStrs(*this, *d, component, source, writes);
    } catch (const std::exception& e) {
        writes.undo();
        d->reportTranslateFailure(*this, e);
    }
}

void TKevra::TranslateComponent(QObject* component, bool recursive, int source) const
{
    if (!component)
        return;
    WalkWrites writes;
    try {
        translateComponent(*this, *d, component, recursive, source, writes);
    } catch (const std::exception& e) {
        writes.undo();
        d->reportTranslateFailure(*this, e);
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
    // Written whole or not at all, so a failure never leaves half a file in
    // place of the old one. A file that cannot be written is passed over in
    // silence; no memory for the texts is reported.
    try {
        std::string text;
        kevra::writeComponentStrings(component, recursive, d->encoding(), d->FFilterSymbols, text);
        kevra::writeFileAtomically(QFile::encodeName(fileName).toStdString(), text);
    } catch (const kevra::IoError&) {
    } catch (const std::exception& e) {
        try {
            d->report(*this, QStringLiteral("Couldn't write the file: %1 (%2)").arg(fileName, kevra::failureReason(e)));
        } catch (const std::exception&) {
        }
    }
}
