// The component's messages when the program set no handler: Kevra::Kevra's
// error box when it is linked and can show one, else standard error.

#include "kevra/kevra_private.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdio>

namespace kevra {

namespace {
std::atomic<DefaultMessagePresenter> presenter{nullptr};
}

void setDefaultMessagePresenter(DefaultMessagePresenter p)
{
    presenter.store(p);
}

void showDefaultMessage(const QObject* owner, const QString& text)
{
    const DefaultMessagePresenter show = presenter.load();
    if (show && show(owner, text))
        return;
    const QByteArray line = text.toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
}

} // namespace kevra
