// The component's messages when the program set no handler. Built twice: with
// KEVRA_WIDGETS for Kevra::Kevra (an error box while a widget application
// runs), without it for Kevra::Core (QtCore alone: standard error).

#include "kevra/kevra_private.h"

#include <QCoreApplication>

#ifdef KEVRA_WIDGETS
#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#endif

#include <cstdio>

namespace kevra {

void showDefaultMessage(const QObject* owner, const QString& text)
{
#ifdef KEVRA_WIDGETS
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QWidget* window = nullptr;
        for (const QObject* o = owner ? owner->parent() : nullptr; o && !window; o = o->parent())
            window = qobject_cast<QWidget*>(const_cast<QObject*>(o));
        QMessageBox::critical(window ? window->window() : nullptr, QCoreApplication::translate("TKevra", "Error"), text);
        return;
    }
#else
    Q_UNUSED(owner);
#endif
    const QByteArray line = text.toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
}

} // namespace kevra
