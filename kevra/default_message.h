#pragma once

// How Kevra::Kevra puts its error box in front of Kevra::Core's messages.
// Internal: exported from libkevra-core for libkevra alone, in no installed
// header.

#include <kevra/kevra_export.h>

class QObject;
class QString;

namespace kevra {

// Shows a message for the component `owner`; false when it cannot (no screen,
// not the GUI thread), and the message then goes to standard error.
using DefaultMessagePresenter = bool (*)(const QObject* owner, const QString& text);

KEVRA_EXPORT void setDefaultMessagePresenter(DefaultMessagePresenter presenter);

} // namespace kevra
