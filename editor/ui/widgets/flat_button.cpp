/*
 * Sets up a tool button that shows its caption alone and, when clicked, leaves focus where it was.
 */
#include "editor/ui/widgets/flat_button.h"

namespace brixo {

FlatButton::FlatButton(QWidget* parent, const QString& name, const QString& caption)
    : QToolButton(parent)
{
    setObjectName(name);
    setText(caption);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

} // namespace brixo
