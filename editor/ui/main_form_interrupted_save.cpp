// A file whose save in place was interrupted (a kill, a crash) has a copy of
// its old bytes; opening it asks whether to put them back.

#include "editor/ui/main_form.h"

#include "editor/shell/file_name.h"
#include "kevra/core/interrupted_save.h"
#include "kevra/core/io_error.h"

#include <QDateTime>
#include <QLocale>

namespace brixo {

void TForm1::offerInterruptedSave(const QString& FileName)
{
    const std::string path = FileNameToBytes(FileName).toStdString();
    const auto save = kevra::findInterruptedSave(path);
    if (!save)
        return;
    const QString date =
        QLocale().toString(QDateTime::fromSecsSinceEpoch(static_cast<qint64>(save->date)), QLocale::ShortFormat);
    const QString question =
        Translate(QStringLiteral("An interrupted save left a copy of %1 from %2. Restore it?")).arg(FileName, date);
    if (ask(MessageKind::Confirmation, question, MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    try {
        kevra::restoreInterruptedSave(path, *save);
    } catch (const kevra::IoError& e) {
        showError(FileName + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
}

} // namespace brixo
