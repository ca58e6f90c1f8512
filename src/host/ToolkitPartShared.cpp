#include "host/ToolkitPart.h"

#include <climits>
#include <dlfcn.h>
#include <unistd.h>

namespace
{

const char* const TOOLKIT_LIBRARY = "liblumbrake-toolkit.so";
// Where an installed program keeps it, from the executable's folder.
const char* const INSTALLED_TOOLKIT_FOLDER = "/../lib/lumbrake/";
const char* const TOOLKIT_ENTRY = "LumbrakeToolkitMain";

// The folder of the running executable, wherever it was started from and
// through whatever link.
std::string ExecutableFolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    const std::string executable(path, size_t(length));
    const size_t slash = executable.rfind('/');
    return slash == 0 ? "/" : executable.substr(0, slash);
}

} // namespace

ToolkitMainFunction FindToolkitPart(std::string& why)
{
    // Beside the executable, as built; else where it is installed.
    std::string library = ExecutableFolder() + "/" + TOOLKIT_LIBRARY;
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
    {
        why = dlerror();
        const std::string installed = ExecutableFolder() + INSTALLED_TOOLKIT_FOLDER + TOOLKIT_LIBRARY;
        if (access(installed.c_str(), F_OK) != 0)
            return nullptr;
        library = installed;
        handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
        {
            why = dlerror();
            return nullptr;
        }
    }
    auto entry = reinterpret_cast<ToolkitMainFunction>(dlsym(handle, TOOLKIT_ENTRY));
    if (!entry)
        why = library + ": no " + TOOLKIT_ENTRY;
    return entry;
}
