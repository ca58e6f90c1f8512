// SPDX-License-Identifier: MIT
// The console on Linux: standard output and error, as they are.
#include "host/Console.h"

#include <cstdio>

bool ShowCommandLineText(const std::string& text)
{
    // Flushing here reports a failed write that buffering would otherwise hide.
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}
