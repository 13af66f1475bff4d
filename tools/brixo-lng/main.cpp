#include "tools/brixo-lng/cli.h"

#include "kevra/core/save_lock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// BRIXO_SAVE_WAIT: the seconds a save waits for another save of its file
// (a script that would rather fail at once sets 0).
void takeSaveWait()
{
    const char* text = std::getenv("BRIXO_SAVE_WAIT");
    if (!text || !*text)
        return;
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    if (*end || !std::isfinite(seconds) || seconds < 0 || seconds > 86400)
        return;
    kevra::setSaveWait(std::chrono::milliseconds(std::llround(seconds * 1000)));
}

} // namespace

int main(int argc, char** argv)
{
    takeSaveWait();
    std::vector<std::string> args(argv, argv + argc);
    kevra::FdSink out(STDOUT_FILENO);
    std::string err;
    const int code = brixo::lng::runCli(args, out, err);
    std::fwrite(err.data(), 1, err.size(), stderr);
    return code;
}
