#include "tools/brixo-lng/cli.h"

#include <cstdio>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv, argv + argc);
    std::string out, err;
    const int code = brixo::lng::runCli(args, out, err);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fwrite(err.data(), 1, err.size(), stderr);
    if (std::fflush(stdout) != 0)
        return 1;
    return code;
}
