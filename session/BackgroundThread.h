// A thread of the window's own for work that would freeze it: one job at a
// time, each with a flag of its own that asks it to stop.  A new job asks
// the one under way to stop and runs once it has returned; a job that has
// not started yet is simply dropped.  The thread starts with the first job,
// so a window that never asks for one has none, and it is joined when the
// object goes, after the job under way has been asked to stop.
//
// A job hands its results back itself (the window's code posts them to its
// own thread), and whoever receives them checks that they still answer what
// the window shows: a job asked to stop may already have handed in its last.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class BackgroundThread {
public:
    using Job = std::function<void(const std::atomic<bool>& stop)>;

    BackgroundThread() = default;
    ~BackgroundThread();
    BackgroundThread(const BackgroundThread&) = delete;
    BackgroundThread& operator=(const BackgroundThread&) = delete;

    // Runs `job` in place of whatever was asked before.
    void Run(Job job);
    // Asks the job under way to stop and drops the one waiting.
    void Stop();

private:
    void Loop();
    // With mutex_ held.
    void StopLocked();

    std::mutex mutex_;
    std::condition_variable wake_;
    Job waiting_;
    std::atomic<bool>* running_ = nullptr;  // the stop flag of the job under way
    bool closing_ = false;
    std::thread thread_;
};
