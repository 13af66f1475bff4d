// The window's look beyond its design: roomier column headers, and a window
// that opens at a size that suits the screen and comes back where the user
// left it.

#include "editor/ui/main_form.h"

#include "editor/shell/settings_store.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QProxyStyle>
#include <QScreen>
#include <QSettings>
#include <QStyleFactory>
#include <QTreeView>

namespace brixo {

namespace {

// Where the window's size and place are kept, beside the settings' own keys.
const QString GeometryKey = QStringLiteral("Window/Geometry");

// More room around a header's caption than the style gives.
class RoomyHeaderStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_HeaderMargin ? base + 4 : base;
    }
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_HeaderSection)
            result.rheight() += 6;
        return result;
    }
};

} // namespace

void TForm1::padHeaders()
{
    for (QTreeView* view : {RzListView1, RzListView2}) {
        auto* style = new RoomyHeaderStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(view->header());
        view->header()->setStyle(style);
    }
}

void TForm1::placeWindow()
{
    const auto store = OpenSettingsStore();
    const QByteArray saved = store->value(GeometryKey).toByteArray();
    if (!saved.isEmpty() && restoreGeometry(saved))
        return;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // About two thirds of the screen, never below the designed size.
    const QRect area = screen->availableGeometry();
    const QSize size = QSize(area.width() * 2 / 3, area.height() * 2 / 3).expandedTo(QSize(662, 480)).boundedTo(area.size());
    resize(size);
    move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

void TForm1::keepWindowPlace()
{
    const auto store = OpenSettingsStore();
    store->setValue(GeometryKey, saveGeometry());
}

} // namespace brixo
