#pragma once

#include <QList>
#include <QMetaProperty>

class QObject;

namespace kevra {

// The text properties the walks of TKevra visit on an object: the QString
// properties that can be read and written, inherited ones included (a
// property declared again by a subclass counts once, as the subclass has
// it), sorted by name without regard to case (a name that begins another one
// first). Properties that hold code or paths rather than text for people, and
// the object's name, are left out.
QList<QMetaProperty> translatableProperties(const QObject* object);

} // namespace kevra
