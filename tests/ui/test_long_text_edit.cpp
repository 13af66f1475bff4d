// The edit box that shows long lines cut into display paragraphs: whatever
// is set comes back exactly, and edits across the cuts change only what the
// user changed.

#include "editor/ui/widgets/long_text_edit.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <functional>
#include <vector>

namespace brixo {
namespace {

// The words are numbered, so a piece that is lost, doubled or moved shows up in a comparison. The
// result is exactly `n` characters long and may end inside a word.
QString words(qsizetype n)
{
    QString s;
    for (int i = 0; s.size() < n; ++i)
        s += QStringLiteral("w%1 ").arg(i);
    return s.left(n);
}

TEST(LongTextEdit, GivesBackExactlyWhatWasSet)
{
    // With no blank anywhere, the cuts have to fall inside the word.
    const QString noBlanks(3 * LongTextEdit::DisplayChars + 7, QLatin1Char('x'));
    // Each round adds three UTF-16 units, one for the letter and two for the pair. The list below
    // also holds this text behind one `x`, which moves every pair by one unit against the cuts.
    QString surrogates;
    while (surrogates.size() < 3 * LongTextEdit::DisplayChars)
        surrogates += QString::fromUcs4(U"a\U0001F600");
    const std::vector<QString> texts{
        QString(),
        QStringLiteral("short\nwith a break"),
        words(5 * LongTextEdit::DisplayChars),
        noBlanks,
        surrogates,
        QString(1, QLatin1Char('x')) + surrogates,
        words(4000) + QStringLiteral("\n\n") + words(2500) + QStringLiteral("\n"),
        words(3000) + QString(QChar(0x00A0)) + QString(QChar(0x2028)) + QStringLiteral("\tend"),
    };
    for (const QString& text : texts) {
        LongTextEdit box;
        box.setText(text);
        EXPECT_EQ(box.text(), text) << "length " << text.size();
        EXPECT_EQ(box.isEmpty(), text.isEmpty());
        // A block's length counts its separator, hence the one extra.
        for (auto b = box.document()->begin(); b.isValid(); b = b.next())
            EXPECT_LE(b.length(), LongTextEdit::DisplayChars + 1) << "a paragraph is laid out whole";
        // U+1F600 is D83D DE00 in UTF-16, so a paragraph starting with DE00 would mean a cut
        // between the two halves.
        for (auto b = box.document()->begin(); b.isValid(); b = b.next())
            EXPECT_FALSE(b.text().startsWith(QChar(0xDE00))) << "a surrogate pair is never cut";
    }
}

// Edits made with the keys at and across the cuts of one long line, against
// the same edit on the text itself.
TEST(LongTextEdit, EditsAcrossCutsChangeOnlyWhatTheUserChanged)
{
    // One line without a newline, so each paragraph separator in the box is a cut.
    const QString text = words(4 * LongTextEdit::DisplayChars);
    struct Edit {
        const char* name;
        // 0 is just before the cut's separator and 1 just after it. Equal values give a bare
        // caret.
        int from, to; // document positions, relative to the first cut
        std::function<void(QWidget*)> keys;
        QString inserted;
        bool putsBack = false; // inserts what it removed
    };
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        // Captures by value, because the keys are pressed long after `press` has returned.
        return [=](QWidget* w) { QTest::keyClick(w, key, m); };
    };
    const std::vector<Edit> edits{
        {"delete over a cut", -3, 3, press(Qt::Key_Delete), {}},
        {"backspace at a paragraph start removes only the cut", 1, 1, press(Qt::Key_Backspace), {}},
        {"enter before a cut", 0, 0, press(Qt::Key_Return), QStringLiteral("\n")},
        {"enter after a cut", 1, 1, press(Qt::Key_Return), QStringLiteral("\n")},
        {"shift+enter breaks the line", -5, -5, press(Qt::Key_Return, Qt::ShiftModifier), QStringLiteral("\n")},
        {"typing over a cut", -1, 2, [](QWidget* w) { QTest::keyClicks(w, QStringLiteral("xy")); },
         QStringLiteral("xy")},
        {"delete over two cuts", -10, LongTextEdit::DisplayChars + 50, press(Qt::Key_Backspace), {}},
        {"cut over a cut and paste it back", -4, 4,
         [](QWidget* w) {
             QTest::keyClick(w, Qt::Key_X, Qt::ControlModifier);
             QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
         },
         {}, true},
    };
    for (const Edit& e : edits) {
        LongTextEdit box;
        box.setText(text);
        // The raw text keeps U+2029 between blocks, so an index in it is also a document position.
        const QString raw = box.document()->toRawText();
        std::vector<int> cuts;
        for (int i = 0; i < raw.size(); ++i)
            if (raw.at(i) == QChar::ParagraphSeparator)
                cuts.push_back(i);
        // Paragraphs of at most `DisplayChars` need at least four to hold this text.
        ASSERT_GE(cuts.size(), 3u);
        // Where a document position falls in the text.
        const auto inText = [&](int p) {
            // Separators take up a document position but no text. With a cut at 100, positions 100
            // and 101 both give 100, and 103 gives 102.
            return p - static_cast<int>(std::count_if(cuts.begin(), cuts.end(), [&](int c) { return c < p; }));
        };
        const int from = cuts[0] + e.from, to = cuts[0] + e.to;
        QTextCursor c(box.document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        box.setTextCursor(c);
        e.keys(&box);
        const QString inserted = e.putsBack ? text.mid(inText(from), inText(to) - inText(from)) : e.inserted;
        // Built from the text alone. From -3 to 3 spans six positions, one of them the separator,
        // so five characters go.
        const QString expected = text.left(inText(from)) + inserted + text.mid(inText(to));
        EXPECT_EQ(box.text(), expected) << e.name;
    }
}

} // namespace
} // namespace brixo
