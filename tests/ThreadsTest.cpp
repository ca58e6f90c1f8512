// SPDX-License-Identifier: MIT
// Where the program's threads come from: the cores it may run on, and a job
// that still runs when the system refuses it a thread.
#include "host/Threads.h"

#include <gtest/gtest.h>

#include <memory>

#include <pthread.h>
#include <sched.h>

namespace
{

// The calling thread's cores, as taskset would set them, for the test's
// span.
class PinnedToCores
{
public:
    explicit PinnedToCores(int count)
    {
        sched_getaffinity(0, sizeof m_before, &m_before);
        cpu_set_t pinned;
        CPU_ZERO(&pinned);
        for (int core = 0, taken = 0; core < CPU_SETSIZE && taken < count; ++core)
            if (CPU_ISSET(core, &m_before))
            {
                CPU_SET(core, &pinned);
                ++taken;
            }
        m_pinned = sched_setaffinity(0, sizeof pinned, &pinned) == 0;
    }
    ~PinnedToCores() { sched_setaffinity(0, sizeof m_before, &m_before); }
    bool Pinned() const { return m_pinned; }

private:
    cpu_set_t m_before;
    bool m_pinned = false;
};

// Threads the system refuses: each asks for a stack larger than memory.
class NoThreadsToBeHad
{
public:
    NoThreadsToBeHad()
    {
        pthread_getattr_default_np(&m_before);
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        pthread_attr_setstacksize(&huge, size_t(1) << 46);
        pthread_setattr_default_np(&huge);
        pthread_attr_destroy(&huge);
    }
    ~NoThreadsToBeHad()
    {
        pthread_setattr_default_np(&m_before);
        pthread_attr_destroy(&m_before);
    }

private:
    pthread_attr_t m_before;
};

TEST(Threads, CoresAreThoseTheProcessMayRunOn)
{
    const unsigned all = Cores();
    EXPECT_GE(all, 1u);
    for (int count : {1, 2})
    {
        if (unsigned(count) > all)
            continue;
        const PinnedToCores pinned(count);
        ASSERT_TRUE(pinned.Pinned());
        EXPECT_EQ(Cores(), unsigned(count)) << "pinned to " << count;
    }
    EXPECT_EQ(Cores(), all);
}

TEST(Threads, AJobRunsOnAThreadOrHereWhenNoneIsToBeHad)
{
    const std::thread::id here = std::this_thread::get_id();
    for (bool refused : {false, true})
    {
        std::thread::id ranOn;
        std::thread thread;
        {
            const std::unique_ptr<NoThreadsToBeHad> noThreads(refused ? new NoThreadsToBeHad : nullptr);
            StartOrRun(thread, [&] { ranOn = std::this_thread::get_id(); });
        }
        EXPECT_EQ(thread.joinable(), !refused) << (refused ? "refused" : "given");
        if (thread.joinable())
            thread.join();
        EXPECT_EQ(ranOn == here, refused) << (refused ? "refused" : "given");

        // Without running it here where it is refused.
        bool ran = false;
        {
            const std::unique_ptr<NoThreadsToBeHad> noThreads(refused ? new NoThreadsToBeHad : nullptr);
            EXPECT_EQ(StartThread(thread, [&] { ran = true; }), !refused);
        }
        if (thread.joinable())
            thread.join();
        EXPECT_EQ(ran, !refused);
    }
}

} // namespace
