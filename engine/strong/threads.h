// Helper threads for one piece of the strong player's work, always joined.
//
// Starting a thread can fail when the system has none to give.  The helpers
// started by then are kept and the calling thread works beside them, as it
// would with none.  However the caller leaves, by a return or an exception,
// the helpers are told to stop and joined first: a std::thread destroyed
// while it still runs ends the whole program.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "clock.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

// `Thread` is std::thread but for the tests, which make one that fails.
template <class Thread = std::thread>
class Helpers {
public:
    // `stop` tells every helper to finish what it does and return: a flag
    // they watch, a wake-up for those that wait.
    explicit Helpers(std::function<void()> stop) : stop_(std::move(stop)) {}
    ~Helpers() { Finish(); }
    Helpers(const Helpers&) = delete;
    Helpers& operator=(const Helpers&) = delete;

    // Runs work(0), work(1) … on up to `count` new threads; fewer when the
    // system refuses one.  Each thread has a copy of `work`, so a lambda
    // written in the call serves; what it refers to must outlive them.
    template <class Work>
    void Start(int count, const Work& work) {
        if (count <= 0) return;
        threads_.reserve(threads_.size() + static_cast<std::size_t>(count));
        for (int t = 0; t < count; ++t) {
            try {
                threads_.emplace_back([work, t] { work(t); });
            } catch (const std::system_error&) {
                return;
            } catch (const std::bad_alloc&) {
                return;
            }
        }
    }

    int Started() const { return static_cast<int>(threads_.size()); }

    // Tells the helpers to stop and waits until they have.
    void Finish() {
        if (finished_) return;
        finished_ = true;
        stop_();
        for (Thread& thread : threads_) thread.join();
    }

private:
    std::function<void()> stop_;
    std::vector<Thread> threads_;
    bool finished_ = false;
};

// Runs `work` on `threads` threads at once, sharing what they learn through
// the table; the calling thread's answer is the one returned, with the
// nodes of all, and the helpers stop when it has it.  work(limit) returns
// something with a count of `nodes`.
template <class Work>
auto OnEveryThread(int threads, const Limit& limit, Work&& work) {
    const int helpers = threads - 1;
    if (helpers <= 0) return work(limit);
    std::atomic<bool> done{false};
    const Limit helperLimit(limit.Deadline(), &done);
    std::vector<std::uint64_t> nodes(static_cast<std::size_t>(helpers));
    Helpers<> running([&] { done.store(true, std::memory_order_relaxed); });
    running.Start(helpers, [&](int t) { nodes[static_cast<std::size_t>(t)] = work(helperLimit).nodes; });
    auto result = work(limit);
    running.Finish();
    for (const auto n : nodes) result.nodes += n;
    return result;
}

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
