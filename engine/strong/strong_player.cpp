#include "strong_player.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "backend.h"
#include "cpu.h"

namespace reversi {

StrongPlayer::StrongPlayer(std::size_t tableMegabytes, int threads, Build build) {
    const int cores = std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
    threads = threads > 0 ? threads : cores;
    portable_ = strong::portable::MakeBackend(tableMegabytes, threads);
    if (build == Build::Fastest && strong::FastBuildRuns()) fast_ = strong::fast::MakeBackend(tableMegabytes, threads);
}

strong::Backend& StrongPlayer::For(const Position& position, Side side) {
    if (side != Side::Black && side != Side::White) throw std::invalid_argument("side must be black or white");
    return fast_ && fast_->Plays(position.BoardSize()) ? *fast_ : *portable_;
}

StrongPlayer::~StrongPlayer() = default;

StrongAnswer StrongPlayer::Solve(const Position& position, Side side, const std::atomic<bool>* cancel) {
    return For(position, side).Solve(position, side, cancel);
}

StrongAnswer StrongPlayer::Think(const Position& position, Side side, std::chrono::milliseconds budget,
                                 const std::atomic<bool>* cancel) {
    return For(position, side).Think(position, side, budget, cancel);
}

std::vector<StrongRating> StrongPlayer::RateMoves(const Position& position, Side side, std::chrono::milliseconds budget,
                                                  const std::atomic<bool>* cancel) {
    return For(position, side).RateMoves(position, side, budget, cancel);
}

void StrongPlayer::RateInRounds(const Position& position, Side side, std::chrono::milliseconds total,
                                const RoundSeen& seen, const std::atomic<bool>* cancel,
                                std::chrono::milliseconds first) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + total;
    for (std::chrono::milliseconds round = first;; round *= 2) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        const auto budget = std::max(std::min(round, left), std::chrono::milliseconds(1));
        const std::vector<StrongRating> ratings = RateMoves(position, side, budget, cancel);
        if (cancel && cancel->load()) return;
        const bool last = Clock::now() >= end || std::ranges::all_of(ratings, &StrongRating::exact);
        seen(ratings, last);
        if (last) return;
    }
}

}  // namespace reversi
