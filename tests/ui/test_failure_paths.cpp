// Commands meeting files that are not what they should be: gone, a folder,
// unreadable, damaged, absurd, or a disk that refuses the write. Each ends
// with the system's message and loses nothing: the open word list, the files
// on disk, Modified and the undo ring stay as the command's rules say.

#include "form_fixture.h"

#include "editor/ui/dialogs/file_dialogs.h"
#include "kevra/core/file_bytes.h"
#include "support/unprivileged.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <utility>
#include <set>

#include <sys/resource.h>
#include <sys/stat.h>

// ---------------------------------------------------------------- allocations
// The largest single request made while a check watches, so that a reader
// that trusts a length field shows up as a huge allocation. Sanitizer builds
// keep their own allocator and skip this check.

#if defined(__SANITIZE_ADDRESS__)
#define BRIXO_NO_ALLOCATION_WATCH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
// GCC announces the sanitizer with a macro, Clang through __has_feature. The test is nested
// because a preprocessor without __has_feature could not parse the call.
#define BRIXO_NO_ALLOCATION_WATCH 1
#endif
#endif

namespace {
// Atomic because operator new may run on any thread. Both variables are initialized at compile
// time, so allocations made before main find them ready.
std::atomic<bool> g_watching{false};
std::atomic<size_t> g_largest{0};
} // namespace

#ifndef BRIXO_NO_ALLOCATION_WATCH
// Replaces the global operator new for the whole test program, and the default array form forwards
// to it, so the memory requested by containers is seen too.
void* operator new(size_t size)
{
    if (g_watching.load(std::memory_order_relaxed)) {
        size_t seen = g_largest.load(std::memory_order_relaxed);
        // Keeps the maximum without a lock. When another thread changes g_largest first, the
        // exchange fails and reloads seen; the loop ends once the value is stored or a larger one
        // is already there.
        while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
        }
    }
    // malloc(0) may return null, which would look like a failure, so an empty request asks for one
    // byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// The memory came from malloc, so both forms of delete have to be replaced as well and hand it to
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#endif

namespace brixo::test {
namespace {

using A = MessageAnswer;
namespace fs = std::filesystem;

// Watches for as long as the object lives. The state is global, so only one watch may exist at a
// time: a second would reset the maximum of the first and end its watching early.
class AllocationWatch {
public:
    AllocationWatch()
    {
        // Reset before the watching starts, so requests from an earlier watch do not count.
        g_largest = 0;
        g_watching = true;
    }
    ~AllocationWatch() { g_watching = false; }
    size_t largest() const { return g_largest; }
};

// A constant instead of an #ifdef in each test: the checks are compiled in both kinds of build and
// simply not run where nothing is recorded.
constexpr bool kAllocationsWatched =
#ifdef BRIXO_NO_ALLOCATION_WATCH
    false;
#else
    true;
#endif

// Writes stop after `bytes` for this process, as on a full disk: the kernel
// refuses to grow a file past the limit (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // Ignored before the limit is lowered. With the default action the first write past the
        // limit would end the whole test program instead of failing with EFBIG.
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = old_;
        limited.rlim_cur = bytes; // the soft limit only, so it can be raised again
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undoes the steps in reverse: the limit goes up again before the signal gets its old
    // handling, so no write in between can raise a deadly SIGXFSZ.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }

private:
    rlimit old_{};
    void (*oldSignal_)(int) = SIG_DFL;
};

// Removes the chosen file right after the file dialog closed, as another
// program might between the choice and the opening.
class VanishingPrompter : public ScriptedPrompter {
public:
    // Runs once, after the next file dialog; an empty function means that nothing happens.
    std::function<void()> afterChoice;

    // The scripted choice is made first, as the argument of runAfter, so the hook finds the dialog
    // already answered.
    bool chooseOpenFile(QWidget* parent, TOpenDialog& d) override
    {
        return runAfter(ScriptedPrompter::chooseOpenFile(parent, d));
    }
    bool chooseOpenFiles(QWidget* parent, TOpenDialog& d) override
    {
        return runAfter(ScriptedPrompter::chooseOpenFiles(parent, d));
    }

private:
    bool runAfter(bool chosen)
    {
        // The exchange empties the hook before calling it, so a later dialog of the same test does
        // not run it again. The dialog's own answer is passed on unchanged.
        if (afterChoice)
            std::exchange(afterChoice, nullptr)();
        return chosen;
    }
};

// Everything of the window that a failed command must leave alone.
struct Observed {
    TState document;
    bool modified;
    // The ring and its two buttons are recorded separately, so a button that no longer matches the
    // ring is noticed.
    bool canUndo, canRedo, undoButton, redoButton;
    QString name, caption, status;
    std::array<std::string, 10> recent;
};

// Names only, without descending into subfolders. The set sorts them, since a directory is read in
// no particular order.
std::set<std::string> listing(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class FailurePaths : public FormTest {
protected:
    FailurePaths()
    {
        // The form takes ownership, so the raw pointers are taken before the move. prompter is
        // pointed at the new object too, or the scripted answers would go to one that the form no
        // longer uses.
        auto p = std::make_unique<VanishingPrompter>();
        vanishing = p.get();
        prompter = p.get();
        form.setPrompter(std::move(p));
        // An ordinary user must reach the files inside.
        fs::permissions(dir.path(), fs::perms(0755));
    }

    // The values follow the order of the members of Observed, because the struct is filled by
    // position.
    Observed observe() const
    {
        return {form.Document.saveState(),
                form.Modified,
                form.UndoStates.canUndo(),
                form.UndoStates.canRedo(),
                form.SpeedButton7->isEnabled(),
                form.SpeedButton6->isEnabled(),
                form.CurrentFileName,
                form.windowTitle(),
                status(),
                form.Settings.RecentFiles};
    }

    // Compares with EXPECT throughout, so one run lists all the differences. The document is
    // compared by content.
    void expectUnchanged(const Observed& before) const
    {
        const Observed now = observe();
        EXPECT_TRUE(now.document.sameContentAs(before.document)) << "the open word list changed";
        EXPECT_EQ(now.modified, before.modified);
        EXPECT_EQ(now.canUndo, before.canUndo);
        EXPECT_EQ(now.canRedo, before.canRedo);
        EXPECT_EQ(now.undoButton, before.undoButton);
        EXPECT_EQ(now.redoButton, before.redoButton);
        EXPECT_EQ(now.name, before.name);
        EXPECT_EQ(now.caption, before.caption);
        EXPECT_EQ(now.status, before.status);
        EXPECT_EQ(now.recent, before.recent);
    }

    // The last message is the error; a warning may have come before it.
    void expectError(const QString& text, size_t messages)
    {
        // Has to be an ASSERT: with no message, back() on the empty list would be undefined. It
        // leaves only this helper, and the calling test goes on.
        ASSERT_EQ(prompter->messages.size(), messages);
        const ShownMessage& shown = prompter->messages.back();
        EXPECT_EQ(shown.kind, MessageKind::Error);
        EXPECT_EQ(shown.buttons, MessageButtons::Ok);
        EXPECT_EQ(shown.text, text);
    }

    // A word list opened from a file; `edited` adds one change (an undo step
    // and the modified mark).
    QString openList(bool edited)
    {
        const QString file = writeList("open.lng", smallList());
        form.LoadFile(file);
        if (edited)
            edit();
        return file;
    }

    // The same object as prompter, kept with its own type to reach afterChoice. The form owns it.
    VanishingPrompter* vanishing;
};

// ---------------------------------------------------------------- opening

enum class Bad {
    // badName uses these values as indexes into its table, so both must keep the same order.
    Vanished,
    Directory,
    Unreadable,
    Truncated,
    AbsurdLanguageCount,
    AbsurdNameLength,
    AbsurdCellLength,
};

// Writes the lowest byte first: 0x7FFFFFFF becomes FF FF FF 7F. The braces build the string from
// four characters, so zero bytes are kept and the result is always four bytes long.
std::string le(uint32_t v)
{
    return {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
}

// Makes the bad file and returns its path; `vanish` removes it when the case
// wants it gone.
QString makeBad(Bad bad, const TempDir& dir, std::function<void()>& vanish)
{
    const std::string good = kevra::serializeWordList(otherList());
    std::string p;
    switch (bad) {
    case Bad::Vanished:
        p = dir.write("bad.lng", good);
        // Only this case sets vanish; for the others it stays empty and callers test it before
        // use. The path is captured by value because the function outlives this call.
        vanish = [p] { fs::remove(p); };
        break;
    case Bad::Directory:
        p = dir.file("bad.lng");
        fs::create_directory(p);
        break;
    case Bad::Unreadable:
        p = dir.write("bad.lng", good);
        fs::permissions(p, fs::perms(0000));
        break;
    case Bad::Truncated:
        // One byte short, so everything is readable up to the very last item.
        p = dir.write("bad.lng", good.substr(0, good.size() - 1));
        break;
    case Bad::AbsurdLanguageCount:
        // Promises 2147483647 languages with only eight bytes to follow.
        p = dir.write("bad.lng", le(0x7FFFFFFF) + le(0) + le(0));
        break;
    case Bad::AbsurdNameLength:
        // One language whose name claims 2147483647 bytes, of which two exist.
        p = dir.write("bad.lng", le(1) + le(0x7FFFFFFF) + "DE");
        break;
    case Bad::AbsurdCellLength:
        // Valid through the language "DE" and the string "Yes"; only the length of the translation
        // is absurd, so the reader gets as far as a row before it fails.
        p = dir.write("bad.lng", le(1) + le(2) + "DE" + le(3) + "Yes" + le(0x7FFFFFF0) + "Ja");
        break;
    }
    return QString::fromStdString(p);
}

// A folder is reported like a file that is gone. The truncated file and the three absurd ones
// share the default, because each of them runs out of bytes.
QString expectedText(Bad bad, const QString& file)
{
    switch (bad) {
    case Bad::Vanished:
    case Bad::Directory:
        return "File not found " + file;
    case Bad::Unreadable:
        return file + ": File access denied";
    default:
        return file + ": Read beyond end of file";
    }
}

enum class OpenRoute { OpenCommand, RecentFile, Drop };

class OpeningABadFile : public FailurePaths,
                        public ::testing::WithParamInterface<std::tuple<OpenRoute, Bad>> {};

TEST_P(OpeningABadFile, IsReportedAndLosesNothing)
{
    const auto [route, bad] = GetParam();
    // The added edit makes the list unsaved, which brings up the warning on two of the routes and
    // gives the undo ring a step that could be lost.
    const QString open = openList(true);
    std::function<void()> vanish;
    const QString file = makeBad(bad, dir, vanish);
    const std::string openBytes = TempDir::read(open.toStdString());
    const std::string badBytes = kevra::fileExists(file.toStdString()) ? TempDir::read(file.toStdString()) : "";
    if (route == OpenRoute::RecentFile) {
        // Slot 0 holds the list just opened, so the bad file goes into slot 1. The menu is rebuilt
        // before the state is recorded, as it must already offer the file.
        form.Settings.RecentFiles[1] = file.toStdString();
        form.UpdateRecentFiles();
    }
    const Observed before = observe();

    size_t messages = 2; // the unsaved-changes warning, answered No, then the error
    {
        // The block ends the ordinary user's role and the allocation watch before the checks below
        // read the files back.
        std::optional<Unprivileged> nobody;
        if (bad == Bad::Unreadable) {
            // A privileged user can read a file of mode 0000 anyway, so this case means something
            // only as an ordinary user and is skipped where that is impossible.
            nobody.emplace();
            if (!nobody->active())
                GTEST_SKIP() << "cannot run as an ordinary user: " << nobody->reason();
        }
        AllocationWatch allocations;
        switch (route) {
        case OpenRoute::OpenCommand:
            // The file must still exist while it is chosen and be gone when it is opened, so its
            // removal is left to the hook.
            vanishing->afterChoice = vanish;
            prompter->answers = {A::No, A::Ok};
            prompter->fileAnswers = {{file}};
            form.Load1->trigger();
            break;
        case OpenRoute::RecentFile: {
            // This route has no file dialog to hang the removal on, so the file goes just before
            // the command.
            if (vanish)
                vanish();
            prompter->answers = {A::Ok};
            // No unsaved-changes warning comes up on this route, so the error is the only message.
            messages = 1;
            const QList<QAction*> items = form.Recentfiles1->actions();
            // Entries are found by the full path in their data, not by their visible text.
            const auto item = std::find_if(items.begin(), items.end(),
                                           [&](QAction* a) { return a->data().toString() == file; });
            ASSERT_NE(item, items.end());
            (*item)->trigger();
            break;
        }
        case OpenRoute::Drop:
            if (vanish)
                vanish();
            prompter->answers = {A::No, A::Ok};
            form.LMDFMDrop1FMDragDrop({file});
            break;
        }
        if (kAllocationsWatched) {
            // The limit is 1 MiB. A reader that reserved what the length field promises would ask
            // for about 2 GiB and exceed it by far.
            EXPECT_LT(allocations.largest(), size_t{1} << 20) << "an allocation followed a length field";
        }
    }

    expectError(expectedText(bad, file), messages);
    expectUnchanged(before);
    // The opened list is always in the menu; the recent-file route has put the bad file there as a
    // second entry.
    EXPECT_EQ(form.Recentfiles1->actions().size(), route == OpenRoute::RecentFile ? 2 : 1)
        << "a recent file that failed stays listed";
    EXPECT_EQ(TempDir::read(open.toStdString()), openBytes);
    if (kevra::fileExists(file.toStdString())) {
        EXPECT_EQ(TempDir::read(file.toStdString()), badBytes);
    }
}

const char* badName(Bad b)
{
    static const char* names[] = {"Vanished",           "Directory",        "Unreadable",      "Truncated",
                                  "AbsurdLanguageCount", "AbsurdNameLength", "AbsurdCellLength"};
    return names[static_cast<int>(b)];
}

// Builds names such as "RecentTruncated". GoogleTest requires them to be unique and made of
// letters, digits and underscores.
std::string openCaseName(const ::testing::TestParamInfo<std::tuple<OpenRoute, Bad>>& info)
{
    static const char* routes[] = {"Open", "Recent", "Drop"};
    return std::string(routes[static_cast<int>(std::get<0>(info.param))]) + badName(std::get<1>(info.param));
}

// Three routes with seven kinds of file give 21 cases.
INSTANTIATE_TEST_SUITE_P(
    FailurePaths, OpeningABadFile,
    ::testing::Combine(::testing::Values(OpenRoute::OpenCommand, OpenRoute::RecentFile, OpenRoute::Drop),
                       ::testing::Values(Bad::Vanished, Bad::Directory, Bad::Unreadable, Bad::Truncated,
                                         Bad::AbsurdLanguageCount, Bad::AbsurdNameLength,
                                         Bad::AbsurdCellLength)),
    openCaseName);

TEST_F(FailurePaths, AnAbsurdFileOnItsOwnIsReadQuicklyWithoutAHugeAllocation)
{
    // Many names of length 0, then a count that promises far more.
    std::string bytes = le(0x7FFFFFFF);
    // These names are valid, so the reader accepts 100,000 of them from a file of about 400 KB
    // before it runs out of data.
    for (int i = 0; i < 100000; ++i)
        bytes += le(0);
    const QString file = QString::fromStdString(dir.write("many.lng", bytes));
    const Observed before = observe();
    prompter->answers = {A::Ok};
    {
        AllocationWatch allocations;
        form.LoadFile(file);
        if (kAllocationsWatched) {
            // The limit is 16 MiB instead of 1 MiB because names that were really read need room
            // of their own. It is still far below what the promised count would take.
            EXPECT_LT(allocations.largest(), size_t{16} << 20);
        }
    }
    expectError(file + ": Read beyond end of file", 1);
    expectUnchanged(before);
}

// ---------------------------------------------------------------- saving

enum class SaveFault { ReadOnlyFolder, ReadOnlyFile, DiskFull, FileSizeLimit };
// saveCaseName indexes its tables with the values of SaveRoute and SaveFault, so their order must
// match the names there.
enum class SaveRoute { Save, SaveAs, CloseAnsweredYes };

class SavingFails : public FailurePaths,
                    public ::testing::WithParamInterface<std::tuple<SaveRoute, SaveFault>> {};

TEST_P(SavingFails, IsReportedAndLeavesFilesAndStateAsTheyWere)
{
    const auto [route, fault] = GetParam();
    // A folder of its own holds just the two lists, so a temporary file left by a failed save
    // shows up in the listing.
    const fs::path folder = dir.path() / "target";
    fs::create_directory(folder);
    const QString list = writeList("target/list.lng", smallList());
    const QString other = writeList("target/other.lng", otherList());
    form.LoadFile(list);
    edit();
    const Observed before = observe();
    const std::string listBytes = TempDir::read(list.toStdString());
    const std::string otherBytes = TempDir::read(other.toStdString());

    std::optional<Unprivileged> nobody;
    std::optional<FileSizeLimit> limit;
    switch (fault) {
    case SaveFault::ReadOnlyFolder:
        // Mode 0555 lets the files be read but none be created, renamed or removed in the folder.
        fs::permissions(folder, fs::perms(0555));
        nobody.emplace();
        break;
    case SaveFault::ReadOnlyFile:
        // The folder lets anyone write; the files do not.
        fs::permissions(folder, fs::perms(0777));
        // Replacing a file by renaming another onto it needs rights on the folder only. Here the
        // folder grants them, so the refusal has to come from the mode of the file itself.
        fs::permissions(list.toStdString(), fs::perms(0444));
        fs::permissions(other.toStdString(), fs::perms(0444));
        nobody.emplace();
        break;
    case SaveFault::DiskFull:
        kevra::setWriteFailureAfterForTesting(10);
        break;
    case SaveFault::FileSizeLimit:
        // Set only after both lists are written, since the limit applies to each file this process
        // writes.
        limit.emplace(16);
        break;
    }
    if (nobody && !nobody->active())
        GTEST_SKIP() << "cannot run as an ordinary user: " << nobody->reason();

    size_t messages = 1;
    switch (route) {
    case SaveRoute::Save:
        prompter->answers = {A::Ok};
        // The popup handler updates which entries are enabled, and trigger() does nothing on a
        // disabled action. Without these two lines the save might never be tried.
        form.PopupMenu2Popup();
        ASSERT_TRUE(form.Save2->isEnabled());
        form.Save2->trigger();
        break;
    case SaveRoute::SaveAs:
        prompter->answers = {A::Ok};
        prompter->fileAnswers = {{other}};
        form.Save1->trigger();
        break;
    case SaveRoute::CloseAnsweredYes:
        // Yes asks for the save, and Ok then closes the error it ends in.
        prompter->answers = {A::Yes, A::Ok};
        messages = 2;
        form.show();
        EXPECT_FALSE(form.close()) << "a failed save keeps the window open";
        EXPECT_TRUE(form.isVisible());
        break;
    }
    // The ordinary user, the limit and the simulated failure end before the files are read back.
    // The last one is global and would otherwise reach into the tests that follow.
    nobody.reset();
    limit.reset();
    kevra::setWriteFailureAfterForTesting(-1);

    const bool full = fault == SaveFault::DiskFull || fault == SaveFault::FileSizeLimit;
    // The file the save was meant for is named.
    const QString target = route == SaveRoute::SaveAs ? other : list;
    expectError(target + (full ? ": Disk full" : ": File access denied"), messages);
    expectUnchanged(before);
    EXPECT_EQ(TempDir::read(list.toStdString()), listBytes);
    EXPECT_EQ(TempDir::read(other.toStdString()), otherBytes);
    EXPECT_EQ(listing(folder), (std::set<std::string>{"list.lng", "other.lng"})) << "a temporary file was left";
}

std::string saveCaseName(const ::testing::TestParamInfo<std::tuple<SaveRoute, SaveFault>>& info)
{
    static const char* routes[] = {"Save", "SaveAs", "Close"};
    static const char* faults[] = {"ReadOnlyFolder", "ReadOnlyFile", "DiskFull", "FileSizeLimit"};
    return std::string(routes[static_cast<int>(std::get<0>(info.param))])
           + faults[static_cast<int>(std::get<1>(info.param))];
}

// Three routes with four faults give 12 cases.
INSTANTIATE_TEST_SUITE_P(
    FailurePaths, SavingFails,
    ::testing::Combine(::testing::Values(SaveRoute::Save, SaveRoute::SaveAs, SaveRoute::CloseAnsweredYes),
                       ::testing::Values(SaveFault::ReadOnlyFolder, SaveFault::ReadOnlyFile, SaveFault::DiskFull,
                                         SaveFault::FileSizeLimit)),
    saveCaseName);

TEST_F(FailurePaths, SavingAsOntoAFolderIsRefused)
{
    const QString open = openList(true);
    const Observed before = observe();
    fs::create_directory(dir.file("folder.lng"));
    prompter->answers = {A::Ok};
    prompter->fileAnswers = {{path("folder.lng")}};
    form.Save1->trigger();
    expectError(path("folder.lng") + ": File access denied", 1);
    expectUnchanged(before);
    EXPECT_TRUE(fs::is_directory(dir.file("folder.lng")));
    // Still empty, so the refused save put no temporary file inside the folder.
    EXPECT_TRUE(fs::is_empty(dir.file("folder.lng")));
}

TEST_F(FailurePaths, AfterAFailedSaveTheNextSaveWritesEverything)
{
    const QString open = openList(true);
    // With 0 the save fails without getting a single byte through; -1 below switches the failure
    // off again.
    kevra::setWriteFailureAfterForTesting(0);
    prompter->answers = {A::Ok};
    form.Save2Click();
    kevra::setWriteFailureAfterForTesting(-1);
    // The mark must survive the failed save, as it is what tells the user that there is still
    // something to save.
    ASSERT_TRUE(form.Modified);

    form.Save2Click();
    // Still the one message from the first attempt: the second save reports nothing.
    EXPECT_EQ(prompter->messages.size(), 1u);
    EXPECT_FALSE(form.Modified);
    EXPECT_EQ(kevra::readWordListStrict(open.toStdString()), form.Document.toContents());
}

// ---------------------------------------------------------------- merge, import, scan

enum class Command { Merge, Import, Scan };
// Missing was never there, while Vanished exists until the file dialog has closed. The order
// matches the names in commandCaseName.
enum class Source { Missing, Vanished, Directory, Unreadable };

class ReadingForACommandFails : public FailurePaths,
                                public ::testing::WithParamInterface<std::tuple<Command, Source>> {};

TEST_P(ReadingForACommandFails, IsReportedAsTheCommandSays)
{
    const auto [command, source] = GetParam();
    // Opened without an edit, so no warning comes up and a Modified mark afterwards can only come
    // from the command.
    openList(false);
    const Observed before = observe();

    std::string bad = dir.file(command == Command::Merge ? "bad.lng" : "bad.txt");
    const std::string content =
        command == Command::Merge ? kevra::serializeWordList(otherList()) : std::string("S := 'Beta';\r\n");
    switch (source) {
    case Source::Missing:
        break;
    case Source::Vanished:
        dir.write(fs::path(bad).filename().string(), content);
        // Removed by the hook once the choice is made, so the command meets a file that existed
        // when it was picked.
        vanishing->afterChoice = [bad] { fs::remove(bad); };
        break;
    case Source::Directory:
        fs::create_directory(bad);
        break;
    case Source::Unreadable:
        dir.write(fs::path(bad).filename().string(), content);
        fs::permissions(bad, fs::perms(0000));
        break;
    }
    const QString file = QString::fromStdString(bad);
    // The scan reads the files in turn: the one before the bad file counts,
    // the one after it is never read.
    const QString first = QString::fromStdString(dir.write("first.pas", "S := 'Alpha';\r\n"));
    const QString last = QString::fromStdString(dir.write("last.pas", "S := 'Gamma';\r\n"));

    {
        std::optional<Unprivileged> nobody;
        if (source == Source::Unreadable) {
            nobody.emplace();
            if (!nobody->active())
                GTEST_SKIP() << "cannot run as an ordinary user: " << nobody->reason();
        }
        prompter->answers = {A::Ok};
        switch (command) {
        case Command::Merge:
            prompter->fileAnswers = {{file}};
            form.PopupMenu2Popup();
            ASSERT_TRUE(form.Merge1->isEnabled());
            form.Merge1->trigger();
            break;
        case Command::Import:
            prompter->fileAnswers = {{file}};
            form.Importstrings1->trigger();
            break;
        case Command::Scan:
            // The outer list has one entry per file dialog, the inner one the files chosen in it:
            // one dialog here, three files.
            prompter->fileAnswers = {{first, file, last}};
            form.ScanDelphi45projectforstringsDPRfiles1->trigger();
            break;
        }
    }

    const bool missing = source == Source::Missing || source == Source::Vanished;
    if (command == Command::Merge) {
        // A file that is not there ends the merge before it starts; one that
        // cannot be read leaves one undo step back to the same list.
        expectError(missing || source == Source::Directory ? "File not found " + file
                                                           : file + ": File access denied",
                    1);
        // Missing, vanished and folder end alike, with nothing changed. Only the unreadable file
        // gets past the first check and reaches the undo step.
        if (source != Source::Unreadable) {
            expectUnchanged(before);
            return;
        }
        EXPECT_TRUE(form.Document.saveState().sameContentAs(before.document));
        EXPECT_TRUE(form.Modified);
        EXPECT_TRUE(form.SpeedButton7->isEnabled());
        EXPECT_FALSE(form.SpeedButton6->isEnabled());
        EXPECT_EQ(form.CurrentFileName, before.name);
        EXPECT_EQ(form.windowTitle(), before.caption);
        EXPECT_EQ(form.Settings.RecentFiles, before.recent);
        form.SpeedButton7Click();
        EXPECT_TRUE(form.Document.saveState().sameContentAs(before.document));
        return;
    }

    // Import and scan tell a folder from a missing file and report it as access denied, while the
    // merge calls it not found.
    expectError(file + (missing ? ": File not found" : ": File access denied"), 1);
    // The scan kept what the file before the bad one gave it.
    EXPECT_EQ(form.Modified, before.modified || command == Command::Scan) << "no line was read";
    EXPECT_EQ(form.CurrentFileName, before.name);
    if (command == Command::Import) {
        // The undo step is taken before the file is opened.
        EXPECT_TRUE(form.Document.saveState().sameContentAs(before.document));
        EXPECT_TRUE(form.SpeedButton7->isEnabled());
        form.SpeedButton7Click();
        EXPECT_TRUE(form.Document.saveState().sameContentAs(before.document));
        return;
    }
    // "Alpha" arrives as a row with an empty cell for each of the two languages. "Gamma" from the
    // last file must be missing, since the scan stops at the first failure.
    kevra::WordListContents expected = smallList();
    expected.rows.push_back({"Alpha", "", ""});
    EXPECT_EQ(form.Document.toContents(), expected);
    EXPECT_FALSE(form.SpeedButton7->isEnabled()) << "the scan takes no undo step";
}

std::string commandCaseName(const ::testing::TestParamInfo<std::tuple<Command, Source>>& info)
{
    static const char* commands[] = {"Merge", "Import", "Scan"};
    static const char* sources[] = {"Missing", "Vanished", "Directory", "Unreadable"};
    return std::string(commands[static_cast<int>(std::get<0>(info.param))])
           + sources[static_cast<int>(std::get<1>(info.param))];
}

// Three commands with four sources give 12 cases, with names such as "ScanVanished".
INSTANTIATE_TEST_SUITE_P(
    FailurePaths, ReadingForACommandFails,
    ::testing::Combine(::testing::Values(Command::Merge, Command::Import, Command::Scan),
                       ::testing::Values(Source::Missing, Source::Vanished, Source::Directory, Source::Unreadable)),
    commandCaseName);

} // namespace
} // namespace brixo::test
