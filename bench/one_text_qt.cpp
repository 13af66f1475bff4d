// The same program as one_text_kevra with QTranslator and its .qm.
//
//   one_text_qt QM CONTEXT TEXT

#include <QString>
#include <QTranslator>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    QTranslator translator;
    if (!translator.load(QString::fromLocal8Bit(argv[1])))
        return 1;
    const QByteArray translated = translator.translate(argv[2], argv[3]).toUtf8();
    std::fwrite(translated.constData(), 1, static_cast<size_t>(translated.size()), stdout);
    return 0;
}
