#pragma once

// The context menu of an edit box whose words are checked: the dictionary's
// suggestions for the misspelt word under the mouse (each replaces it), then
// the box's usual menu.

#include <QPoint>
#include <QString>

class QMenu;
class QPlainTextEdit;

namespace brixo {

namespace spelling {
class Dictionary;
}

// The menu for a right-click at `pos` (in the box's viewport). The caller
// shows it and owns it. `noSuggestions` is shown, disabled, for a misspelt
// word the dictionary has no suggestion for.
QMenu* spellingContextMenu(QPlainTextEdit& box, const QPoint& pos, const QString& noSuggestions);

// Underlines misspelt words in `box` and gives it the menu above; the
// box's native string's words are left alone.
void checkSpellingIn(QPlainTextEdit& box, spelling::Dictionary& dictionary, const QString& native,
                     const QString& noSuggestions);

} // namespace brixo
