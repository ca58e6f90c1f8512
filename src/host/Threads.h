// SPDX-License-Identifier: MIT
// Where the program's threads come from: how many cores it may run on,
// and starting a job on a thread of its own without an exception where
// the system refuses one. host/posix/CoresPosix.cpp and
// host/msw/CoresMsw.cpp count the cores; Threads.cpp starts the threads.
#ifndef LUMBRAKE_HOST_THREADS_H
#define LUMBRAKE_HOST_THREADS_H

#include <functional>
#include <thread>

// The cores this process may run on (its affinity: under taskset -c 0,1
// two, whatever the machine has), at least one.
unsigned Cores();

// Starts job on a thread of its own, kept in thread; false, and nothing
// started, where the system refuses one.
bool StartThread(std::thread& thread, std::function<void()> job);

// Starts job on a thread of its own, kept in thread; where the system
// refuses one, runs it on the calling thread before returning, and thread
// stays empty.
void StartOrRun(std::thread& thread, std::function<void()> job);

#endif
