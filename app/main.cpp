#include "editor/ui/about_form.h"
#include "editor/ui/main_form.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brixo Editor"));
    QApplication::setApplicationDisplayName(QStringLiteral("Brixo Editor"));

    brixo::TForm1 form;
    form.FormCreate();
    brixo::TAboutForm about;
    form.AboutForm = &about;

    const QStringList args = QApplication::arguments();
    if (args.size() > 1)
        form.LoadFile(args.mid(1).join(QLatin1Char(' ')));

    form.show();
    return app.exec();
}
