// Brixo Editor: start-up and the message loop.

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
    QApplication app(argc, argv);
    brixo::SetProgramStart(QApplication::applicationFilePath(), QApplication::arguments().mid(1));
    QApplication::setApplicationName(QStringLiteral("Brixo Editor"));
    // Lets the desktop match the window with the desktop entry of the file type.
    QGuiApplication::setDesktopFileName(QStringLiteral("brixo-editor"));

    brixo::EditorWindows windows = brixo::CreateEditorWindows();
    windows.Form1->show();
    return app.exec();
}
