// SPDX-License-Identifier: MIT
// The cores the process may run on, on Windows: its affinity mask.
#include "host/Threads.h"

#include <windows.h>

#include <algorithm>
#include <bitset>

unsigned Cores()
{
    DWORD_PTR process = 0, system = 0;
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0)
        return unsigned(std::bitset<sizeof(DWORD_PTR) * 8>(process).count());
    return std::max(1u, std::thread::hardware_concurrency());
}
