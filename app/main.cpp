// Brixo Editor: start-up and the message loop.

#include "editor/shell/file_name.h"
#include "editor/shell/program_start.h"
#include "editor/ui/main_form.h"
#include "editor/ui/main_form_startup.h"

#include <kevra/version.h>

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    // Answered before any window system is needed.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("brixo-editor " KEVRA_VERSION_STRING);
        return 0;
    }
    QApplication app(argc, argv); // takes out Qt's own options
    // From the bytes: a file name that is not UTF-8 still names its file.
    brixo::SetProgramStart(QApplication::applicationFilePath(), brixo::ParamsFromArgv(argc, argv));
    QApplication::setApplicationName(QStringLiteral("Brixo Editor"));
    // Lets the desktop match the window with the desktop entry of the file type.
    QGuiApplication::setDesktopFileName(QStringLiteral("brixo-editor"));

    brixo::EditorWindows windows = brixo::CreateEditorWindows();
    windows.Form1->show();
    return app.exec();
}
