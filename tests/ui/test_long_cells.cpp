// A list with very long cells: the window shows a bounded start of each cell
// and keeps the whole text for editing and saving.

#include "form_fixture.h"

#include "editor/ui/dialogs/name_form.h"
#include "editor/ui/dialogs/text_form.h"
#include "editor/ui/models/cell_codec.h"
#include "editor/ui/models/languages_model.h"
#include "editor/ui/widgets/flat_button.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTextDocument>
#include <QTreeView>

namespace brixo::test {
namespace {

std::string longText(char first, size_t bytes)
{
    std::string s;
    while (s.size() < bytes)
        s += std::string(1, first) + "word ";
    s.resize(bytes);
    return s;
}

class LongCells : public FormTest {
protected:
    const std::string native_ = longText('n', 300000);
    // With a no-break space, which the text dialog keeps as it is.
    const std::string translation_ = longText('t', 300000) + "\r\n\xC2\xA0" + longText('u', 1000);
    const std::string language_ = longText('L', 20000);
};

TEST_F(LongCells, ShownTextIsBoundedAndTheWholeTextIsEditedAndSaved)
{
    const QString file = writeList("long.lng", {{language_}, {{native_, "kurz"}, {"short", translation_}}});
    form.resize(800, 500);
    form.show();
    ASSERT_TRUE(form.LoadFile(file));
    QCoreApplication::processEvents();
    form.RzListView2->viewport()->repaint();

    // What the lists show and measure is a bounded start of each cell.
    const QAbstractItemModel* grid = form.stringsModel();
    for (int j = 0; j < 2; ++j)
        for (int c = 0; c < 2; ++c)
            for (const int role : {Qt::DisplayRole, Qt::ToolTipRole}) {
                // A tool tip may add a bounded line of the cell's problems.
                const qsizetype bound = role == Qt::DisplayRole ? MaxShownChars + 1 : 2 * (MaxShownChars + 1) + 3;
                EXPECT_LE(grid->data(grid->index(j, c), role).toString().size(), bound)
                    << "row " << j << " column " << c << " role " << role;
            }
    EXPECT_TRUE(grid->data(grid->index(0, 0), Qt::DisplayRole).toString().endsWith(QChar(0x2026)));
    EXPECT_LE(grid->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString().size(), MaxShownChars + 1);
    const QAbstractItemModel* languages = form.languagesModel();
    EXPECT_LE(languages->data(languages->index(0, 0), Qt::DisplayRole).toString().size(), MaxShownChars + 1);
    const int widest = form.RzListView2->fontMetrics().horizontalAdvance(QString(MaxShownChars + 1, 'W'));
    EXPECT_LE(form.RzListView2->header()->sectionSize(0), widest + 100);
    EXPECT_GT(form.RzListView2->header()->sectionSize(0), 100) << "the column still fits its start";

    // The rename dialog gets the whole native string in the box that lays
    // out only what it shows; what is typed is stored with the whole text.
    form.RzListView2->selectionModel()->select(grid->index(0, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    prompter->dialogActions.push_back([&](QDialog& d) {
        auto& dialog = dynamic_cast<TLNameForm&>(d);
        ASSERT_TRUE(dialog.LongEdit1->isVisibleTo(&dialog));
        EXPECT_FALSE(dialog.Edit1->isVisibleTo(&dialog));
        EXPECT_EQ(dialog.text().toStdString(), native_);
        EXPECT_TRUE(dialog.SpeedButton1->isEnabled());
        dialog.LongEdit1->moveCursor(QTextCursor::End);
        QTest::keyClicks(dialog.LongEdit1, QStringLiteral("!"));
        QTest::keyClick(dialog.LongEdit1, Qt::Key_Return); // presses OK, breaks no line
    });
    form.Rename2Click();
    ASSERT_EQ(form.Document.native(0), native_ + "!");

    // The text dialog: the same for a translation, its CR LF kept.
    form.languagesModel()->setTicked(0, true);
    form.RzListView2->selectionModel()->select(grid->index(1, 0),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    prompter->dialogActions.push_back([&](QDialog& d) {
        auto& dialog = dynamic_cast<TTextForm&>(d);
        EXPECT_EQ(fromEditText(dialog.Memo1->text()).toStdString(), translation_);
        EXPECT_GT(dialog.Memo1->document()->blockCount(), 300000 / LongTextEdit::DisplayChars);
        EXPECT_TRUE(dialog.SpeedButton1->isEnabled());
        dialog.Memo1->moveCursor(QTextCursor::End);
        QTest::keyClicks(dialog.Memo1, QStringLiteral("x"));
        QTest::keyClick(dialog.Memo1, Qt::Key_Return);
        QTest::keyClicks(dialog.Memo1, QStringLiteral("y"));
        dialog.SpeedButton1->click();
    });
    form.RzListView2DblClick();
    ASSERT_EQ(form.Document.translation(1, 0), translation_ + "x\r\ny");

    // And the save writes every byte of every cell.
    form.PopupMenu2Popup();
    ASSERT_TRUE(form.Save2->isEnabled());
    form.Save2->trigger();
    EXPECT_TRUE(prompter->messages.empty());
    const kevra::WordListContents expected{{language_}, {{native_ + "!", "kurz"}, {"short", translation_ + "x\r\ny"}}};
    EXPECT_EQ(kevra::readWordListStrict(file.toStdString()), expected);
}

} // namespace
} // namespace brixo::test
