/*
 * Carries questions from the game's cell array to the strong player's search and its answers back.
 * Solve and Think follow the same path: check the side, age the table, set the limit, then read,
 * search and convert with the templates for the board's size. The table belongs to the player and
 * is used again from one question to the next.
 */
#include "strong.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "position.h"
#include "strong/player.h"

namespace reversi {

namespace {

template <int N>
using Set = typename strong::Geometry<N>::Set;

// Returns the stones of the side first, then the opponent's; an empty square is in neither set.
template <int N>
std::pair<Set<N>, Set<N>> Read(const Engine& position, char side) {
    using G = strong::Geometry<N>;
    Set<N> mine{}, theirs{};
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const char cell = position.Cell(x, y);
            if (cell == side)
                mine |= G::One(G::Square(x, y));
            else if (cell == Opponent(side))
                theirs |= G::One(G::Square(x, y));
        }
    return {mine, theirs};
}

template <int N>
StrongAnswer Answer(const strong::Choice& choice) {
    StrongAnswer answer;
    answer.kind = choice.kind == strong::Choice::Kind::Move   ? StrongAnswer::Kind::Move
                  : choice.kind == strong::Choice::Kind::Pass ? StrongAnswer::Kind::Pass
                                                              : StrongAnswer::Kind::GameOver;
    // A negative number means no square, and answer.square then keeps its initial value.
    if (choice.square >= 0)
        answer.square = {strong::Geometry<N>::X(choice.square), strong::Geometry<N>::Y(choice.square)};
    // An exact score is passed on as it is; an estimate is divided down with its fraction kept, so
    // one and a half times ScorePerDisc becomes 1.5.
    answer.score = choice.exact ? choice.score : static_cast<double>(choice.score) / strong::ScorePerDisc;
    answer.exact = choice.exact;
    answer.depth = choice.depth;
    answer.nodes = choice.nodes;
    answer.complete = choice.complete;
    return answer;
}

// Called before NextAge, so a refused side leaves the table untouched.
void CheckSide(char side) {
    if (side != Black && side != White) throw std::invalid_argument("side must be 'B' or 'W'");
}

}  // namespace

StrongPlayer::StrongPlayer(std::size_t tableMegabytes, int threads)
    : table_(std::make_unique<strong::Table>(tableMegabytes)) {
    // The library may report 0 when it cannot tell the number of cores, hence the minimum of one
    // thread.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    table_->SetThreads(threads > 0 ? threads : std::max(cores, 1));
}
// Defined where strong::Table is complete, as its unique_ptr needs for deletion.
StrongPlayer::~StrongPlayer() = default;

StrongAnswer StrongPlayer::Solve(const Engine& position, char side, const std::atomic<bool>* cancel) {
    CheckSide(side);
    table_->NextAge();
    // The latest time the clock can express stands for no deadline, which leaves cancel to stop
    // the search early.
    const strong::Limit limit(strong::Limit::Clock::time_point::max(), cancel);
    return detail::WithSize(position.BoardSize(), [&](auto n) {
        const auto [mine, theirs] = Read<n>(position, side);
        return Answer<n>(strong::Player<n>(*table_).Solve(mine, theirs, limit));
    });
}

StrongAnswer StrongPlayer::Think(const Engine& position, char side, std::chrono::milliseconds budget,
                                 const std::atomic<bool>* cancel) {
    CheckSide(side);
    table_->NextAge();
    // The deadline is fixed before the board is read, so that work counts against the budget.
    const strong::Limit limit(strong::Limit::Clock::now() + budget, cancel);
    return detail::WithSize(position.BoardSize(), [&](auto n) {
        const auto [mine, theirs] = Read<n>(position, side);
        return Answer<n>(strong::Player<n>(*table_).Think(mine, theirs, budget, limit));
    });
}

}  // namespace reversi
