// How the exact solver's threads share one solve: young brothers wait.
//
// Every window the solver asks about is a null window, and its moves are
// ordered well enough that a node cut off at all is cut off by its first
// move about nineteen times in twenty.  So a node whose first moves did
// not cut it off is almost surely one whose every move must be searched,
// and its other moves can go to other threads with little work lost: the
// node is split, each idle thread takes the next move, and the first to
// prove a move good enough stops the others.
//
// The thread that split a node waits, when its moves are all taken, for
// those who took the last ones; meanwhile it takes moves of the nodes they
// split in turn, the only work whose end it waits for.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "score.h"
#include "search_board.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

// One node's moves after its first few, shared out.  It lives in the frame
// of the thread that split the node, which keeps the positions it points
// to and outlasts every thread that joins it.
template <SearchBoard B>
class Split {
public:
    struct Move {
        const typename B::Position* position;  // the opponent to move
        const typename B::Set* replies;        // the opponent's moves there
        int square;
    };

    // A node of `empties`, searched with the null window (alpha, alpha + 1),
    // within the move of `parent` (none at the root) that its thread searches.
    Split(const Split* parent, int alpha, int empties) : parent_(parent), alpha_(alpha), empties_(empties) {}

    void Add(const typename B::Position& position, const typename B::Set& replies, int square) {
        moves_[static_cast<std::size_t>(count_++)] = {&position, &replies, square};
    }

    // The next move no thread has taken, or none.
    const Move* Take() {
        if (cut_.load(std::memory_order_relaxed)) return nullptr;
        const int i = next_.fetch_add(1, std::memory_order_relaxed);
        return i < count_ ? &moves_[static_cast<std::size_t>(i)] : nullptr;
    }
    bool HasWork() const {
        return !cut_.load(std::memory_order_relaxed) && next_.load(std::memory_order_relaxed) < count_;
    }

    // A move's score from the node's view; true when it cuts the node off.
    bool Offer(int score, int square) {
        const std::uint32_t packed =
            static_cast<std::uint32_t>(score + Bias) << 16 | static_cast<std::uint32_t>(square);
        std::uint32_t held = best_.load(std::memory_order_relaxed);
        while (packed > held && !best_.compare_exchange_weak(held, packed, std::memory_order_relaxed)) {
        }
        if (score <= alpha_) return false;
        cut_.store(true, std::memory_order_relaxed);
        return true;
    }
    // The best score offered and its move, once no one searches here.
    int Best() const { return static_cast<int>(best_.load(std::memory_order_relaxed) >> 16) - Bias; }
    int BestSquare() const { return static_cast<int>(best_.load(std::memory_order_relaxed) & 0xFFFF); }

    // Whether the work here is wasted: this node or one it lies under is
    // cut off.
    bool Stopped() const {
        for (const Split* s = this; s != nullptr; s = s->parent_)
            if (s->cut_.load(std::memory_order_relaxed)) return true;
        return false;
    }
    bool Under(const Split* other) const {
        for (const Split* s = this; s != nullptr; s = s->parent_)
            if (s == other) return true;
        return false;
    }

    int Alpha() const { return alpha_; }
    int Empties() const { return empties_; }

    // Another thread joins, or leaves; the node's own waits while any is
    // here.  What a leaving thread offered is seen by the one that waits.
    void Join() { helping_.fetch_add(1, std::memory_order_relaxed); }
    void Leave() { helping_.fetch_sub(1, std::memory_order_release); }
    bool Helped() const { return helping_.load(std::memory_order_acquire) > 0; }

private:
    static constexpr int Bias = 1 << 15;  // scores as unsigned numbers, in order

    const Split* parent_;
    int alpha_;
    int empties_;
    std::array<Move, B::Cells> moves_;
    int count_ = 0;
    std::atomic<int> next_{0};
    std::atomic<bool> cut_{false};
    std::atomic<int> helping_{0};
    std::atomic<std::uint32_t> best_{static_cast<std::uint32_t>(Bias - Infinity) << 16};
};

// The nodes split at this moment, where idle threads find work.
template <SearchBoard B>
class Splits {
public:
    // `threads` search at once, all but one idle at first.
    explicit Splits(int threads) : idle_(threads - 1) {}

    // Whether a thread waits for work: a node is split only then.
    bool AnyIdle() const { return idle_.load(std::memory_order_relaxed) > 0; }
    // A thread starts (+1) or stops (-1) waiting for work.
    void Idle(int change) { idle_.fetch_add(change, std::memory_order_relaxed); }

    void Open(Split<B>* split) {
        std::lock_guard lock(mutex_);
        open_.push_back(split);
        count_.store(static_cast<int>(open_.size()), std::memory_order_relaxed);
    }
    // No thread joins `split` after this.
    void Close(Split<B>* split) {
        std::lock_guard lock(mutex_);
        open_.erase(std::find(open_.begin(), open_.end(), split));
        count_.store(static_cast<int>(open_.size()), std::memory_order_relaxed);
    }

    // A split node with moves left, joined (Split::Join), or none; with
    // `under`, only one that lies under it.  The one farthest from the end
    // is taken: its moves are the largest pieces of work.
    Split<B>* Join(const Split<B>* under = nullptr) {
        if (count_.load(std::memory_order_relaxed) == 0) return nullptr;
        std::lock_guard lock(mutex_);
        Split<B>* best = nullptr;
        for (Split<B>* s : open_)
            if (s->HasWork() && (best == nullptr || s->Empties() > best->Empties()) &&
                (under == nullptr || s->Under(under)) && !s->Stopped())
                best = s;
        if (best != nullptr) best->Join();
        return best;
    }

    // A moment's wait for work, the processor kept: splits come and go
    // within microseconds.  `waits` counts this thread's waits since it
    // last found work; every so often the processor is offered to others,
    // for a machine with fewer processors than threads.
    static void Pause(int& waits) {
#if defined(__x86_64__)
        if (++waits % 256 != 0) {
            __builtin_ia32_pause();
            return;
        }
#endif
        std::this_thread::yield();
    }

private:
    std::mutex mutex_;
    std::vector<Split<B>*> open_;
    std::atomic<int> count_{0};
    std::atomic<int> idle_;
};

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
