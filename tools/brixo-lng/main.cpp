#include "tools/brixo-lng/cli.h"

#include "kevra/core/file_bytes.h"

#include <cerrno>
#include <cstdio>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv, argv + argc);
    std::string out, err;
    const int code = brixo::lng::runCli(args, out, err);
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        err += "brixo-lng: standard output: " + std::string(kevra::ioErrorText(errno)) + "\n";
        std::fwrite(err.data(), 1, err.size(), stderr);
        return 1;
    }
    std::fwrite(err.data(), 1, err.size(), stderr);
    return code;
}
