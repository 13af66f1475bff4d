#include "tools/brixo-lng/heavy_parts.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <stdexcept>

namespace brixo::lng {

namespace {

const HeavyParts* g_parts = nullptr;

std::string programFolder()
{
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    std::string exe(path, size_t(n));
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}

const HeavyParts* loadModule()
{
    const std::string folder = programFolder();
    std::string why;
    for (const std::string& path : {folder + "/" BRIXO_LNG_MODULE, folder + "/" BRIXO_LNG_MODULE_FROM_BIN}) {
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            if (why.empty())
                why = ::dlerror();
            continue;
        }
        using Entry = decltype(&brixo_lng_heavy_parts);
        if (auto entry = reinterpret_cast<Entry>(::dlsym(module, "brixo_lng_heavy_parts")))
            return entry(&noteWhileRunning);
        why = path + ": no entry brixo_lng_heavy_parts";
    }
    throw std::runtime_error("cannot load the formats module (" + why + ")");
}

} // namespace

const HeavyParts& heavyParts()
{
    if (!g_parts)
        g_parts = loadModule();
    return *g_parts;
}

void setHeavyParts(const HeavyParts* parts) { g_parts = parts; }

bool isHeavyCommand(const std::string& name) { return name == "import" || name == "export"; }

} // namespace brixo::lng
