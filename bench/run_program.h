#pragma once

// Runs a program as a fresh process, its standard output sent to a file, and
// gives the processor time it took (user + system): on a machine shared with
// other work, its wall time mostly measures the wait for a processor.

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

struct ProgramUsage {
    double seconds = -1; // processor time, user + system; -1 when the program could not run or failed
    long peakKilobytes = 0; // the largest resident size it reached
};

// With `errors`, standard error goes there too.
inline ProgramUsage runProgramUsage(const std::vector<std::string>& argv, const std::string& out,
                                    const std::string& errors = "")
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!errors.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return {};
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    posix_spawn_file_actions_destroy(&actions);
    const auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    const double cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0 ? cpu : -1, usage.ru_maxrss};
}

// Seconds of processor time, or -1 when the program could not run or failed.
inline double runProgram(const std::vector<std::string>& argv, const std::string& out)
{
    return runProgramUsage(argv, out).seconds;
}
