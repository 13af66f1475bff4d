// The message box the running program shows, driven by keys as a person
// would: shown without a modal loop and answered through Qt's own handling.

#include "editor/ui/dialogs/qt_prompter.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace brixo {
namespace {

struct BoxCase {
    const char* what;
    MessageButtons buttons;
    std::function<void(QMessageBox&)> act;
    MessageAnswer expected;
};

void press(QMessageBox& box, Qt::Key key)
{
    QTest::keyClick(&box, key);
}

void click(QMessageBox& box, QMessageBox::StandardButton which)
{
    box.button(which)->click();
}

TEST(MessageBox, KeysAndButtonsGiveTheirAnswers)
{
    const BoxCase cases[] = {
        // The close and open prompts: Escape and the close box cancel.
        {"Yes/No/Abort, Escape", MessageButtons::YesNoAbort, [](QMessageBox& b) { press(b, Qt::Key_Escape); },
         MessageAnswer::Abort},
        {"Yes/No/Abort, close box", MessageButtons::YesNoAbort, [](QMessageBox& b) { b.close(); },
         MessageAnswer::Abort},
        {"Yes/No/Abort, Enter", MessageButtons::YesNoAbort, [](QMessageBox& b) { press(b, Qt::Key_Return); },
         MessageAnswer::Yes},
        {"Yes/No/Abort, No", MessageButtons::YesNoAbort, [](QMessageBox& b) { click(b, QMessageBox::No); },
         MessageAnswer::No},
        {"Yes/No/Abort, Yes", MessageButtons::YesNoAbort, [](QMessageBox& b) { click(b, QMessageBox::Yes); },
         MessageAnswer::Yes},
        {"Yes/No/Abort, Abort", MessageButtons::YesNoAbort, [](QMessageBox& b) { click(b, QMessageBox::Abort); },
         MessageAnswer::Abort},
        // A question without Abort: Escape declines.
        {"Yes/No, Escape", MessageButtons::YesNo, [](QMessageBox& b) { press(b, Qt::Key_Escape); },
         MessageAnswer::No},
        {"Yes/No, Enter", MessageButtons::YesNo, [](QMessageBox& b) { press(b, Qt::Key_Return); },
         MessageAnswer::Yes},
        {"OK, Escape", MessageButtons::Ok, [](QMessageBox& b) { press(b, Qt::Key_Escape); }, MessageAnswer::Ok},
    };
    for (const BoxCase& c : cases) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), QStringLiteral("Save?"));
        setUpMessageBox(box, c.buttons);
        box.show();
        c.act(box);
        EXPECT_FALSE(box.isVisible()) << c.what;
        EXPECT_EQ(answerOf(box, c.buttons), c.expected) << c.what;
    }
}

} // namespace
} // namespace brixo
