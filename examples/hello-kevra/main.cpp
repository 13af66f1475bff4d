// hello-kevra: a window whose texts Kevra translates, with a language switch.
// Texts the word list lacks are collected in missing-texts.txt, ready for
// Brixo Editor's "Import strings...".
//
//   hello-kevra                    show the window
//   hello-kevra --watch [NAME]     show the window (in language NAME) and
//                                  follow its word list: save hello.lng in
//                                  Brixo Editor and the window changes
//                                  (Kevra's AutoReload)
//   hello-kevra --print [NAME]     print the texts, switch to language NAME,
//                                  print them again and quit (for tests)

#include <kevra/kevra.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QTextStream out(stdout);

void printTexts(const QWidget& window)
{
    out << "  title: " << window.windowTitle() << '\n';
    for (const char* name : {"Label1", "Label2", "Label3"})
        out << "  " << name << ": " << window.findChild<QLabel*>(name)->text() << '\n';
    out << "  Button1: " << window.findChild<QPushButton*>("Button1")->text() << '\n';
    out.flush();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();

    // The window, written in the native language (English).
    QWidget window;
    window.setObjectName("HelloForm");
    window.setWindowTitle("Hello, Kevra");
    auto* layout = new QVBoxLayout(&window);
    auto* welcome = new QLabel("Welcome to the example.", &window);
    welcome->setObjectName("Label1");
    auto* untranslated = new QLabel("This line is not in the word list yet.", &window);
    untranslated->setObjectName("Label2");
    auto* languageLabel = new QLabel("Language:", &window);
    languageLabel->setObjectName("Label3");
    auto* languages = new QComboBox(&window);
    languages->setObjectName("Languages");
    auto* quit = new QPushButton("&Quit", &window);
    quit->setObjectName("Button1");
    for (QWidget* w : {static_cast<QWidget*>(welcome), static_cast<QWidget*>(untranslated),
                       static_cast<QWidget*>(languageLabel), static_cast<QWidget*>(languages),
                       static_cast<QWidget*>(quit)})
        layout->addWidget(w);
    QObject::connect(quit, &QPushButton::clicked, &app, &QApplication::quit);

    // The component, owned by the window like any of its parts.
    auto* kevra = new TKevra(&window);
    kevra->setObjectName("Kevra1");
    kevra->SetFilterSymbols(true);    // "&Quit" is looked up as "Quit"
    kevra->SetSearchSubStrings(true);
    kevra->SetMissingTextsFile(QDir::current().filePath("missing-texts.txt"));
    QObject::connect(kevra, &TKevra::untranslated, [](const QString& text) {
        out << "untranslated: " << text << '\n';
        out.flush();
    });
    // Watching: every save of the word list reaches the window, and a
    // language switch is one SetLanguage. Set before the load and the first
    // translation, so that Kevra remembers the window's own texts.
    kevra->SetAutoReload(args.contains("--watch"));
    kevra->LoadLanguageList(QApplication::applicationDirPath() + "/hello.lng");

    // The language switch: English, then every language of the word list.
    const auto listLanguages = [kevra, languages] {
        const QSignalBlocker quiet(languages);
        languages->clear();
        languages->addItem("English");
        for (int i = 1; i <= kevra->LanguageCount(); ++i)
            languages->addItem(kevra->LanguageName(i));
        languages->setCurrentIndex(kevra->Language());
    };
    listLanguages();
    // A reload may bring other languages (Kevra keeps the chosen one by name).
    QObject::connect(kevra, &TKevra::languageListLoaded, languages, listLanguages);
    QObject::connect(languages, &QComboBox::currentIndexChanged, kevra, [kevra, &window](int language) {
        const int previous = kevra->Language();
        // With AutoReload on, SetLanguage translates the window itself.
        // Else the texts on screen are in the previous language: look them up there.
        if (kevra->SetLanguage(language) && !kevra->AutoReload())
            kevra->TranslateComponent(&window, true, previous);
    });

    // Start-up: the texts pass through the component once, which also
    // collects those the word list lacks.
    kevra->TranslateComponent(&window, true, 0);

    if (args.size() >= 2 && args[1] == "--print") {
        out << "Kevra " << KEVRA_VERSION_STRING << ", " << kevra->LanguageCount() << " languages, "
            << kevra->StringCount() << " strings\n";
        out << "English:\n";
        printTexts(window);
        if (args.size() >= 3) {
            const int language = kevra->LanguageByName(args[2]);
            languages->setCurrentIndex(language); // -1 (unknown) selects nothing
            out << args[2] << ":\n";
            printTexts(window);
        }
        return 0;
    }
    const qsizetype watch = args.indexOf("--watch");
    if (watch >= 1 && watch + 1 < args.size())
        languages->setCurrentIndex(kevra->LanguageByName(args[watch + 1]));
    window.show();
    return app.exec();
}
