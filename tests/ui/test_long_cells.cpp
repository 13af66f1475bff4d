// A list with very long cells: the window shows a bounded start of each cell
// and keeps the whole text for editing and saving.

#include "form_fixture.h"

#include "editor/ui/cell_codec.h"
#include "editor/ui/flat_button.h"
#include "editor/ui/languages_model.h"
#include "editor/ui/name_form.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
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
    const std::string translation_ = longText('t', 300000) + "\r\n" + longText('u', 1000);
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
            for (const int role : {Qt::DisplayRole, Qt::ToolTipRole})
                EXPECT_LE(grid->data(grid->index(j, c), role).toString().size(), MaxShownChars + 1)
                    << "row " << j << " column " << c << " role " << role;
    EXPECT_TRUE(grid->data(grid->index(0, 0), Qt::DisplayRole).toString().endsWith(QChar(0x2026)));
    EXPECT_LE(grid->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString().size(), MaxShownChars + 1);
    const QAbstractItemModel* languages = form.languagesModel();
    EXPECT_LE(languages->data(languages->index(0, 0), Qt::DisplayRole).toString().size(), MaxShownChars + 1);
    const int widest = form.RzListView2->fontMetrics().horizontalAdvance(QString(MaxShownChars + 1, 'W'));
    EXPECT_LE(form.RzListView2->header()->sectionSize(0), widest + 100);
    EXPECT_GT(form.RzListView2->header()->sectionSize(0), 100) << "the column still fits its start";

    // The rename dialog gets the whole native string; the edit is stored whole.
    form.RzListView2->selectionModel()->select(grid->index(0, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    prompter->dialogActions.push_back([&](QDialog& d) {
        auto& dialog = dynamic_cast<TLNameForm&>(d);
        EXPECT_EQ(dialog.Edit1->text().toStdString(), native_);
        dialog.Edit1->setText(dialog.Edit1->text() + "!");
        dialog.SpeedButton1->click();
    });
    form.Rename2Click();
    ASSERT_EQ(form.Document.native(0), native_ + "!");

    // And the save writes every byte of every cell.
    form.PopupMenu2Popup();
    ASSERT_TRUE(form.Save2->isEnabled());
    form.Save2->trigger();
    EXPECT_TRUE(prompter->messages.empty());
    const kevra::WordListContents expected{{language_}, {{native_ + "!", "kurz"}, {"short", translation_}}};
    EXPECT_EQ(kevra::readWordListStrict(file.toStdString()), expected);
}

} // namespace
} // namespace brixo::test
