#include "editor/shell/command_line.h"

#include <kevra/version.h>

#include <QCommandLineParser>
#include <QCoreApplication>

namespace brixo {

std::optional<int> AnswerCommandLine(const QStringList& arguments, bool qtOptionsTaken, QString& out, QString& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Brixo Editor edits translation word lists (.lng files): languages, native strings and their\n"
        "translations. The parameters, joined with single blanks, name a word list to open at start."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and quit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and quit."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The word list to open."),
                                 QStringLiteral("[FILE]"));
    // Before QApplication an unknown option may be Qt's; any other error is one.
    if (!parser.parse(arguments) && (qtOptionsTaken || parser.unknownOptionNames().isEmpty())) {
        err = QStringLiteral("brixo-editor: %1 (see 'brixo-editor --help')\n").arg(parser.errorText());
        return 2;
    }
    if (parser.isSet(help)) {
        // Qt names the program by the path it was started with.
        const QString text = parser.helpText();
        out = QStringLiteral("Usage: brixo-editor") + text.mid(text.indexOf(QStringLiteral(" [options]"))) +
              QStringLiteral("\nQt's own options (-platform, -style, ...) are taken as in any Qt program.\n"
                             "Exit status: 0 done, 2 bad usage.\n");
        return 0;
    }
    if (parser.isSet(version)) {
        out = QStringLiteral("brixo-editor " KEVRA_VERSION_STRING "\n");
        return 0;
    }
    return std::nullopt;
}

QStringList FileParams(QStringList params)
{
    params.removeOne(QStringLiteral("--"));
    return params;
}

} // namespace brixo
