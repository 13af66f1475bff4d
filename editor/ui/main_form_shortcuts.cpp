// The keyboard: the desktop's standard keys for the commands of the tool bar
// and the menus. Each key runs the very handler its button or menu item runs,
// so a key never does more or less than a click. The menu items show their
// keys; the keys themselves are served by the window (the menus are pop-ups
// that are not part of it while they are closed).

#include "editor/ui/main_form.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>
#include <QToolButton>
#include <QTreeView>

#include <functional>

namespace brixo {

namespace {

QShortcut* addShortcut(QWidget* owner, const QList<QKeySequence>& keys, Qt::ShortcutContext context,
                       std::function<void()> run)
{
    auto* shortcut = new QShortcut(owner);
    shortcut->setKeys(keys);
    shortcut->setContext(context);
    QObject::connect(shortcut, &QShortcut::activated, owner, std::move(run));
    return shortcut;
}

// Shown beside the item's caption in its menu.
void showKeys(QAction* item, const QList<QKeySequence>& keys)
{
    item->setShortcuts(keys);
    // Only the window's own shortcuts act; the item's keys are for the eye.
    item->setShortcutContext(Qt::WidgetShortcut);
}

// The platform's keys for a command; some desktops have none for Save as.
QList<QKeySequence> standardKeys(QKeySequence::StandardKey key, const QKeySequence& fallback = {})
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (keys.isEmpty() && !fallback.isEmpty())
        keys << fallback;
    return keys;
}

QList<QKeySequence> undoKeys()
{
    return standardKeys(QKeySequence::Undo);
}

// Both of the desktops' redo keys, whichever the platform names.
QList<QKeySequence> redoKeys()
{
    QList<QKeySequence> keys = standardKeys(QKeySequence::Redo);
    for (const QKeySequence& key : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        if (!keys.contains(key))
            keys << key;
    return keys;
}

QList<QKeySequence> newStringKeys()
{
    return {QKeySequence(Qt::Key_Insert)};
}

// "Undo (Ctrl+Z, Alt+U)": the caption on one line, then the keys.
QString tipWithKeys(const QString& caption, QList<QKeySequence> keys)
{
    QString plain = caption;
    plain.replace(QStringLiteral("-\n"), QString()).replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('&'));
    const QKeySequence accelerator = QKeySequence::mnemonic(caption);
    if (!accelerator.isEmpty())
        keys << accelerator;
    QStringList names;
    for (const QKeySequence& key : keys) {
        // The old Alt+Backspace kind stays unsaid; Alt+letter is the caption's.
        if (key != accelerator && key[0].keyboardModifiers().testFlag(Qt::AltModifier))
            continue;
        names << key.toString(QKeySequence::NativeText);
    }
    return names.isEmpty() ? plain : plain + QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace

void TForm1::showKeysInTips()
{
    const std::pair<QToolButton*, QList<QKeySequence>> buttons[] = {
        {SpeedButton1, {}}, {SpeedButton4, {}}, {SpeedButton3, newStringKeys()}, {SpeedButton7, undoKeys()},
        {SpeedButton6, redoKeys()}, {SpeedButton2, {}}, {SpeedButton5, {}},
    };
    for (const auto& [button, keys] : buttons)
        button->setToolTip(tipWithKeys(button->text(), keys));
}

void TForm1::buildShortcuts()
{
    using K = QKeySequence;
    const auto window = Qt::WindowShortcut;

    showKeys(New2, standardKeys(K::New));
    showKeys(Load1, standardKeys(K::Open));
    showKeys(Save2, standardKeys(K::Save));
    showKeys(Save1, standardKeys(K::SaveAs, K(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
    showKeys(FindItem, standardKeys(K::Find));
    showKeys(Delete1, standardKeys(K::Delete));
    showKeys(Delete2, standardKeys(K::Delete));
    showKeys(Rename1, {K(Qt::Key_F2)});
    showKeys(Rename2, {K(Qt::Key_F2)});

    addShortcut(this, standardKeys(K::New), window, [this] { New2Click(); });
    addShortcut(this, standardKeys(K::Open), window, [this] { Load1Click(); });
    addShortcut(this, standardKeys(K::Save), window, [this] { saveByKey(); });
    addShortcut(this, standardKeys(K::SaveAs, K(Qt::CTRL | Qt::SHIFT | Qt::Key_S)), window, [this] { Save1Click(); });
    addShortcut(this, standardKeys(K::Find), window, [this] { showFindBar(); });
    addShortcut(this, undoKeys(), window, [this] {
        if (SpeedButton7->isEnabled())
            SpeedButton7->click();
    });
    addShortcut(this, redoKeys(), window, [this] {
        if (SpeedButton6->isEnabled())
            SpeedButton6->click();
    });
    addShortcut(this, newStringKeys(), window, [this] { SpeedButton3->click(); });
    addShortcut(this, {K(Qt::CTRL | Qt::Key_Return), K(Qt::CTRL | Qt::Key_Enter)}, window,
                [this] { RzListView2DblClick(); });
    showKeysInTips();

    // Delete and F2 act on the list that has the focus.
    addShortcut(RzListView2, standardKeys(K::Delete), Qt::WidgetShortcut, [this] { Delete1Click(); });
    addShortcut(RzListView1, standardKeys(K::Delete), Qt::WidgetShortcut, [this] { Delete2Click(); });
    addShortcut(RzListView2, {K(Qt::Key_F2)}, Qt::WidgetShortcut, [this] { Rename2Click(); });
    addShortcut(RzListView1, {K(Qt::Key_F2)}, Qt::WidgetShortcut, [this] { RzListView1DblClick(); });
}

void TForm1::saveByKey()
{
    // What the File menu would offer: "Save" when it is enabled, and for a
    // list that has no file yet, "Save as...".
    if (CurrentFileName.isEmpty())
        Save1Click();
    else if (Modified)
        Save2Click();
}

} // namespace brixo
