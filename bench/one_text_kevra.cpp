// A program that translates one text with Kevra, as a program does at its
// start: load the word list, choose the language by name, translate. It
// links Kevra::Core (QtCore alone), as its peer with QTranslator links QtCore
// alone: a widget program would pay for loading QtWidgets either way.
//
//   one_text_kevra LIST LANGUAGE TEXT

#include "kevra/kevra.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    TKevra kevra;
    if (!kevra.LoadLanguageList(QString::fromLocal8Bit(argv[1])) || !kevra.SetLanguage(kevra.LanguageByName(QString::fromUtf8(argv[2]))))
        return 1;
    const QByteArray translated = kevra.Translate(QString::fromUtf8(argv[3]), 0).toUtf8();
    std::fwrite(translated.constData(), 1, static_cast<size_t>(translated.size()), stdout);
    return 0;
}
