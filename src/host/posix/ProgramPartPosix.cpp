// SPDX-License-Identifier: MIT
// Loading the program's other parts on Linux (host/ProgramPart.h): beside
// the executable or where an installed program keeps them.
#include "host/ProgramPart.h"

#include <climits>
#include <dlfcn.h>
#include <unistd.h>

namespace
{

// Where an installed program keeps its parts, from the executable's folder.
const char* const INSTALLED_PARTS_FOLDER = "/../lib/lumbrake/";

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

void* FindProgramPartEntry(const char* library, const char* entry, Binding binding, std::string& why)
{
    const int mode = (binding == Binding::AT_LOAD ? RTLD_NOW : RTLD_LAZY) | RTLD_LOCAL;
    // Beside the executable, as built; else where it is installed.
    std::string path = ExecutableFolder() + "/" + library;
    void* handle = dlopen(path.c_str(), mode);
    if (!handle)
    {
        why = dlerror();
        const std::string installed = ExecutableFolder() + INSTALLED_PARTS_FOLDER + library;
        if (access(installed.c_str(), F_OK) != 0)
            return nullptr;
        path = installed;
        handle = dlopen(path.c_str(), mode);
        if (!handle)
        {
            why = dlerror();
            return nullptr;
        }
    }
    void* address = dlsym(handle, entry);
    if (!address)
        why = path + ": no " + entry;
    return address;
}
