/*
 * Converts a filter string of description|patterns pairs into Qt name filters, for example "Lists
 * (*.Lng)|*.Lng" into "Lists (*.Lng *.lng *.LNG)".
 */
#include "editor/ui/dialogs/file_dialogs.h"

#include <QRegularExpression>

namespace brixo {

QStringList qtNameFilters(const QString& filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // A last part without a partner is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        // Qt reads the patterns from the last parentheses, so ours go there.
        static const QRegularExpression trailingGroup(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
        description.remove(trailingGroup);
        QStringList patterns;
        for (QString p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            p = p.trimmed();
            if (p.isEmpty()) continue;
            // As a glob, *.* would miss files without a dot.
            if (p == QLatin1String("*.*")) p = QStringLiteral("*");
            // The lower and upper case forms serve file systems that tell case apart; contains
            // drops the duplicates.
            for (const QString& v : {p, p.toLower(), p.toUpper()})
                if (!patterns.contains(v)) patterns << v;
        }
        if (patterns.isEmpty()) patterns << QStringLiteral("*");
        result << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}

} // namespace brixo
