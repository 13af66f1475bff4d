// A word list must not be able to take down the program that uses Kevra:
// a translation too large, or no memory for it, leaves the text as it was
// and says so through the message handler.

#include "kevra/core/wordlist_file.h"
#include "kevra/kevra.h"
#include "support/temp_dir.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define KEVRA_TEST_NO_ADDRESS_LIMIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KEVRA_TEST_NO_ADDRESS_LIMIT 1
#endif
#endif

namespace {

#ifdef KEVRA_TEST_NO_ADDRESS_LIMIT
constexpr bool kAddressLimit = false; // the sanitizer reserves terabytes of address space
#else
constexpr bool kAddressLimit = true;
#endif

size_t addressSpaceInUse()
{
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    return pages * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

// Runs `work` in a child process whose address space may grow by `room`
// bytes at most (where the build allows a limit): its exit code, 100 when an
// exception escaped it (which would end a program), or 128 plus the signal
// that ended it.
int inChild(size_t room, const std::function<int()>& work)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (kAddressLimit) {
            const rlim_t most = addressSpaceInUse() + room;
            const rlimit limit{most, most};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        int code = 100;
        try {
            code = work();
        } catch (...) {
        }
        ::_exit(code); // never back into the test runner
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A component with one text and nothing that lays it out.
class Note : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Text READ text WRITE setText)

public:
    QString text() const { return text_; }
    void setText(const QString& v) { text_ = v; }

    QString text_;
};

// The native string "ab" translates into 4 MB: a text that holds it 200
// times would become 800 MB.
struct Multiplying : testing::Test {
    TempDir dir;
    TKevra kevra;
    QStringList messages;
    QString list = QString::fromStdString(dir.file("multiplying.lng"));
    QString text = QStringLiteral("ab ").repeated(200);

    Multiplying()
    {
        kevra.setMessageHandler([this](const QString& message) { messages << message; });
        kevra::writeWordList(dir.file("multiplying.lng"),
                             {{"DE"}, {{"ab", std::string(4 << 20, 'x')}, {"File", "Datei"}, {"Open", "Offnen"}}});
        EXPECT_TRUE(kevra.LoadLanguageList(list));
        kevra.SetLanguage(1);
        kevra.SetSearchSubStrings(true);
        EXPECT_EQ(kevra.Translate("File", 0), "Datei"); // the indexes built, before any limit
        EXPECT_EQ(kevra.Translate("ab", 0).size(), 4 << 20);
    }

    bool saidTooLarge() const
    {
        return messages.size() == 1 && messages[0].contains(list)
            && messages[0].contains("larger than 16 times the text plus 64 MB");
    }
};

TEST_F(Multiplying, TranslateGivesTheTextAsItWasAndAMessage)
{
    // Half a gigabyte more would not hold the 800 MB: the program would end
    // had the translation been made.
    const int code = inChild(size_t(512) << 20, [&] {
        const QString result = kevra.Translate(text, 0);
        if (result != text)
            return 2;
        return saidTooLarge() ? 0 : 3;
    });
    EXPECT_EQ(code, 0) << "2: the text changed, 3: no or another message, 100: an exception escaped";
}

TEST_F(Multiplying, TheMessageComesOncePerLoadedList)
{
    EXPECT_EQ(kevra.Translate(text, 0), text);
    EXPECT_EQ(kevra.Translate(text + "ab", 0), text + "ab");
    EXPECT_TRUE(saidTooLarge()) << messages.join('\n').toStdString();
    // A text under the limit is translated: 16 times it plus 64 MB holds
    // these 8 MB.
    EXPECT_EQ(kevra.Translate("ab ab", 0), QString(4 << 20, 'x') + " " + QString(4 << 20, 'x'));
    ASSERT_TRUE(kevra.LoadLanguageList(list));
    EXPECT_EQ(kevra.Translate(text, 0), text);
    EXPECT_EQ(messages.size(), 2);
}

TEST_F(Multiplying, TranslateTStringsLeavesOnlyThatLineAsItWas)
{
    QStringList lines{"File", text, "Open"};
    kevra.TranslateTStrings(lines, 0);
    EXPECT_EQ(lines, QStringList({"Datei", text, "Offnen"}));
    EXPECT_TRUE(saidTooLarge());
}

TEST_F(Multiplying, TranslateComponentLeavesTheWholeWindowAsItWas)
{
    // The first label is translated before the second one fails: put back,
    // so that the window is never half in one language.
    QWidget form;
    form.setObjectName("Form1");
    auto* first = new QLabel("File", &form);
    first->setObjectName("Label1");
    auto* second = new QLabel(text, &form);
    second->setObjectName("Label2");
    form.setWindowTitle("Open");
    kevra.TranslateComponent(&form, true, 0);
    EXPECT_EQ(form.windowTitle(), "Open");
    EXPECT_EQ(first->text(), "File");
    EXPECT_EQ(second->text(), text);
    EXPECT_TRUE(saidTooLarge());
    kevra.TranslateStrs(second, 0);
    EXPECT_EQ(second->text(), text);
    second->setText("File");
    kevra.TranslateComponent(&form, true, 0);
    EXPECT_EQ(form.windowTitle(), "Offnen");
    EXPECT_EQ(first->text(), "Datei");
    EXPECT_EQ(second->text(), "Datei");
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(Multiplying, NoMemoryForATranslationUnderTheLimitLeavesTheTextAndSaysSo)
{
    if (!kAddressLimit)
        GTEST_SKIP() << "no address space limit under the sanitizer";
    // 40 MB: under the limit, but more than the child may take.
    const QString tenTimes = QStringLiteral("ab ").repeated(10);
    const int code = inChild(size_t(16) << 20, [&] {
        if (kevra.Translate(tenTimes, 0) != tenTimes)
            return 2;
        return messages.size() == 1 && messages[0].contains("out of memory") && messages[0].contains(list) ? 0 : 3;
    });
    EXPECT_EQ(code, 0) << "2: the text changed, 3: no or another message, 100: an exception escaped";
}

TEST_F(Multiplying, NoMemoryForAListKeepsTheListInUse)
{
    if (!kAddressLimit)
        GTEST_SKIP() << "no address space limit under the sanitizer";
    const QString larger = QString::fromStdString(dir.file("larger.lng"));
    kevra::writeWordList(dir.file("larger.lng"), {{"DE"}, {{"File", std::string(64 << 20, 'y')}}});
    const int code = inChild(size_t(8) << 20, [&] {
        if (kevra.LoadLanguageList(larger))
            return 2;
        if (messages.size() != 1 || !messages[0].contains(larger) || !messages[0].contains("out of memory"))
            return 3;
        return kevra.Translate("File", 0) == "Datei" && kevra.StringCount() == 3 ? 0 : 4;
    });
    EXPECT_EQ(code, 0) << "2: it loaded, 3: no or another message, 4: the table changed, 100: an exception escaped";
}

TEST_F(Multiplying, NoMemoryForTheHarvestLeavesTheFileAsItWas)
{
    if (!kAddressLimit)
        GTEST_SKIP() << "no address space limit under the sanitizer";
    const std::string harvest = dir.write("harvest.txt", "old\r\n");
    Note note;
    note.setObjectName("Note1");
    note.text_ = QString(32 << 20, 'z');
    const int code = inChild(size_t(16) << 20, [&] {
        kevra.WriteStringsToFile(QString::fromStdString(harvest), &note, true);
        return messages.size() == 1 && messages[0].contains("out of memory") ? 0 : 3;
    });
    EXPECT_EQ(code, 0) << "3: no or another message, 100: an exception escaped";
    EXPECT_EQ(TempDir::read(harvest), "old\r\n");
}

} // namespace

#include "test_kevra_limits.moc"
