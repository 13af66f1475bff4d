// What every writing command does to the file it writes: the file stays the
// user's (extended attributes, ACL), standard output by any name is written
// where it stands, and a save a kill interrupted is warned of and restored.

#include "kevra/core/file_bytes.h"
#include "kevra/core/interrupted_save.h"
#include "kevra/core/save_copy.h"
#include "kevra/core/save_lock.h"
#include "kevra/core/wordlist_file.h"
#include "support/acl_text.h"
#include "support/run_tool.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

ToolResult run(const std::vector<std::string>& args, const TempDir& dir, const std::string& input = "")
{
    return runTool(BRIXO_LNG_EXE, args, dir, input);
}

const kevra::WordListContents kList{{"DE", "FR"}, {{"Yes", "Ja", "Oui"}, {"No", "Nein", ""}}};

// Gives "(none)" when the attribute cannot be read, so a lost one fails the comparison with a
// readable text.
std::string attribute(const std::string& path, const char* name)
{
    char value[256];
    const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? "(none)" : std::string(value, static_cast<size_t>(n));
}

// Gives 0 when stat fails, since st starts zeroed.
ino_t inodeOf(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

// Runs a shell command line in `dir` with the tool as $LNG.
int shell(const TempDir& dir, const std::string& line)
{
    // The line is quoted as a whole for the inner sh, so its redirections and $LNG are handled
    // there, after the cd.
    const std::string command = "cd " + shellQuote(dir.path().string()) + " && LNG=" + shellQuote(BRIXO_LNG_EXE)
                                + " sh -c " + shellQuote(line);
    const int status = std::system(command.c_str());
    // A shell ended by a signal gives -1, which matches no exit code the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(BrixoLngSaves, EveryWritingCommandKeepsTheOutputsAttributesAndAcl)
{
    TempDir dir;
    const auto list = dir.file("list.lng");
    kevra::writeWordList(list, kList);
    dir.write("list.tsv", "#\tDE\nYes\tJa\n");
    dir.write("lines.txt", "Open\r\nClose\r\n");
    dir.write("unit.pas", "Caption := 'Open';\r\n");
    dir.write("de.po", "msgid \"Yes\"\nmsgstr \"Jawohl\"\n");
    // Inputs are named relative to the directory because shell() changes into it. No command
    // writes to an input, so each finds them as they were set up.
    struct {
        const char* name;
        std::vector<std::string> args; // before "-o OUT"
    } commands[] = {
        {"new", {"new", "--language", "DE"}},
        {"build", {"build", "list.tsv"}},
        {"merge", {"merge", "list.lng", "list.lng"}},
        {"import-text", {"import-text", "list.lng", "lines.txt"}},
        {"scan", {"scan", "list.lng", "unit.pas"}},
        {"export po", {"export", "list.lng", "--format", "po", "--language", "DE"}},
        {"export csv", {"export", "list.lng", "--format", "csv"}},
        {"export xliff", {"export", "list.lng", "--format", "xliff", "--language", "DE"}},
        {"import", {"import", "list.lng", "de.po", "--format", "po", "--language", "DE"}},
        {"pseudo", {"pseudo", "list.lng", "--language", "DE"}},
    };
    for (const auto& c : commands) {
        const auto out = dir.write("out", "placeholder");
        ::chmod(out.c_str(), 0640);
        // Not every file system takes user attributes; without them there is nothing to compare.
        if (::setxattr(out.c_str(), "user.tag", "mine", 4, 0) != 0)
            GTEST_SKIP() << "no user extended attributes here";
        // The entry for a named user cannot be expressed in mode bits, so copying the mode alone
        // would lose it. An ACL with such an entry needs the mask (m::) too.
        acl_t acl = ::acl_from_text("u::rw-,u:nobody:r--,g::r--,m::r--,o::---");
        ASSERT_EQ(::acl_set_file(out.c_str(), ACL_TYPE_ACCESS, acl), 0);
        ::acl_free(acl);
        // Read back from the file, so that both sides of the later comparison are written out by
        // the same function.
        const std::string before = aclText(out);
        const ino_t inode = inodeOf(out);

        auto args = c.args;
        args.insert(args.end(), {"-o", "out"});
        std::string line = "\"$LNG\"";
        for (const auto& a : args)
            line += " " + shellQuote(a);
        ASSERT_EQ(shell(dir, line), 0) << c.name;
        EXPECT_NE(TempDir::read(out), "placeholder") << c.name;
        // A new inode means a new file took the name. Attributes and ACL belong to the inode, so
        // the two checks below pass only if the save carried them over.
        EXPECT_NE(inodeOf(out), inode) << c.name << ": replaced, not written in place";
        EXPECT_EQ(attribute(out, "user.tag"), "mine") << c.name;
        EXPECT_EQ(aclText(out), before) << c.name;
    }
}

// "-o /dev/stdout" is "-o -": appended to a log, after a header, and never
// opened anew at offset 0.
TEST(BrixoLngSaves, StandardOutputByAnyNameIsWrittenWhereItStands)
{
    TempDir dir;
    // The bytes written to "-" serve as the expected list for every name below.
    const auto r = run({"new", "--language", "DE", "-o", "-"}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string list = r.out;
    for (const std::string name : {"-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
        const std::string make = "\"$LNG\" new --language DE -o " + name;
        // Written anew for each name, since ">>" would otherwise add to the log of the round
        // before.
        dir.write("log", "first line\n");
        ASSERT_EQ(shell(dir, make + " >> log"), 0) << name;
        EXPECT_EQ(TempDir::read(dir.file("log")), "first line\n" + list) << name;

        // The echoes and the tool share one open file and its offset. Opened anew by name, the
        // file would be written from offset 0: the list would cover "header\n", and the footer
        // would land at byte 7, inside the list.
        ASSERT_EQ(shell(dir, "{ echo header; " + make + "; echo footer; } > out"), 0) << name;
        EXPECT_EQ(TempDir::read(dir.file("out")), "header\n" + list + "footer\n") << name;
    }
}

// A save in place that a kill interrupted: every command that touches the
// file warns, and "restore" puts the old bytes back.
TEST(BrixoLngSaves, AnInterruptedSaveIsWarnedOfAndRestored)
{
    TempDir dir;
    const auto file = dir.file("list.lng");
    kevra::writeWordList(file, kList);
    // With a second hard link the save writes in place, so that both names keep the same content.
    // That is the kind of save that can leave the file half written.
    std::filesystem::create_hard_link(file, dir.file("also.lng"));
    const std::string old = TempDir::read(file);
    // The save runs in a child process, so the hook and the sudden end stay there. _exit skips
    // destructors; otherwise the child would take down the TempDir that the parent still uses.
    // Exit code 0 comes only from the hook: if the save runs to its end, the child exits with 1
    // and the lambda returns false.
    const auto interrupt = [&] {
        const pid_t child = ::fork();
        if (child == 0) {
            kevra::setSaveStepHookForTesting([](kevra::SaveStep step) {
                if (step == kevra::SaveStep::BodyPiece)
                    ::_exit(0);
            });
            kevra::writeWordList(file, {{"DE"}, {{"Other", "Andere"}}});
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    ASSERT_TRUE(interrupt());
    const auto copy = kevra::findInterruptedSave(file);
    ASSERT_TRUE(copy);

    auto r = run({"dump", file}, dir);
    // The warning does not hide the read error: the file is cut short, so dump still fails.
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("brixo-lng: warning: " + file + ": an interrupted save left a copy of it from "),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("'brixo-lng restore " + file + "' puts it back\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(copy->copy), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(file + ": Read beyond end of file"), std::string::npos) << r.err;
    // A command that writes another file in the same directory has nothing to warn of.
    r = run({"new", "--language", "FR", "-o", dir.file("other.lng")}, dir);
    EXPECT_EQ(r.err, "");
    // One command that only reads the file and one that writes it. The second changes what restore
    // may do afterwards, hence the two branches below.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"stats", file}, {"new", "--language", "FR", "-o", file}}) {
        ASSERT_TRUE(interrupt());
        r = run(args, dir);
        EXPECT_NE(r.err.find("an interrupted save left a copy"), std::string::npos) << args[0] << ": " << r.err;
        // The warning comes once, though the file is read twice.
        EXPECT_EQ(r.err.find("an interrupted save"), r.err.rfind("an interrupted save")) << r.err;
        if (args[0] == "new") {
            // The file written since: the copy would only undo that.
            r = run({"restore", file}, dir);
            EXPECT_EQ(r.code, 1);
            EXPECT_NE(r.err.find("brixo-lng: " + file + ": the copy an interrupted save left ("), std::string::npos)
                << r.err;
            EXPECT_NE(r.err.find(") is removed: the file was written since\n"), std::string::npos) << r.err;
            EXPECT_NE(TempDir::read(file), old);
        } else {
            ASSERT_EQ(run({"restore", file}, dir).code, 0);
        }
        // Discards copies until none is found, whichever branch ran, and then writes the first
        // list again, so that the next round starts from known bytes.
        while (const auto left = kevra::findInterruptedSave(file))
            kevra::discardInterruptedSave(*left);
        kevra::writeWordList(file, kList);
    }

    ASSERT_TRUE(interrupt());
    r = run({"restore", file}, dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "brixo-lng: " + file + ": the old bytes are back\n");
    // Read through the other name: had restore put a new file in place of list.lng, also.lng would
    // still hold the unfinished bytes.
    EXPECT_EQ(TempDir::read(dir.file("also.lng")), old);
    EXPECT_FALSE(kevra::findInterruptedSave(file));
    r = run({"dump", file}, dir);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");

    // The restore above used up the copy, so a second one has nothing to put back and fails.
    r = run({"restore", file}, dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "brixo-lng: " + file + ": no interrupted save left a copy of it\n");

    ASSERT_TRUE(interrupt());
    // --discard removes only the copy; the file must stay just as the interrupted save left it.
    const std::string unfinished = TempDir::read(file);
    r = run({"restore", "--discard", file}, dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(TempDir::read(file), unfinished);
    EXPECT_FALSE(kevra::findInterruptedSave(file));

    r = run({"--help"}, dir);
    EXPECT_NE(r.out.find("\n  restore "), std::string::npos);
    r = run({"restore", "--help"}, dir);
    EXPECT_NE(r.out.find("Usage: brixo-lng restore FILE"), std::string::npos);
}

// A save killed after its new bytes were whole (here while it removed its
// copy) leaves a copy that would undo it: every command removes it with a
// note, and restore has nothing to put back.
TEST(BrixoLngSaves, TheCopyOfASaveThatFinishedIsRemovedWithANote)
{
    TempDir dir;
    const auto file = dir.file("list.lng");
    kevra::writeWordList(file, kList);
    std::filesystem::create_hard_link(file, dir.file("also.lng"));
    const kevra::WordListContents fresh{{"DE"}, {{"Other", "Andere"}}};
    const pid_t child = ::fork();
    if (child == 0) {
        kevra::setSaveStepHookForTesting([](kevra::SaveStep step) {
            // At this step the new bytes are complete but the copy still exists, unlike BodyPiece
            // above, which stops amid the writing.
            if (step == kevra::SaveStep::Synced)
                ::_exit(0);
        });
        kevra::writeWordList(file, fresh);
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(kevra::saveCopiesOf(file).size(), 1u);
    // Taken before the tool runs, because the run removes the copy and its path is needed for the
    // message.
    const std::string copy = kevra::saveCopiesOf(file)[0].path;

    auto r = run({"dump", file}, dir);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "brixo-lng: " + file + ": the copy an interrupted save left (" + copy
                         + ") is removed: that save had finished\n");
    EXPECT_FALSE(std::filesystem::exists(copy));
    // The new list must survive: putting the copy back would have undone a finished save.
    EXPECT_EQ(kevra::readWordListStrict(file), fresh);
    r = run({"restore", file}, dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "brixo-lng: " + file + ": no interrupted save left a copy of it\n");
}

// A save of a file that another save holds waits BRIXO_SAVE_WAIT seconds
// for it, then fails, naming the file and the save that holds it; the file
// keeps its bytes.
TEST(BrixoLngSaves, ASaveWaitsForAnotherSaveOfTheFileThenFailsNamingIt)
{
    TempDir dir;
    const auto file = dir.file("list.lng");
    kevra::writeWordList(file, kList);
    std::filesystem::create_hard_link(file, dir.file("also.lng"));
    const std::string old = TempDir::read(file);
    // A wait of 0.2 seconds keeps the test short. Standard error goes to a file because shell()
    // returns only the exit code.
    const std::string save = "BRIXO_SAVE_WAIT=0.2 \"$LNG\" new --language FR -o list.lng 2>err";
    {
        // This process holds the lock until the end of the block, so the save inside must fail and
        // the same command after it can succeed.
        kevra::SaveLock held(file);
        EXPECT_EQ(shell(dir, save), 1);
        // The holder is this test program, so the message carries its name and process number; the
        // file is named as on the command line, without its directory.
        EXPECT_EQ(TempDir::read(dir.file("err")), "brixo-lng: list.lng: Another save of this file is running "
                                                  "(brixo_lng_tests, process " + std::to_string(::getpid()) + ")\n");
        EXPECT_EQ(TempDir::read(file), old);
        EXPECT_EQ(TempDir::read(dir.file("also.lng")), old);
    }
    EXPECT_EQ(shell(dir, save), 0) << TempDir::read(dir.file("err"));
    EXPECT_NE(TempDir::read(file), old);
    // The save went into the shared file, so the other name shows the new bytes as well.
    EXPECT_EQ(TempDir::read(dir.file("also.lng")), TempDir::read(file));
}
