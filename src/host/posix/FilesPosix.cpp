// SPDX-License-Identifier: MIT
// Files on Linux (host/Files.h): names as the file system's own bytes,
// opened, read and replaced with the system's calls.
#include "host/Files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// As the kernel's own limit on following links when opening a file.
const int MAX_LINK_DEPTH = 40;

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Where writing to path would put the bytes: the end of its chain of
// symbolic links. A dangling link names the file that writing creates.
std::string FollowLinks(std::string path)
{
    for (int depth = 0; depth < MAX_LINK_DEPTH; ++depth)
    {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::vector<char> target(PATH_MAX + 1);
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || size_t(length) >= target.size())
            return path;
        std::string next(target.data(), size_t(length));
        if (next[0] != '/')
            next = FolderOf(path) + "/" + next;
        path = next;
    }
    return path; // a loop: creating the file fails below, as opening it would
}

// What a newly created file gets: read and write for all, less the umask.
mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= size_t(written);
    }
    return true;
}

} // namespace

ReplaceResult ReplaceFileContent(const std::string& requested, const void* data, size_t size)
{
    if (requested.empty())
        return ReplaceResult::OPEN_FAILED;
    const std::string path = FollowLinks(requested);
    struct stat existing;
    const bool exists = stat(path.c_str(), &existing) == 0;
    // A folder or a write-protected file in the way must fail as opening it
    // would, not be replaced by the rename.
    if (exists && S_ISDIR(existing.st_mode))
    {
        errno = EISDIR;
        return ReplaceResult::OPEN_FAILED;
    }
    if (exists && access(path.c_str(), W_OK) != 0)
        return ReplaceResult::OPEN_FAILED;

    // A short name of its own, not the target's name plus a suffix, so that
    // a target name near the length limit still has room beside it.
    const std::string pattern = FolderOf(path) + "/.lumbrake-XXXXXX";
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return ReplaceResult::OPEN_FAILED;

    const mode_t mode = exists ? (existing.st_mode & 07777) : NewFileMode();
    bool written = fchmod(fd, mode) == 0 && WriteAll(fd, data, size);
    written = close(fd) == 0 && written;
    if (written && std::rename(temporary.data(), path.c_str()) == 0)
        return ReplaceResult::OK;
    const int error = errno;
    unlink(temporary.data());
    errno = error;
    return ReplaceResult::WRITE_FAILED;
}

unsigned long MakeFolder(const std::string& path)
{
    return mkdir(path.c_str(), 0777) == 0 ? 0 : unsigned(errno);
}

unsigned long FolderWriteError(const std::string& folder)
{
    std::string pattern = folder + "/.lumbrake-XXXXXX";
    const int fd = mkstemp(&pattern[0]);
    if (fd < 0)
        return unsigned(errno);
    close(fd);
    unlink(pattern.c_str());
    return 0;
}

std::vector<std::string> CommandLineNames(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

std::string RealName(const std::string& name)
{
    const std::unique_ptr<char, decltype(&std::free)> real(realpath(name.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : name;
}

FILE* OpenForReading(const std::string& name)
{
    return std::fopen(name.c_str(), "rb");
}

const char* const ERROR_LOG_MODE = "w";

const PathRules HOST_PATHS = POSIX_PATHS;
