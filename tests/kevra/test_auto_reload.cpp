// Live reload: the word list rewritten under a running component (by the
// shared save routine, by rename and in place, by a plain writer, deleted and
// created again), the event loop spun, the translated widgets looked at.

#include "kevra/core/file_bytes.h"
#include "kevra/core/wordlist_file.h"
#include "kevra/kevra.h"
#include "support/kevra_example.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using kevra::WordListContents;

// kExample with Spanish "File" as `file` and Dutch "Open" as `open`.
WordListContents exampleWith(const std::string& file, const std::string& open = "Openen")
{
    WordListContents list = kExample;
    list.rows[1][2] = file;
    list.rows[0][1] = open;
    return list;
}

// How long a change may take to reach the window: the burst's 200 ms, then a
// load, on a machine shared with builds.
constexpr int kPatienceMs = 5000;

struct AutoReload : testing::Test {
    TempDir dir;
    std::string path = dir.file("app.lng");
    TKevra kevra;
    QStringList messages;
    QWidget form;
    QLabel* label = new QLabel("File", &form);
    QPushButton* button = new QPushButton("&Open", &form);
    QAction* action = new QAction("Open file", &form);

    AutoReload()
    {
        kevra.setMessageHandler([this](const QString& text) { messages << text; });
        kevra.SetFilterSymbols(true);
        form.setObjectName("Form1");
        form.setWindowTitle("Save");
        label->setObjectName("Label1");
        button->setObjectName("Button1");
        action->setObjectName("Action1");
    }

    void save(const WordListContents& list) { kevra::writeFileAtomically(path, kevra::serializeWordList(list)); }

    // Loaded, watched (unless `watched` is false), Spanish, and the form translated.
    void start(const WordListContents& list = kExample, int language = 2, bool watched = true)
    {
        save(list);
        kevra.SetAutoReload(watched);
        ASSERT_TRUE(kevra.LoadLanguageList(QString::fromStdString(path)));
        ASSERT_TRUE(kevra.SetLanguage(language));
        kevra.TranslateComponent(&form, true, 0);
    }

    QStringList captions() const
    {
        return {form.windowTitle(), label->text(), button->text(), action->text()};
    }

    bool captionsBecome(const QStringList& expected, int ms = kPatienceMs)
    {
        return QTest::qWaitFor([&] { return captions() == expected; }, ms);
    }

    static ino_t inodeOf(const std::string& file)
    {
        struct stat st {};
        ::stat(file.c_str(), &st);
        return st.st_ino;
    }
};

TEST_F(AutoReload, CaptionsFollowASaveByRenameAndThenOneInPlace)
{
    start();
    ASSERT_EQ(captions(), QStringList({"Guardar", "Archivo", "Abrir", "Abrir archivo"}));
    QSignalSpy loaded(&kevra, &TKevra::languageListLoaded);

    const ino_t before = inodeOf(path);
    save(exampleWith("Fichero"));
    ASSERT_NE(inodeOf(path), before) << "saved by rename";
    EXPECT_TRUE(captionsBecome({"Guardar", "Fichero", "Abrir", "Abrir archivo"})) << captions().join('|').toStdString();
    EXPECT_EQ(loaded.size(), 1); // a burst of changes, one load

    // A second name sends the next save in place; the new link is itself a
    // change of the file (its link count), loaded once more.
    ASSERT_EQ(::link(path.c_str(), dir.file("link.lng").c_str()), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.size() == 2; }, kPatienceMs));
    loaded.clear();
    const ino_t linked = inodeOf(path);
    save(exampleWith("Documento"));
    ASSERT_EQ(inodeOf(path), linked) << "saved in place";
    EXPECT_TRUE(captionsBecome({"Guardar", "Documento", "Abrir", "Abrir archivo"}))
        << captions().join('|').toStdString();
    EXPECT_EQ(loaded.size(), 1);
    EXPECT_EQ(kevra.Translate("File", 0), "Documento");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// While a save in place runs, the file reads as no word list: the window and
// the table stay as they were, nothing is reported (it lasts less than 2 s),
// and the end of the save brings the new list.
TEST_F(AutoReload, ASaveInPlaceSeenHalfWayKeepsTheTableUntilItEnds)
{
    start();
    ASSERT_EQ(::link(path.c_str(), dir.file("link.lng").c_str()), 0);
    QSignalSpy loaded(&kevra, &TKevra::languageListLoaded);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.size() == 1; }, kPatienceMs));
    loaded.clear();

    QStringList halfWay;
    int failedLoads = 0;
    kevra::setSaveStepHookForTesting([&](kevra::SaveStep step) {
        if (step != kevra::SaveStep::BodySynced)
            return;
        // Long enough for the change to be gathered and a load tried.
        QTest::qWait(2 * 200 + 300);
        halfWay = captions();
        failedLoads = static_cast<int>(loaded.size());
        EXPECT_EQ(kevra.Translate("File", 0), "Archivo");
        EXPECT_EQ(kevra.StringCount(), 4);
    });
    save(exampleWith("Fichero"));
    kevra::setSaveStepHookForTesting({});

    EXPECT_EQ(halfWay, QStringList({"Guardar", "Archivo", "Abrir", "Abrir archivo"}));
    EXPECT_EQ(failedLoads, 0);
    EXPECT_TRUE(captionsBecome({"Guardar", "Fichero", "Abrir", "Abrir archivo"})) << captions().join('|').toStdString();
    QTest::qWait(2500); // past the time a lasting damage would be told
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// A writer that is not ours: the file cut inside a row stays damaged. The
// table and the window stay, one message after 2 s (not one per change), and
// the whole file later is loaded.
TEST_F(AutoReload, ALastingDamageIsReportedOnceAndTheWholeFileLaterLoads)
{
    start();
    const std::string whole = kevra::serializeWordList(exampleWith("Fichero"));
    const auto writePlain = [&](const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; };
    writePlain(whole.substr(0, whole.size() - 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, kPatienceMs));
    EXPECT_EQ(messages, QStringList{"Couldn't reload the file: " + QString::fromStdString(path)
                                    + " (Read beyond end of file)"});
    writePlain(whole.substr(0, whole.size() / 2)); // still damaged: nothing more to say
    QTest::qWait(2500);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(captions(), QStringList({"Guardar", "Archivo", "Abrir", "Abrir archivo"}));
    EXPECT_EQ(kevra.StringCount(), 4);

    writePlain(whole);
    EXPECT_TRUE(captionsBecome({"Guardar", "Fichero", "Abrir", "Abrir archivo"})) << captions().join('|').toStdString();
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(AutoReload, AFileDeletedAndCreatedAgainIsWatchedOnUnderItsName)
{
    start();
    for (const char* file : {"Fichero", "Documento"}) {
        ASSERT_EQ(::unlink(path.c_str()), 0);
        QTest::qWait(50);
        std::ofstream(path, std::ios::binary) << kevra::serializeWordList(exampleWith(file));
        EXPECT_TRUE(captionsBecome({"Guardar", file, "Abrir", "Abrir archivo"})) << captions().join('|').toStdString();
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// What the program wrote itself after the translation is its own: neither a
// reload nor a language switch overwrites it.
TEST_F(AutoReload, APropertyTheProgramChangedIsLeftAlone)
{
    start();
    label->setText("Mine");
    save(exampleWith("Fichero", "Openen!"));
    QSignalSpy loaded(&kevra, &TKevra::languageListLoaded);
    ASSERT_TRUE(loaded.wait(kPatienceMs));
    EXPECT_EQ(captions(), QStringList({"Guardar", "Mine", "Abrir", "Abrir archivo"}));
    kevra.SetLanguage(1);
    EXPECT_EQ(captions(), QStringList({"", "Mine", "Openen!", "Bestand openen"}));
}

// A text the list lacks when the window is translated is looked at again:
// the translator adds it, saves, and it changes.
TEST_F(AutoReload, ATextAddedToTheListLaterIsTranslated)
{
    auto* later = new QLabel("Not yet", &form);
    start();
    EXPECT_EQ(later->text(), "Not yet");
    WordListContents list = kExample;
    list.rows.push_back({"Not yet", "Nog niet", "Todav\xC3\xAD" "a no"});
    save(list);
    EXPECT_TRUE(QTest::qWaitFor([&] { return later->text() == QString::fromUtf8("Todav\xC3\xAD" "a no"); }, kPatienceMs));
}

// Every remembered object follows a language switch, whether a walk or
// TranslateStrs met it; back in language 0 the texts are the program's own,
// "&" included.
TEST_F(AutoReload, EveryRememberedObjectFollowsALanguageSwitch)
{
    QWidget other;
    other.setWindowTitle("Open file");
    start();
    kevra.TranslateStrs(&other, 0);
    QSignalSpy changed(&kevra, &TKevra::languageChanged);
    const std::pair<int, QStringList> cases[] = {
        {1, {"", "Bestand", "Openen", "Bestand openen", "Bestand openen"}},
        {0, {"Save", "File", "&Open", "Open file", "Open file"}},
        {2, {"Guardar", "Archivo", "Abrir", "Abrir archivo", "Abrir archivo"}},
    };
    for (const auto& [language, expected] : cases) {
        ASSERT_TRUE(kevra.SetLanguage(language));
        EXPECT_EQ(captions() << other.windowTitle(), expected) << language;
    }
    EXPECT_EQ(changed.size(), 3);
}

// The languages of the new list: the chosen one is followed by its name; a
// name that is gone keeps the number and is told once.
TEST_F(AutoReload, TheSelectedLanguageFollowsItsName)
{
    start();
    QSignalSpy loaded(&kevra, &TKevra::languageListLoaded);
    struct Step {
        WordListContents list;
        int language;
        QString file;
        int messages;
    };
    const WordListContents swapped{{"SPANISH", "DUTCH"}, {{"File", "Fichero", "Bestand"}}};
    const WordListContents gone{{"DUTCH", "FRENCH"}, {{"File", "Bestand", "Fichier"}}};
    const WordListContents back{{"spanish"}, {{"File", "Carpeta"}}};
    const Step steps[] = {
        {swapped, 1, "Fichero", 0},
        {gone, 1, "Bestand", 1},
        {gone, 1, "Bestand", 1}, // still gone: told once
        {back, 1, "Carpeta", 1},
    };
    int n = 0;
    for (const Step& step : steps) {
        // The third save writes the second list again: a new file all the same, loaded.
        save(step.list);
        ASSERT_TRUE(loaded.wait(kPatienceMs)) << n;
        EXPECT_EQ(kevra.Language(), step.language) << n;
        EXPECT_EQ(label->text(), step.file) << n;
        EXPECT_EQ(messages.size(), step.messages) << n;
        ++n;
    }
    EXPECT_EQ(messages.value(0), "Invalid language!");
}

TEST_F(AutoReload, ObjectsDestroyedBeforeAReloadAreForgotten)
{
    QList<QLabel*> labels;
    for (int i = 0; i < 200; ++i)
        labels << new QLabel(i % 2 ? "File" : "Open", &form);
    start();
    for (int i = 0; i < 200; i += 3)
        delete labels[i];
    delete action;
    save(exampleWith("Fichero", "Open?"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return label->text() == "Fichero"; }, kPatienceMs));
    for (int i = 1; i < 200; ++i) {
        if (i % 3) {
            EXPECT_EQ(labels[i]->text(), i % 2 ? "Fichero" : "Abrir") << i;
        }
    }
    kevra.SetLanguage(1);
    EXPECT_EQ(labels[1]->text(), "Bestand");
    EXPECT_EQ(labels[2]->text(), "Open?");
}

// Switched on after the load: the list is read again into memory (a large
// one was mapped, and a program that rewrote it in place would pull the pages
// away), then watched.
TEST_F(AutoReload, SwitchedOnAfterALoadItReadsTheListAgainAndWatchesIt)
{
    WordListContents large = kExample;
    for (int i = 0; i < 20000; ++i)
        large.rows.push_back({"Row " + std::to_string(i), "Rij", "Fila"});
    save(large);
    ASSERT_GE(kevra::serializeWordList(large).size(), kevra::kMapFrom);
    const auto mapped = [&] { return TempDir::read("/proc/self/maps").find(path) != std::string::npos; };
    ASSERT_TRUE(kevra.LoadLanguageList(QString::fromStdString(path)));
    ASSERT_TRUE(mapped());
    kevra.SetAutoReload(true);
    EXPECT_FALSE(mapped());
    ASSERT_TRUE(kevra.SetLanguage(2));
    kevra.TranslateComponent(&form, true, 0);
    large.rows[1][2] = "Fichero";
    save(large);
    EXPECT_TRUE(captionsBecome({"Guardar", "Fichero", "Abrir", "Abrir archivo"})) << captions().join('|').toStdString();
}

// Off (the default), the file is not watched and nothing is remembered; off
// again, the watch and the memory are gone.
TEST_F(AutoReload, OffNothingFollowsTheFile)
{
    for (bool everOn : {false, true}) {
        start(kExample, 2, everOn);
        EXPECT_EQ(kevra.AutoReload(), everOn);
        kevra.SetAutoReload(false);
        QSignalSpy loaded(&kevra, &TKevra::languageListLoaded);
        save(exampleWith(everOn ? "Fichero" : "Documento"));
        QTest::qWait(700);
        EXPECT_EQ(loaded.size(), 0);
        EXPECT_EQ(label->text(), "Archivo");
        kevra.Retranslate();
        kevra.SetLanguage(1);
        EXPECT_EQ(label->text(), "Archivo") << "nothing remembered";
        label->setText("File");
        kevra.SetLanguage(0);
    }
}

} // namespace
