// Creating and closing the main window.

#include "editor/ui/main_form.h"

#include <QAction>

namespace brixo {

void TForm1::FormCreate()
{
    CurrentFileName.clear();
    UpdateRecentFiles();
}

void TForm1::FormClose()
{
}

void TForm1::English1Click(QAction* item)
{
    Settings.Language = item->data().toInt();
}

} // namespace brixo
