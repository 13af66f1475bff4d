#pragma once

#include "kevra/core/byte_sink.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace brixo::lng {

// A failure the tool reports as "brixo-lng: " + what() and a non-zero exit.
class CliError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A command line the command cannot parse (an unknown option, a missing
// operand): reported with the command's name and where its help is.
class UsageError : public CliError {
public:
    using CliError::CliError;
};

// The arguments of one command, with the small parsing helpers they share.
class Args {
public:
    explicit Args(std::vector<std::string> args) : args_(std::move(args)) {}

    bool empty() const { return pos_ >= args_.size(); }
    const std::string& peek() const { return args_.at(pos_); }
    std::string next(const std::string& what);
    // The value of an option such as "-o FILE": the next argument, or an error.
    std::string optionValue(const std::string& option);
    // "--help" or "-h" before any "--".
    bool wantsHelp() const;

private:
    std::vector<std::string> args_;
    size_t pos_ = 0;
};

// Output is collected and written only when the command succeeded, so that a
// failure never leaves half an answer on standard output.
struct Output {
    std::string text;
    // Output too large to hold (a dump of a large list), made while it is
    // written after `text`, once the command has read and checked all it
    // needs: it can then only fail to be written.
    kevra::WriteBytes stream;
    int exitCode = 0; // a command that found something to report (check) sets 1
    std::string notes; // lines for standard error, whatever the outcome

    void note(const std::string& line) { notes += "brixo-lng: " + line + "\n"; }
};

struct Command {
    std::string name;
    std::string summary;
    std::string usage; // full help text
    std::function<void(Args&, Output&)> run;
};

// A note (see Output::note) from below the command, such as the file layer's
// warnings, for the command that runs now; the same line only once.
void noteWhileRunning(const std::string& line);
// The formats module has its own copy of this code: its notes go to the
// program's noteWhileRunning, handed over when the module is loaded.
void forwardNotesTo(void (*note)(const std::string& line));

// Every command the tool knows, in the order `--help` lists them.
const std::vector<Command>& commands();
// The command of that name, or none; loads the formats module only for a
// command that lives there.
const Command* findCommand(const std::string& name);

// Runs the tool as main() would, its standard output written to `out`;
// returns the exit code. An error writing `out` is reported as one of
// standard output.
int runCli(const std::vector<std::string>& argv, kevra::ByteSink& out, std::string& err);
// The same with standard output collected in a string.
int runCli(const std::vector<std::string>& argv, std::string& out, std::string& err);

} // namespace brixo::lng
