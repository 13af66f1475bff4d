#include "editor/shell/command_line.h"

#include <kevra/version.h>

#include <QCommandLineParser>
#include <QCoreApplication>

namespace brixo {

namespace {

// The options QApplication takes itself (with one dash or two; X11's too).
bool isQtOption(const QString& name)
{
    static const QStringList kQt = {
        QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"), QStringLiteral("qmljsdebugger"), QStringLiteral("qwindowgeometry"),
        QStringLiteral("qwindowicon"), QStringLiteral("qwindowtitle"), QStringLiteral("reverse"),
        QStringLiteral("session"), QStringLiteral("style"), QStringLiteral("stylesheet"),
        QStringLiteral("widgetcount"), QStringLiteral("display"), QStringLiteral("geometry"),
        QStringLiteral("title"), QStringLiteral("name"), QStringLiteral("visual"), QStringLiteral("ncols"),
        QStringLiteral("cmap"), QStringLiteral("fn"), QStringLiteral("font"), QStringLiteral("bg"),
        QStringLiteral("background"), QStringLiteral("fg"), QStringLiteral("foreground"), QStringLiteral("btn"),
        QStringLiteral("button"), QStringLiteral("im"), QStringLiteral("inputstyle"), QStringLiteral("nograb"),
        QStringLiteral("dograb"), QStringLiteral("sync"), QStringLiteral("fontengine"), QStringLiteral("dialogs"),
    };
    return kQt.contains(name);
}

// The first argument before "--" that looks like an option and is neither
// ours nor Qt's, or nothing. Without a display QApplication would end the
// program with an abort before it could be told, so it is found first.
QString foreignOption(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--"))
            break;
        if (a.size() < 2 || !a.startsWith(QLatin1Char('-')))
            continue;
        const QString name = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1).section(QLatin1Char('='), 0, 0);
        static const QStringList kOurs = {QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("v"),
                                          QStringLiteral("version")};
        if (!kOurs.contains(name) && !isQtOption(name))
            return a;
    }
    return {};
}

} // namespace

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
    // "-reverse" is Qt's option, not -r -e -v ...: one dash takes a word too.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The word list to open."),
                                 QStringLiteral("[FILE]"));
    // Before QApplication an unknown option may be Qt's; any other error is one.
    if (!parser.parse(arguments) && (qtOptionsTaken || parser.unknownOptionNames().isEmpty())) {
        err = QStringLiteral("brixo-editor: %1 (see 'brixo-editor --help')\n").arg(parser.errorText());
        return 2;
    }
    if (!qtOptionsTaken && !parser.isSet(help) && !parser.isSet(version)) {
        if (const QString foreign = foreignOption(arguments); !foreign.isEmpty()) {
            err = QStringLiteral("brixo-editor: unknown option '%1'\nUsage: brixo-editor [options] [FILE]\n"
                                 "(see 'brixo-editor --help')\n").arg(foreign);
            return 2;
        }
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
