// Brixo Editor: start-up and the message loop.

#include "editor/shell/command_line.h"
#include "editor/shell/file_name.h"
#include "editor/shell/program_start.h"
#include "editor/ui/main_form.h"
#include "editor/ui/main_form_startup.h"

#include <QApplication>

#include <cstdio>
#include <optional>

namespace {

// Prints what the command line asks for and gives the exit code, or nullopt
// to go on.
std::optional<int> answer(const QStringList& arguments, bool qtOptionsTaken)
{
    QString out, err;
    const std::optional<int> code = brixo::AnswerCommandLine(arguments, qtOptionsTaken, out, err);
    std::fputs(out.toLocal8Bit().constData(), stdout);
    std::fputs(err.toLocal8Bit().constData(), stderr);
    return code;
}

} // namespace

int main(int argc, char* argv[])
{
    // --help and --version are answered before any window system is needed.
    if (const auto code = [&] {
            QCoreApplication early(argc, argv);
            return answer(QCoreApplication::arguments(), false);
        }())
        return *code;
    QApplication app(argc, argv); // takes out Qt's own options
    if (const auto code = answer(QApplication::arguments(), true))
        return *code;
    // From the bytes: a file name that is not UTF-8 still names its file.
    brixo::SetProgramStart(QApplication::applicationFilePath(), brixo::FileParams(brixo::ParamsFromArgv(argc, argv)));
    QApplication::setApplicationName(QStringLiteral("Brixo Editor"));
    // Lets the desktop match the window with the desktop entry of the file type.
    QGuiApplication::setDesktopFileName(QStringLiteral("brixo-editor"));

    brixo::EditorWindows windows = brixo::CreateEditorWindows();
    windows.Form1->show();
    return app.exec();
}
