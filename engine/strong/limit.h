// When a search must stop: at a deadline, or when someone else says so (a
// player who takes the move back, a window that closes).
#pragma once

#include <atomic>
#include <chrono>

#include "isa.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

class Limit {
public:
    using Clock = std::chrono::steady_clock;

    // No deadline and no one to cancel: search to the end.
    Limit() = default;
    Limit(Clock::time_point deadline, const std::atomic<bool>* cancel) : deadline_(deadline), cancel_(cancel) {}

    bool Reached() const {
        if (stopped_.load(std::memory_order_relaxed)) return true;
        if ((cancel_ != nullptr && cancel_->load(std::memory_order_relaxed)) || Clock::now() >= deadline_) {
            stopped_.store(true, std::memory_order_relaxed);
            return true;
        }
        return false;
    }
    // Stops every search that watches this limit.
    void Stop() const { stopped_.store(true, std::memory_order_relaxed); }
    Clock::time_point Deadline() const { return deadline_; }

private:
    Clock::time_point deadline_ = Clock::time_point::max();
    const std::atomic<bool>* cancel_ = nullptr;
    mutable std::atomic<bool> stopped_{false};
};

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
