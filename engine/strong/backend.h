// What StrongPlayer asks of the strong player's search: one implementation
// for each build of it (isa.h).
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>

#include "strong_player.h"
#include "isa.h"
#include "reach.h"

namespace reversi::strong {

// This build's namespace is inline wherever it is opened; it is opened here
// first, so that naming the builds below does not open it otherwise.
inline namespace REVERSI_STRONG_ISA {}

class Backend {
public:
    virtual ~Backend() = default;
    virtual StrongAnswer Solve(const Position& position, Side side, const std::atomic<bool>* cancel) = 0;
    virtual StrongAnswer Think(const Position& position, Side side, std::chrono::milliseconds budget,
                               const std::atomic<bool>* cancel, const Reach& reach) = 0;
    virtual StrongJudgement Judge(const Position& position, Side side, const StrongEffort& effort,
                                  const std::atomic<bool>* cancel) = 0;
    virtual std::vector<StrongRating> RateMoves(const Position& position, Side side, std::chrono::milliseconds budget,
                                                const std::atomic<bool>* cancel, const Reach& reach) = 0;
};

namespace portable {
std::unique_ptr<Backend> MakeBackend(std::size_t tableMegabytes, int threads);
}
namespace fast {
std::unique_ptr<Backend> MakeBackend(std::size_t tableMegabytes, int threads);
}

// The build `build` asks for where it is made and the processor runs it,
// else the one for any processor, with `threads` searching at once.
std::unique_ptr<Backend> MakeBackend(StrongPlayer::Build build, std::size_t tableMegabytes, int threads);

}  // namespace reversi::strong
