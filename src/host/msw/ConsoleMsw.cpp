// SPDX-License-Identifier: MIT
// The console on Windows: text for a player who started the program from
// one, in the console's own characters.
#include "host/Console.h"

#include <windows.h>

namespace
{

std::wstring Wide(const std::string& text)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), &wide[0], length);
    return wide;
}

// Output redirected to a file or a pipe (a script, a test, Wine started
// from a terminal) takes the bytes as they are.
bool WriteToGivenOutput(const std::string& text)
{
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE)
        return false;
    const DWORD type = GetFileType(output);
    if (type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE)
        return false;
    DWORD written = 0;
    return WriteFile(output, text.data(), DWORD(text.size()), &written, nullptr) && written == text.size();
}

// A window program has no console; the command prompt it was started from
// has one it may borrow.
bool WriteToParentConsole(const std::string& text)
{
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return false;
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        return false;
    // The prompt is already shown: start on a line of its own.
    const std::wstring wide = Wide("\n" + text);
    DWORD written = 0;
    const bool done = WriteConsoleW(console, wide.data(), DWORD(wide.size()), &written, nullptr);
    CloseHandle(console);
    return done;
}

} // namespace

bool ShowCommandLineText(const std::string& text)
{
    if (WriteToGivenOutput(text) || WriteToParentConsole(text))
        return true;
    return MessageBoxW(nullptr, Wide(text).c_str(), L"Lumbrake", MB_OK | MB_ICONINFORMATION) != 0;
}
