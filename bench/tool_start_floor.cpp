// The floor of a command-line tool's start: a C++ program that prints its
// version through the standard library and does nothing else.
#include <cstdio>
#include <string>

int main()
{
    const std::string version = "floor 1.0\n";
    std::fwrite(version.data(), 1, version.size(), stdout);
    return 0;
}
