// The window's thread for long work (session/BackgroundThread.h) on its own:
// a job stopped and the next one started, a job that never started dropped
// for a newer one, and a thread that goes while a job runs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "session/BackgroundThread.h"

namespace {

// What the jobs did, in order, and a way to wait for it.
class Log {
public:
    void Add(const std::string& line) {
        {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
        }
        changed_.notify_all();
    }
    // Waits until `count` lines are in.
    std::vector<std::string> Wait(std::size_t count) {
        std::unique_lock lock(mutex_);
        const bool in = changed_.wait_for(lock, std::chrono::seconds(30), [&] { return lines_.size() >= count; });
        EXPECT_TRUE(in) << "only " << lines_.size() << " of " << count;
        return lines_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
};

// A job that runs until it is asked to stop, then says so.
BackgroundThread::Job UntilStopped(Log& log, const std::string& name) {
    return [&log, name](const std::atomic<bool>& stop) {
        log.Add(name + " started");
        while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        log.Add(name + " stopped");
    };
}

TEST(BackgroundThread, AStoppedJobEndsAndTheNextOneRuns) {
    Log log;
    BackgroundThread thread;
    thread.Run(UntilStopped(log, "first"));
    log.Wait(1);
    thread.Stop();
    log.Wait(2);
    thread.Run([&](const std::atomic<bool>&) { log.Add("second ran"); });
    EXPECT_EQ(log.Wait(3), (std::vector<std::string>{"first started", "first stopped", "second ran"}));
}

TEST(BackgroundThread, ANewJobStopsTheOneUnderWayAndDropsTheOneWaiting) {
    Log log;
    std::mutex gate;
    std::unique_lock closed(gate);
    BackgroundThread thread;
    // The first job, once asked to stop, waits for the gate before it
    // returns, so that both later jobs are asked for while it runs.
    thread.Run([&](const std::atomic<bool>& stop) {
        log.Add("first started");
        while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::lock_guard wait(gate);
        log.Add("first stopped");
    });
    log.Wait(1);
    thread.Run([&](const std::atomic<bool>&) { log.Add("second ran"); });
    thread.Run([&](const std::atomic<bool>&) { log.Add("third ran"); });
    closed.unlock();
    EXPECT_EQ(log.Wait(3), (std::vector<std::string>{"first started", "first stopped", "third ran"}));
}

TEST(BackgroundThread, GoingAwayStopsTheJobUnderWay) {
    Log log;
    {
        BackgroundThread thread;
        thread.Run(UntilStopped(log, "job"));
        log.Wait(1);
    }
    EXPECT_EQ(log.Wait(2), (std::vector<std::string>{"job started", "job stopped"}));
    // A thread that never had a job goes at once.
    BackgroundThread idle;
}

}  // namespace
