/*
 * Runs the shared checks on one native string and its translation and turns the findings into an
 * icon, a line of text or a tooltip. Marker and text both ask problemsOf, so they agree on which
 * kinds of problem count. Spelling is judged by the caller, who passes the words for the text but
 * only a flag for the marker.
 */
#include "editor/ui/models/cell_problems.h"

#include "editor/document/checks/cell_checks.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStringList>

namespace brixo {

namespace {

std::vector<checks::Problem> problemsOf(std::string_view native, std::string_view translation, CellEncoding encoding)
{
    return checks::checkCell(native, translation, encoding, checks::KindSet::markers());
}

// A small amber triangle with an exclamation mark.
QIcon makeMarker()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPolygonF triangle({QPointF(8, 1.5), QPointF(15, 14.5), QPointF(1, 14.5)});
    p.setPen(QPen(QColor(0x9a, 0x62, 0x00), 1));
    p.setBrush(QColor(0xf5, 0xb3, 0x1b));
    p.drawPolygon(triangle);
    p.setPen(QPen(Qt::black, 1.6));
    p.drawLine(QPointF(8, 5.5), QPointF(8, 10));
    p.drawPoint(QPointF(8, 12.3));
    return QIcon(pixmap);
}

} // namespace

QString cellProblems(std::string_view native, std::string_view translation, CellEncoding encoding,
                     const std::vector<QString>& misspelt)
{
    const auto problems = problemsOf(native, translation, encoding);
    // The details quote placeholders of the cell, so they are bounded like the cell itself.
    QString text = problems.empty() ? QString() : decodeShownCell(checks::describeProblems(problems), encoding);
    if (!misspelt.empty()) {
        // A word misspelt twice is named once, in order of first appearance. A finding X with the
        // words foo, bar, foo reads "X; misspelt: foo, bar"; without a finding the "; " is left
        // out.
        QStringList words;
        for (const QString& word : misspelt)
            if (!words.contains(word))
                words << word;
        text += (text.isEmpty() ? QString() : QStringLiteral("; ")) + QStringLiteral("misspelt: ")
                + words.join(QStringLiteral(", "));
    }
    return text;
}

QVariant cellProblemMarker(std::string_view native, std::string_view translation, CellEncoding encoding,
                           bool misspelt)
{
    // The flag is tested first, so a misspelt cell gets its marker without the checks being run.
    if (!misspelt && problemsOf(native, translation, encoding).empty())
        return {};
    // Drawn once, for the first cell that needs it, and then shared. It cannot be a
    // namespace-level constant, because a QPixmap needs the application object to exist.
    static const QIcon marker = makeMarker();
    return marker;
}

QString cellToolTip(const QString& text, std::string_view native, std::string_view translation,
                    CellEncoding encoding, const std::vector<QString>& misspelt)
{
    const QString problems = cellProblems(native, translation, encoding, misspelt);
    return problems.isEmpty() ? text : text + QStringLiteral("\n\n\u26A0 ") + problems;
}

} // namespace brixo
