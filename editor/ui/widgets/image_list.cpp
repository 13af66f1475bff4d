#include "editor/ui/widgets/image_list.h"

// The glyphs are compiled into this library; a static library must ask for
// its resources to be registered.
static void registerGlyphs()
{
    Q_INIT_RESOURCE(brixo);
}

namespace brixo {

QIcon glyph(const QString& name)
{
    static const bool registered = (registerGlyphs(), true);
    Q_UNUSED(registered);
    return QIcon(QStringLiteral(":/icons/") + name + QStringLiteral(".svg"));
}

TImageList::TImageList(QObject* owner, const QString& name) : QObject(owner)
{
    setObjectName(name);
    icons_ = {glyph(QStringLiteral("globe")), glyph(QStringLiteral("note"))};
}

QIcon TImageList::icon(int index) const
{
    if (index < 0 || index >= count())
        return {};
    return icons_[static_cast<size_t>(index)];
}

} // namespace brixo
