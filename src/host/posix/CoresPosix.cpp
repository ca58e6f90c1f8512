// SPDX-License-Identifier: MIT
// The cores the process may run on, on Linux: its affinity, as taskset
// sets it.
#include "host/Threads.h"

#include <sched.h>

#include <algorithm>

unsigned Cores()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return unsigned(std::max(1, CPU_COUNT(&allowed)));
    return std::max(1u, std::thread::hardware_concurrency());
}
