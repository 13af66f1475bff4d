/*
 * Runs one command line of the tool. runCli drops the program name and wraps the output, then
 * runCommand answers help and version requests itself or looks up the command and runs it on the
 * remaining arguments. The command fills an Output, whose text is written only after it has
 * returned, so a command that throws writes none of it. Errors end as text in err and a status of
 * 1 or 2. Meanwhile g_running points at that Output, so that code deeper down can add notes.
 */
#include "tools/brixo-lng/cli.h"
#include "tools/brixo-lng/file_access.h"

#include "kevra/core/io_error.h"

#include <kevra/version.h>

#include <exception>

namespace brixo::lng {

std::string Args::next(const std::string& what)
{
    if (empty())
        throw UsageError("missing " + what);
    return args_[pos_++];
}

std::string Args::optionValue(const std::string& option)
{
    if (empty())
        throw UsageError(option + " needs a value");
    return args_[pos_++];
}

bool Args::wantsHelp() const
{
    // Looks at the arguments without consuming them. A "--" ends the options, so "-- --help" names
    // a plain argument and does not ask for help.
    for (const auto& a : args_) {
        if (a == "--")
            return false;
        if (a == "--help" || a == "-h")
            return true;
    }
    return false;
}

namespace {

Output* g_running = nullptr;

const char* const kExitCodes = "\nExit status: 0 done, 1 failed, 2 bad usage.\n";

std::string overview()
{
    std::string text =
        "Usage: brixo-lng COMMAND [ARGUMENTS]\n"
        "Reads, writes and changes Brixo word lists (.lng files).\n\n"
        "Options:\n"
        "  --help        this overview\n"
        "  --version     the version of brixo-lng\n\n"
        "Commands:\n";
    for (const auto& c : commands()) {
        text += "  " + c.name;
        // Pads names to 14 columns: a name of 6 characters gets 8 spaces. One of 14 or more still
        // gets a single space, which also keeps the subtraction from wrapping below zero.
        text += std::string(c.name.size() < 14 ? 14 - c.name.size() : 1, ' ');
        text += c.summary + "\n";
    }
    text += "\nRun 'brixo-lng COMMAND --help' for the arguments of one command.\n"
            "A FILE of \"-\" is standard input, or standard output where written.\n"
            "A save waits for another save of the same file at most BRIXO_SAVE_WAIT\n"
            "seconds (10 unless set), then fails.\n";
    text += kExitCodes;
    return text;
}

} // namespace

namespace {
void (*g_forwardNotes)(const std::string&) = nullptr;
}

void forwardNotesTo(void (*note)(const std::string& line)) { g_forwardNotes = note; }

void noteWhileRunning(const std::string& line)
{
    // A forwarder gets every line, repeats included. Otherwise the line joins the running
    // command's notes unless it is already there, and with no command running it is dropped.
    if (g_forwardNotes)
        g_forwardNotes(line);
    else if (g_running && g_running->notes.find("brixo-lng: " + line + "\n") == std::string::npos)
        g_running->note(line);
}

namespace {

int runCommand(const std::vector<std::string>& rest, kevra::ByteSink& out, std::string& err)
{
    if (rest.empty()) {
        err += overview();
        return 2;
    }
    if (rest[0] == "--help" || rest[0] == "-h" || rest[0] == "help") {
        out.write(overview());
        return 0;
    }
    if (rest[0] == "--version") {
        out.write("brixo-lng " KEVRA_VERSION_STRING "\n");
        return 0;
    }
    if (const Command* found = findCommand(rest[0])) {
        const Command& c = *found;
        Args args({rest.begin() + 1, rest.end()});
        if (args.wantsHelp()) {
            out.write(c.usage + kExitCodes);
            return 0;
        }
        Output output;
        // Clears the pointer however the command ends. It is declared after output and so
        // destroyed before it, which keeps g_running from pointing at a dead object.
        struct Running {
            explicit Running(Output& o) { g_running = &o; }
            ~Running() { g_running = nullptr; }
        } running(output);
        try {
            c.run(args, output);
        } catch (const kevra::IoError& e) {
            err += output.notes + "brixo-lng: " + std::string(e.what()) + "\n";
            return 1;
        } catch (const UsageError& e) {
            err += output.notes + "brixo-lng " + c.name + ": " + std::string(e.what()) + "\n"
                   + "Try 'brixo-lng " + c.name + " --help'.\n";
            return 2;
        } catch (const CliError& e) {
            err += output.notes + "brixo-lng: " + std::string(e.what()) + "\n";
            return 2;
        } catch (const std::exception& e) {
            err += output.notes + "brixo-lng: " + std::string(e.what()) + "\n";
            return 1;
        }
        err += output.notes;
        out.write(output.text);
        // The stream runs outside the try block, so what it throws passes to runCli, after the
        // notes have already been added to err.
        if (output.stream)
            output.stream(out);
        return output.exitCode;
    }
    err += "brixo-lng: unknown command '" + rest[0] + "' (see 'brixo-lng --help')\n";
    return 2;
}

} // namespace

int runCli(const std::vector<std::string>& argv, kevra::ByteSink& out, std::string& err)
{
    // An empty argv has no program name to skip, and begin() + 1 would then lie past the end.
    const std::vector<std::string> rest(argv.begin() + (argv.empty() ? 0 : 1), argv.end());
    // A failing output is named as such, never as the input being read
    // while it is written.
    NamedSink named(out, outputName("-"));
    try {
        return runCommand(rest, named, err);
    } catch (const kevra::IoError& e) { // only writing `out` throws past runCommand
        err += "brixo-lng: " + std::string(e.what()) + "\n";
        return 1;
    } catch (const std::exception& e) { // the formats module is missing
        err += "brixo-lng: " + std::string(e.what()) + "\n";
        return 1;
    }
}

int runCli(const std::vector<std::string>& argv, std::string& out, std::string& err)
{
    kevra::StringSink sink(out);
    return runCli(argv, sink, err);
}

} // namespace brixo::lng
