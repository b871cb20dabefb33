// A thread of a test narrowed to some of the processors the test may use,
// as `taskset` narrows a whole program, with no privilege needed: the
// threads it starts inherit its affinity.
#pragma once

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>
#include <vector>

namespace reversi::testing {

// The processors of this thread's affinity, at most `most` of them.
inline std::vector<int> SomeOfOurProcessors(int most) {
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(::sched_getaffinity(0, sizeof set, &set), 0);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE && static_cast<int>(cpus.size()) < most; ++cpu)
        if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
    return cpus;
}

// Runs `f` on a thread of its own whose affinity is `cpus`, as `taskset`
// would set it for a whole program: the threads it starts inherit it.
template <class F>
void OnProcessors(const std::vector<int>& cpus, F&& f) {
    std::thread([&] {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (const int cpu : cpus) CPU_SET(cpu, &set);
        ASSERT_EQ(::sched_setaffinity(0, sizeof set, &set), 0);
        f();
    }).join();
}

}  // namespace reversi::testing
