// The window's look: the translate dialog names its string, and the window
// opens at a size that suits the screen and comes back as it was left.

#include "form_fixture.h"

#include "editor/ui/dialogs/text_form.h"
#include "editor/ui/models/languages_model.h"
#include "editor/ui/models/strings_model.h"
#include "editor/ui/widgets/flat_button.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSettings>
#include <QTreeView>

namespace brixo::test {
namespace {

// Opens the real form and checks how it looks. A scripted prompter action inspects the translate
// dialog while it is open and copies its findings into locals, the grid's header is measured
// against a plain one on the same model, and one form stores its geometry for a second form to
// restore.
class Look : public FormTest {};

TEST_F(Look, TheTranslateDialogNamesItsStringAndStartsAtTheEndOfTheText)
{
    form.LoadFile(writeList("a.lng", smallList()));
    form.languagesModel()->setTicked(0, true);
    form.RzListView2->selectionModel()->select(form.stringsModel()->index(0, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QString source;
    bool atEnd = false;
    // Like atEnd's false, -1 fails its check below, so a dialog that never ran cannot pass.
    int memoTop = -1;
    prompter->dialogActions.push_back([&](QDialog& d) {
        auto& dialog = dynamic_cast<TTextForm&>(d);
        source = dialog.SourceLabel ? dialog.SourceLabel->text() : QString();
        atEnd = dialog.Memo1->textCursor().atEnd() && !dialog.Memo1->textCursor().hasSelection();
        memoTop = dialog.Memo1->geometry().top();
        dialog.reject();
    });
    form.RzListView2DblClick();
    EXPECT_EQ(source, "Open");
    EXPECT_TRUE(atEnd);
    EXPECT_GT(memoTop, 0) << "the string sits above the text field";
}

TEST_F(Look, HeadersHaveRoomAroundTheirCaptions)
{
    QHeaderView plain(Qt::Horizontal);
    plain.setModel(form.stringsModel());
    form.stringsModel()->setNativeHeader(QStringLiteral("Native strings"));
    EXPECT_GT(form.RzListView2->header()->sectionSizeHint(0), plain.sectionSizeHint(0));
    EXPECT_GT(form.RzListView2->header()->sizeHint().height(), plain.sizeHint().height());
}

TEST_F(Look, TheWindowOpensAtTwoThirdsOfTheScreenAndComesBackAsLeft)
{
    // Comes before the forms touch their settings, because QSettings uses the path in force when
    // it is created.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path("config"));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    form.placeWindow();
    // A 1920x1080 area gives 1280x720; an 800x600 one gives 533x400, so the lower bounds 662 and
    // 480 win.
    EXPECT_NEAR(form.width(), std::max(662, area.width() * 2 / 3), 2);
    EXPECT_NEAR(form.height(), std::max(480, area.height() * 2 / 3), 2);

    form.setGeometry(40, 50, 700, 520);
    form.keepWindowPlace();
    // This form was never resized, so 700x520 can only come from the stored settings.
    TForm1 again;
    again.placeWindow();
    EXPECT_EQ(again.size(), QSize(700, 520));

    // The specified keys are left as they are.
    QSettings store(QSettings::IniFormat, QSettings::UserScope, "Brixo Editor", "Brixo Editor");
    EXPECT_EQ(store.childKeys(), QStringList{});
    EXPECT_EQ(store.childGroups(), QStringList{"Window"});
}

} // namespace
} // namespace brixo::test
