// SPDX-License-Identifier: MIT
// Files on Windows (host/Files.h): names held as UTF-8, opened and replaced
// through the system's UTF-16 calls.
#include "host/Files.h"

#include <windows.h>

#include <shellapi.h>

#include <cwchar>
#include <string>

namespace
{

// Names are UTF-8 here; Windows takes them as UTF-16.
std::wstring Wide(const std::string& utf8)
{
    const int units = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), nullptr, 0);
    if (units <= 0)
        return std::wstring();
    std::wstring wide(size_t(units), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), &wide[0], units);
    return wide;
}

std::string Utf8(const wchar_t* wide)
{
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1)
        return std::string();
    std::string utf8(size_t(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, &utf8[0], bytes, nullptr, nullptr);
    utf8.resize(size_t(bytes) - 1); // the terminating NUL
    return utf8;
}

// The full path in the system's own spelling: some of its file functions
// (ReplaceFileW under Wine among them) take a "/" for part of a name.
std::wstring FullPath(const std::wstring& path)
{
    std::wstring canonical = path;
    for (wchar_t& c : canonical)
        if (c == L'/')
            c = L'\\';
    const DWORD length = ::GetFullPathNameW(canonical.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return canonical;
    std::wstring full(length, L'\0');
    const DWORD written = ::GetFullPathNameW(canonical.c_str(), length, &full[0], nullptr);
    if (written == 0 || written >= length)
        return canonical;
    full.resize(written);
    return full;
}

std::wstring FolderOf(const std::wstring& path)
{
    const size_t cut = path.find_last_of(L"/\\");
    if (cut == std::wstring::npos)
        return path.size() >= 2 && path[1] == L':' ? path.substr(0, 2) : L".";
    return path.substr(0, cut == 0 || (cut == 2 && path[1] == L':') ? cut + 1 : cut);
}

// A file of a short name of its own in folder, created only where no file
// of that name exists yet (GetTempFileNameW does the same, but Wine does not
// always report its failure as Windows does): its handle, or
// INVALID_HANDLE_VALUE with the system's reason for the failure of the
// creation itself.
HANDLE CreateNewFile(const std::wstring& folder, DWORD flags, std::wstring& path)
{
    static unsigned long state = 0;
    if (state == 0)
    {
        LARGE_INTEGER now;
        ::QueryPerformanceCounter(&now);
        state = static_cast<unsigned long>(now.QuadPart) ^ (::GetCurrentProcessId() << 16);
    }
    const std::wstring joined =
        folder.empty() || folder.back() == L'\\' || folder.back() == L'/' ? folder : folder + L"\\";
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        state = state * 1103515245ul + 12345ul;
        wchar_t name[24];
        ::swprintf(name, 24, L".lumbrake-%06lx", (state >> 8) & 0xfffffful);
        path = joined + name;
        const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, flags, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            return file;
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return INVALID_HANDLE_VALUE;
    }
    ::SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

} // namespace

ReplaceResult ReplaceFileContent(const std::string& requested, const void* data, size_t size)
{
    const std::wstring name = Wide(requested);
    if (name.empty())
        return ReplaceResult::OPEN_FAILED;
    const std::wstring path = FullPath(name);
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    // A folder or a read-only file in the way must fail as opening it would.
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
    {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return ReplaceResult::OPEN_FAILED;
    }

    // A short name of its own beside the target.
    std::wstring temporaryPath;
    const HANDLE file = CreateNewFile(FolderOf(path), FILE_ATTRIBUTE_NORMAL, temporaryPath);
    if (file == INVALID_HANDLE_VALUE)
        return ReplaceResult::OPEN_FAILED;
    const wchar_t* const temporary = temporaryPath.c_str();
    // A write may take less than it was given (a file size limit, a disk
    // that fills up): the next one then fails and says why.
    const char* bytes = static_cast<const char*>(data);
    bool complete = true;
    for (size_t left = size; complete && left > 0;)
    {
        DWORD written = 0;
        complete = ::WriteFile(file, bytes, DWORD(left), &written, nullptr) != 0;
        if (complete && written == 0)
        {
            ::SetLastError(ERROR_DISK_FULL);
            complete = false;
        }
        bytes += written;
        left -= written;
    }
    const DWORD writeError = complete ? 0 : ::GetLastError();
    const bool closed = ::CloseHandle(file) != 0;
    if (!complete)
        ::SetLastError(writeError); // the write's reason, not the close's
    complete = complete && closed;
    // ReplaceFileW keeps the old file's attributes and security; a new
    // portrait is simply moved into place.
    if (complete && (attributes == INVALID_FILE_ATTRIBUTES
                         ? ::MoveFileExW(temporary, path.c_str(), MOVEFILE_WRITE_THROUGH)
                         : ::ReplaceFileW(path.c_str(), temporary, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                                          nullptr)))
        return ReplaceResult::OK;
    const DWORD error = ::GetLastError();
    ::DeleteFileW(temporary);
    ::SetLastError(error);
    return ReplaceResult::WRITE_FAILED;
}

unsigned long MakeFolder(const std::string& path)
{
    const std::wstring name = Wide(path);
    if (name.empty())
        return ERROR_INVALID_NAME;
    return ::CreateDirectoryW(FullPath(name).c_str(), nullptr) ? 0 : ::GetLastError();
}

unsigned long FolderWriteError(const std::string& folder)
{
    const std::wstring name = Wide(folder);
    if (name.empty())
        return ERROR_INVALID_NAME;
    std::wstring probe;
    const HANDLE file = CreateNewFile(FullPath(name), FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, probe);
    if (file == INVALID_HANDLE_VALUE)
        return ::GetLastError();
    ::CloseHandle(file); // which removes it
    return 0;
}

std::vector<std::string> CommandLineNames(int, char**)
{
    // main's narrow arguments are in the ANSI code page, which cannot hold
    // every name: the wide command line can.
    std::vector<std::string> names;
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    for (int i = 0; arguments && i < count; ++i)
        names.push_back(Utf8(arguments[i]));
    ::LocalFree(arguments);
    return names;
}

std::string RealName(const std::string& name)
{
    // The player knows the place by the name Windows gives it.
    return name;
}

FILE* OpenForReading(const std::string& name)
{
    const std::wstring wide = Wide(name);
    return wide.empty() ? nullptr : ::_wfopen(wide.c_str(), L"rb");
}

const char* const ERROR_LOG_MODE = "wt";

const PathRules HOST_PATHS = WINDOWS_PATHS;
