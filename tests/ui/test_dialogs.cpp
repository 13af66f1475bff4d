// The name and text dialogs: their enabling, keys and layout.

#include "editor/ui/dialogs/name_form.h"
#include "editor/ui/dialogs/text_form.h"
#include "editor/ui/widgets/flat_button.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace brixo {
namespace {

TEST(NameForm, StartsWithOkDisabledSoEnterDoesNothingAndEscapeCancels)
{
    TLNameForm d;
    // -1 is neither Rejected (0) nor Accepted (1), so a result still at -1 proves that the key
    // closed nothing. A fresh dialog already holds 0, which would look like a cancel.
    d.setResult(-1);
    EXPECT_FALSE(d.SpeedButton1->isEnabled());
    QTest::keyClick(d.Edit1, Qt::Key_Return);
    EXPECT_EQ(d.result(), -1) << "Enter with OK disabled closes nothing";
    QTest::keyClick(d.Edit1, Qt::Key_Escape);
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

// The text goes from "x" to empty to a single blank, and OK follows each change: what counts is
// whether the text is empty, without trimming.
TEST(NameForm, TypingEnablesOkAndEnterPressesIt)
{
    TLNameForm d;
    d.setResult(-1);
    QTest::keyClicks(d.Edit1, QStringLiteral("x"));
    EXPECT_TRUE(d.SpeedButton1->isEnabled());
    QTest::keyClick(d.Edit1, Qt::Key_Backspace);
    EXPECT_FALSE(d.SpeedButton1->isEnabled());
    QTest::keyClicks(d.Edit1, QStringLiteral(" "));
    EXPECT_TRUE(d.SpeedButton1->isEnabled()) << "a blank counts as text";
    QTest::keyClick(d.Edit1, Qt::Key_Enter);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.Edit1->text(), " ");
}

TEST(NameForm, AnInitialTextEnablesOkAtOnce)
{
    TLNameForm d;
    // Set by code, not typed, so the enabling has to follow a change of the text itself and not
    // just key presses.
    d.Edit1->setText(QStringLiteral("Deutsch"));
    EXPECT_TRUE(d.SpeedButton1->isEnabled());
    d.setResult(-1);
    d.SpeedButton2->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST(NameForm, GrowsOnlyInWidthAndKeepsButtonsAtTheRightEdge)
{
    TLNameForm d;
    d.show();
    EXPECT_EQ(d.minimumWidth(), TLNameForm::MinClientWidth);
    EXPECT_EQ(d.minimumHeight(), d.maximumHeight());
    // The distances to the right edge are taken at the starting width and compared again after the
    // resize, so the test needs no designed positions for them.
    const int editRightGap = d.width() - d.Edit1->geometry().right();
    const int okRightGap = d.width() - d.SpeedButton1->x();
    const int cancelRightGap = d.width() - d.SpeedButton2->x();
    // Asks for 50 more pixels of height as well. Minimum and maximum height are equal, so Qt holds
    // the height and only the 150 of width get through.
    d.resize(d.width() + 150, d.height() + 50);
    QCoreApplication::processEvents();
    EXPECT_EQ(d.height(), TLNameForm::ClientHeight);
    EXPECT_EQ(d.width() - d.Edit1->geometry().right(), editRightGap);
    EXPECT_EQ(d.width() - d.SpeedButton1->x(), okRightGap);
    EXPECT_EQ(d.width() - d.SpeedButton2->x(), cancelRightGap);
    EXPECT_EQ(d.Edit1->x(), 8);
}

TEST(NameForm, OnlyTheEditBoxTakesTheFocus)
{
    TLNameForm d;
    EXPECT_EQ(d.SpeedButton1->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(d.SpeedButton2->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(d.SpeedButton1->autoRaise());
    EXPECT_NE(d.Edit1->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(d.SpeedButton1->text(), "OK");
    EXPECT_EQ(d.SpeedButton2->text(), "Cancel");
}

// A text too long for a one-line box goes to the wrapping box in its place,
// unless that box could not give it back exactly.
TEST(NameForm, ALongTextIsEditedInTheWrappingBoxWhenItComesBackExactly)
{
    // Long enough to need wrapping, while "Deutsch" stays in Edit1. The CRLF case has the same
    // long line but stays in Edit1 too, since the wrapping box would not return the \r.
    const QString longLine(3 * LongTextEdit::DisplayChars, QLatin1Char('n'));
    struct Case {
        QString text;
        bool wraps;
    };
    const std::vector<Case> cases{
        {QStringLiteral("Deutsch"), false},
        {longLine, true},
        {longLine + QStringLiteral("\nsecond line"), true},
        {longLine + QStringLiteral("\r\nsecond line"), false},
    };
    for (const Case& c : cases) {
        TLNameForm d;
        d.setText(c.text);
        // isVisibleTo asks whether the box would show if the dialog did, so the check works
        // without show(); isVisible would be false for both boxes.
        EXPECT_EQ(d.LongEdit1->isVisibleTo(&d), c.wraps) << c.text.size();
        EXPECT_EQ(d.Edit1->isVisibleTo(&d), !c.wraps);
        EXPECT_EQ(d.text(), c.text);
        EXPECT_TRUE(d.SpeedButton1->isEnabled());
    }
}

TEST(NameForm, TheWrappingBoxKeepsTheKeysOfTheOneLineBox)
{
    TLNameForm d;
    d.show();
    d.setText(QString(3 * LongTextEdit::DisplayChars, QLatin1Char('n')));
    d.setResult(-1);
    EXPECT_EQ(d.geometry().height(), TLNameForm::ClientHeight);
    EXPECT_EQ(d.LongEdit1->geometry(), d.Edit1->geometry());
    d.LongEdit1->selectAll();
    QTest::keyClick(d.LongEdit1, Qt::Key_Delete);
    EXPECT_FALSE(d.SpeedButton1->isEnabled());
    QTest::keyClick(d.LongEdit1, Qt::Key_Return);
    EXPECT_EQ(d.result(), -1) << "Enter with OK disabled closes nothing";
    EXPECT_EQ(d.text(), QString()) << "and breaks no line";
    QTest::keyClicks(d.LongEdit1, QStringLiteral("ab"));
    // Tab must add nothing to the text: the last check still finds "ab".
    QTest::keyClick(d.LongEdit1, Qt::Key_Tab);
    QTest::keyClick(d.LongEdit1, Qt::Key_Escape);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    // Escape has ended the dialog but its text is still there, so the same object can be primed
    // again to try Enter with OK enabled.
    d.setResult(-1);
    QTest::keyClick(d.LongEdit1, Qt::Key_Enter);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.text(), QStringLiteral("ab"));
}

TEST(TextForm, ALineBreakAloneEnablesOkAndEnterBreaksTheLine)
{
    TTextForm d;
    d.setResult(-1);
    EXPECT_EQ(d.windowTitle(), "String translation");
    EXPECT_FALSE(d.SpeedButton1->isEnabled());
    QTest::keyClick(d.Memo1, Qt::Key_Return);
    // One line break makes the text non-empty, which is enough for OK; clearing the box disables
    // it again.
    EXPECT_EQ(d.Memo1->toPlainText(), "\n");
    EXPECT_TRUE(d.SpeedButton1->isEnabled());
    EXPECT_EQ(d.result(), -1) << "Enter does not close the text dialog";
    d.Memo1->clear();
    EXPECT_FALSE(d.SpeedButton1->isEnabled());
}

TEST(TextForm, EscapeIsCancelAndOkTakesTheText)
{
    TTextForm d;
    d.setResult(-1);
    d.Memo1->setPlainText(QStringLiteral("two\nlines"));
    QTest::keyClick(d.Memo1, Qt::Key_Escape);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    d.setResult(-1);
    d.SpeedButton1->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.SpeedButton1->text(), "&OK");
    EXPECT_EQ(d.SpeedButton2->text(), "&Cancel");
}

TEST(TextForm, TheButtonStripStaysAtTheBottomRight)
{
    TTextForm d;
    d.show();
    d.resize(600, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(d.Panel1->geometry(), QRect(0, 400 - 32, 600, 32));
    EXPECT_EQ(d.Memo1->geometry(), QRect(0, 0, 600, 400 - 32));
    // 245 is the button's left edge at the designed width, so ClientWidth - 245 is its distance
    // from the right edge, which must hold at a width of 600 too.
    EXPECT_EQ(d.SpeedButton2->geometry(), QRect(600 - (TTextForm::ClientWidth - 245), 5, 89, 25));
    EXPECT_EQ(d.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(d.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

} // namespace
} // namespace brixo
