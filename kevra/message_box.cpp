// Kevra::Kevra: the component's messages in an error box. Everything else is
// Kevra::Core's; this library only adds the box.

#include "kevra/default_message.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QWidget>

namespace {

bool showInErrorBox(const QObject* owner, const QString& text)
{
    const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // A modal box where nobody sees it would wait forever: on the offscreen
    // and minimal platforms the message goes to standard error instead, as it
    // does from a thread other than the GUI's.
    if (!app || QThread::currentThread() != app->thread())
        return false;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform.startsWith(QLatin1String("minimal")))
        return false;
    QWidget* window = nullptr;
    for (const QObject* o = owner ? owner->parent() : nullptr; o && !window; o = o->parent())
        window = qobject_cast<QWidget*>(const_cast<QObject*>(o));
    QMessageBox::critical(window ? window->window() : nullptr, QCoreApplication::translate("TKevra", "Error"), text);
    return true;
}

} // namespace

// Called by every program that includes <kevra/kevra.h> with Kevra::Kevra's
// KEVRA_MESSAGE_BOX, before main(): the call keeps this library in the link
// (also under --as-needed) and registers the box.
extern "C" KEVRA_EXPORT void kevra_message_box()
{
    kevra::setDefaultMessagePresenter(showInErrorBox);
}
