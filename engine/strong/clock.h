// The strong player's clock: when a search must stop (a deadline, or
// someone else saying so: a player who takes the move back, a window that
// closes), and what a budget of time is worth.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <iterator>

#include "isa.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

class Limit {
public:
    using Clock = std::chrono::steady_clock;

    // No deadline and no one to cancel: search to the end.
    Limit() = default;
    Limit(Clock::time_point deadline, const std::atomic<bool>* cancel) : deadline_(deadline), cancel_(cancel) {}
    // `outer`'s limit, with a deadline no later than `deadline`.
    Limit(Clock::time_point deadline, const Limit& outer)
        : deadline_(std::min(deadline, outer.deadline_)), cancel_(outer.cancel_), stopped_(outer.stopped_.load()) {}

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

// How many empties an exact solve of `budget` usually finishes on a board
// of `cells` squares: each empty square makes it about three times longer,
// and a board of several words searches several times slower than one of
// one word.  Up to 5 by 5 the whole game is solved in a blink (5 by 5 from
// the start: about 300 k nodes), so every position is within reach.
//
// 6 by 6 is measured instead: the usual (median) time of a solve on two
// threads, in milliseconds, at 20 to 28 empties (the odd ones between the
// even ones measured); beyond them each empty fewer is taken as twice as
// quick, each empty more as two and a half times as slow, on the slow side
// of the measured growth.  The solve has five sixths of the budget (the
// search before it takes the rest), so a second reaches 24.
inline constexpr int WholeGameCells = 25;
inline constexpr int SixBySixCells = 36;
inline constexpr int SixBySixFirstMeasured = 20;
inline constexpr double SixBySixSolveMs[] = {100, 115, 130, 300, 550, 1100, 2300, 4500, 8000};
inline double SixBySixSolveTime(int empties) {
    constexpr int last = SixBySixFirstMeasured + static_cast<int>(std::size(SixBySixSolveMs)) - 1;
    if (empties < SixBySixFirstMeasured) return SixBySixSolveMs[0] / std::pow(2.0, SixBySixFirstMeasured - empties);
    if (empties > last) return SixBySixSolveMs[last - SixBySixFirstMeasured] * std::pow(2.5, empties - last);
    return SixBySixSolveMs[empties - SixBySixFirstMeasured];
}
inline int ExactReach(std::chrono::milliseconds budget, int cells) {
    if (cells <= WholeGameCells) return cells;
    const double ms = std::max<double>(1.0, static_cast<double>(budget.count()));
    if (cells == SixBySixCells) {
        int reach = 1;
        while (reach < cells && SixBySixSolveTime(reach + 1) <= ms * 5.0 / 6.0) ++reach;
        return reach;
    }
    const int reach = 18 + static_cast<int>(std::floor(std::log(ms / 50.0) / std::log(3.0)));
    return cells <= 64 ? reach : reach - 4;
}

// Whether another ply of deepening, begun now, will likely finish before
// the deadline: each takes a few times as long as all before it.
inline bool AnotherPlyFits(Limit::Clock::time_point start, Limit::Clock::time_point deadline) {
    return start + (Limit::Clock::now() - start) * 4 <= deadline;
}

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
