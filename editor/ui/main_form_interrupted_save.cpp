// A file whose save in place was interrupted (a kill, a crash) has a copy of
// its old bytes; opening it asks whether to put them back. A copy the file
// no longer needs (its save had finished, or the file was written since) is
// removed instead, and the status line says so.

#include "editor/ui/main_form.h"

#include "editor/shell/file_name.h"
#include "kevra/core/interrupted_save.h"
#include "kevra/core/io_error.h"

#include <QDateTime>
#include <QLocale>

namespace brixo {

QString TForm1::offerInterruptedSave(const QString& FileName)
{
    const std::string path = FileNameToBytes(FileName).toStdString();
    bool staleRemoved = false;
    const auto removed = [&](const std::string&, kevra::StaleCopy) { staleRemoved = true; };
    const QString staleNote =
        Translate(QStringLiteral("A stale copy that an interrupted save left of %1 is removed")).arg(FileName);
    const auto save = kevra::findInterruptedSave(path, removed);
    if (save) {
        const QString date =
            QLocale().toString(QDateTime::fromSecsSinceEpoch(static_cast<qint64>(save->date)), QLocale::ShortFormat);
        const QString question =
            Translate(QStringLiteral("An interrupted save left a copy of %1 from %2. Restore it?")).arg(FileName, date);
        if (ask(MessageKind::Confirmation, question, MessageButtons::YesNo) == MessageAnswer::Yes) {
            try {
                kevra::restoreInterruptedSave(path, *save, removed);
            } catch (const kevra::IoError& e) {
                showError(FileName + QStringLiteral(": ") + QString::fromUtf8(e.what()));
            }
        }
    }
    return staleRemoved ? staleNote : QString();
}

} // namespace brixo
