#include "editor/ui/interface_translation.h"

#include "kevra/component_walk.h"
#include "kevra/kevra.h"

#include <QLineEdit>
#include <QWidget>

#include <utility>
#include <vector>

namespace brixo {

void TranslateFromNative(const TKevra& kevra, QObject* window)
{
    if (kevra.Language() != 0)
        kevra.TranslateComponent(window, true, 0);
}

InterfaceTranslation::InterfaceTranslation(const TKevra& kevra, QObject* owner) : QObject(owner), kevra_(kevra)
{
}

void InterfaceTranslation::addWindow(QObject* window)
{
    windows_.emplace_back(window);
    record(window);
}

void InterfaceTranslation::record(QObject* object)
{
    for (const QMetaProperty& p : kevra::translatableProperties(object)) {
        const QString value = p.read(object).toString();
        texts_.push_back({object, p, value, value});
    }
    for (QObject* child : object->children())
        record(child);
}

void InterfaceTranslation::translate()
{
    // Back to the designed texts; only values that change are written, as
    // the walks do. A text the program has set since is its own text from
    // now on.
    for (Text& t : texts_) {
        if (!t.object)
            continue;
        const QString now = t.property.read(t.object).toString();
        if (now != t.shown)
            t.designed = now;
        else if (now != t.designed)
            t.property.write(t.object, t.designed);
    }
    if (kevra_.Language() != 0) {
        for (const QPointer<QObject>& window : windows_) {
            if (!window)
                continue;
            auto* widget = qobject_cast<QWidget*>(window.data());
            const bool namesFile = widget && !widget->windowFilePath().isEmpty();
            const QString title = namesFile ? widget->windowTitle() : QString();
            // What the user typed into an edit box (the find field) is data,
            // not interface text.
            std::vector<std::pair<QPointer<QLineEdit>, QString>> typed;
            for (QLineEdit* edit : window->findChildren<QLineEdit*>())
                typed.emplace_back(edit, edit->text());
            kevra_.TranslateComponent(window, true, 0);
            if (namesFile && widget->windowTitle() != title)
                widget->setWindowTitle(title);
            for (const auto& [edit, text] : typed)
                if (edit && edit->text() != text)
                    edit->setText(text);
        }
    }
    for (Text& t : texts_)
        if (t.object)
            t.shown = t.property.read(t.object).toString();
}

} // namespace brixo
