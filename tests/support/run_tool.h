/*
 * Runs a command-line tool through the shell, with standard input and error passing through files
 * in the caller's temporary folder and the output read from a pipe.
 */
#pragma once

#include "support/temp_dir.h"

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

// Runs a real executable with arguments and standard input, so that tests
// cover a command-line tool end to end.
struct ToolResult {
    int code = -1;
    std::string out, err;
};

// A quote closes the string, adds an escaped quote and reopens it: a'b becomes 'a'\''b'.
inline std::string shellQuote(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline ToolResult runTool(const std::string& exe, const std::vector<std::string>& args, const TempDir& dir,
                          const std::string& input = "")
{
    std::string cmd = shellQuote(exe);
    for (const auto& a : args)
        cmd += " " + shellQuote(a);
    cmd += " <" + shellQuote(dir.write(".stdin", input)) + " 2>" + shellQuote(dir.file(".stderr"));
    ToolResult r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    const int status = ::pclose(p);
    // Stays -1 unless the shell exited normally, so it cannot be mistaken for an exit code.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = TempDir::read(dir.file(".stderr"));
    return r;
}
