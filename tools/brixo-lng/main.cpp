#include "tools/brixo-lng/cli.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv, argv + argc);
    kevra::FdSink out(STDOUT_FILENO);
    std::string err;
    const int code = brixo::lng::runCli(args, out, err);
    std::fwrite(err.data(), 1, err.size(), stderr);
    return code;
}
