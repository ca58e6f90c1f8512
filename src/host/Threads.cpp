// SPDX-License-Identifier: MIT
#include "host/Threads.h"

#include <system_error>
#include <utility>

bool StartThread(std::thread& thread, std::function<void()> job)
{
    try
    {
        thread = std::thread(std::move(job));
        return true;
    }
    catch (const std::system_error&)
    {
        return false;
    }
}

void StartOrRun(std::thread& thread, std::function<void()> job)
{
    // The job is kept to be run here: a thread that was refused never took it.
    std::function<void()> kept = job;
    if (!StartThread(thread, std::move(job)))
        kept();
}
