#pragma once

#include <QToolButton>

namespace brixo {

// A flat button that never takes the keyboard focus; its frame shows while
// the mouse is over it.
class FlatButton : public QToolButton {
    Q_OBJECT
public:
    FlatButton(QWidget* parent, const QString& name, const QString& caption);
};

} // namespace brixo
