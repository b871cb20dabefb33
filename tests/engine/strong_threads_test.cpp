// The strong player's helper threads on their own: a system that refuses a
// thread part-way, and a caller that leaves by an exception, while helpers
// wait for word as the exact solve's do; and how many it starts.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/strong.h"
#include "engine/strong/threads.h"
#include "tests/engine/affinity.h"

using reversi::strong::Helpers;

namespace {

// A thread that the system refuses once `Allowed` have been started.
struct RefusedThread {
    static inline int Allowed = 0;
    std::thread thread;

    template <class F>
    explicit RefusedThread(F&& f) {
        if (Allowed-- <= 0) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        thread = std::thread(std::forward<F>(f));
    }
    void join() { thread.join(); }
};

// Helpers that wait until they are told to stop, as the solve's wait for
// the next window, counting those that ran.
struct Waiting {
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::atomic<int> ran{0};

    void Stop() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
    }
    void Wait() {
        ++ran;
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return stop; });
    }
};

TEST(StrongThreads, ARefusedThreadLeavesTheStartedOnesToWorkAndBeJoined) {
    for (const int allowed : {0, 1, 2, 3}) {
        RefusedThread::Allowed = allowed;
        Waiting waiting;
        {
            Helpers<RefusedThread> helpers([&] { waiting.Stop(); });
            helpers.Start(3, [&](int) { waiting.Wait(); });
            EXPECT_EQ(helpers.Started(), std::min(allowed, 3));
            helpers.Finish();
        }
        EXPECT_EQ(waiting.ran, std::min(allowed, 3));
    }
}

TEST(StrongThreads, ACallerThatThrowsStopsAndJoinsItsHelpersFirst) {
    RefusedThread::Allowed = 2;
    Waiting waiting;
    const auto work = [&] {
        Helpers<RefusedThread> helpers([&] { waiting.Stop(); });
        helpers.Start(4, [&](int) { waiting.Wait(); });
        throw std::runtime_error("the caller's own work failed");
    };
    EXPECT_THROW(work(), std::runtime_error);
    EXPECT_EQ(waiting.ran, 2);
}

TEST(StrongThreads, EachHelperGetsItsOwnNumber) {
    std::vector<int> seen(4, 0);
    {
        Helpers<> helpers([] {});
        helpers.Start(4, [&](int t) { seen[static_cast<std::size_t>(t)] += 1; });
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 1, 1}));
}

// One thread for each processor the program may use, not for each of the
// machine's: under `taskset -c 0,1` two.  A count asked for is kept.
TEST(StrongThreads, OneForEachProcessorTheProgramMayUseUnlessTold) {
    const auto ours = reversi::testing::SomeOfOurProcessors(2);
    ASSERT_FALSE(ours.empty());
    reversi::testing::OnProcessors(ours, [&] {
        EXPECT_EQ(reversi::StrongPlayer(1).Threads(), static_cast<int>(ours.size()));
        EXPECT_EQ(reversi::StrongPlayer(1, 3).Threads(), 3);
    });
    reversi::testing::OnProcessors({ours[0]}, [] { EXPECT_EQ(reversi::StrongPlayer(1).Threads(), 1); });
}

}  // namespace
