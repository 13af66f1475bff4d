// The smallest program on an installed Kevra, built with pkg-config: load a
// word list, choose a language by its name, translate.

#include <kevra/kevra.h>

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    TKevra kevra;
    if (!kevra.LoadLanguageList(QString::fromLocal8Bit(argv[1])))
        return 1;
    if (!kevra.SetLanguage(kevra.LanguageByName(QString::fromLocal8Bit(argv[2]))))
        return 1;
    std::printf("%s\n", qPrintable(kevra.Translate(QStringLiteral("Quit"), 0)));
    return 0;
}
