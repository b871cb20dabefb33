/*
 * Jobs pass from callers to one worker loop through a single waiting slot; the slot, the closing
 * flag and the pointer to the current job's stop flag are touched only under the mutex.
 */
#include "session/BackgroundThread.h"

#include <utility>

BackgroundThread::~BackgroundThread() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        StopLocked();
    }
    wake_.notify_all();
    // Joined with the mutex released, since the loop must take it again to see closing_ and
    // return.
    if (thread_.joinable()) thread_.join();
}

void BackgroundThread::Run(Job job) {
    {
        std::lock_guard lock(mutex_);
        StopLocked();
        waiting_ = std::move(job);
        if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    }
    wake_.notify_all();
}

void BackgroundThread::Stop() {
    std::lock_guard lock(mutex_);
    StopLocked();
}

void BackgroundThread::StopLocked() {
    if (running_) running_->store(true);
    waiting_ = nullptr;
}

void BackgroundThread::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return closing_ || waiting_; });
        if (closing_) return;
        const Job job = std::exchange(waiting_, nullptr);
        std::atomic<bool> stop = false;
        // The flag is a local of this loop, so running_ is set and cleared under the mutex;
        // StopLocked would otherwise write to a flag that is gone.
        running_ = &stop;
        lock.unlock();
        job(stop);
        lock.lock();
        running_ = nullptr;
    }
}
