#include "greedy.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "../processors.h"
#include "lookahead.h"

namespace reversi {

using detail::IsSide;
using detail::Lines;
using detail::Me;

namespace {

// Runs job(0) .. job(count - 1) on the processors this process may use.  Each job writes
// only its own result, and the caller reads the results after every thread
// has finished, so what is computed never depends on the timing.
template <class Job>
void RunAll(int count, bool worthThreads, const Job& job) {
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int i = next++; i < count; i = next++) job(i);
    };
    std::vector<std::thread> helpers;
    if (worthThreads) {
        const int wanted = std::min(UsableProcessors(), count) - 1;
        helpers.reserve(static_cast<std::size_t>(std::max(wanted, 0)));
        try {
            for (int t = 0; t < wanted; ++t) helpers.emplace_back(work);
        } catch (const std::system_error&) {
            // No thread to spare: the threads already started and this one
            // share the work.
        }
    }
    work();
    for (std::thread& t : helpers) t.join();
}

// Starting a thread costs some tens of microseconds; below about half a
// millisecond of look-ahead the computer answers as soon alone.
bool WorthThreads(int candidates, long long plies, int empty, int totalCells) {
    // A look-ahead ends once the board is full or stuck: at most about two
    // plies per empty square.
    const long long longest = std::min(plies, 2LL * empty + 2);
    return candidates > 1 && static_cast<long long>(candidates) * longest * totalCells > 400'000;
}

// The computer's choice among the rated squares in scan order: the first of
// the best above 0, as a move that gains is always preferred, else the first
// of the best of the rest above -100000, a floor no rating comes near.
std::optional<Square> Choose(const std::vector<RatedSquare>& rated) {
    int bestPositive = 0;
    int bestOther = -100000;
    std::optional<Square> positive, other;
    for (const RatedSquare& r : rated) {
        if (r.rating > 0 && r.rating > bestPositive) {
            bestPositive = r.rating;
            positive = r.square;
        }
        if (r.rating <= 0 && r.rating > bestOther) {
            bestOther = r.rating;
            other = r.square;
        }
    }
    return positive ? positive : other;
}

}  // namespace

namespace greedy {

MoveRatings RateMoves(const Position& board, Side side, int depth) {
    if (!IsSide(side)) throw std::invalid_argument("side must be black or white");
    MoveRatings result;
    if (board.BoardSize() == 0) return result;
    const int totalCells = board.BoardSize() * board.BoardSize();
    WithSize(board.BoardSize(), [&](auto n) {
        using L = Lines<n>;
        const auto position = detail::Read<n>(board.Cells(), Stone(side));
        detail::FlipCounts<n> flips{};
        const auto moves = detail::Moves<Me>(position, &flips);

        // The legal squares in scan order, rated by their captures and
        // weights, then refined by the look-ahead.
        result.squares.reserve(static_cast<std::size_t>(moves.Count()));
        moves.ForEach([&](int square) {
            result.squares.push_back({{L::X(square), L::Y(square)}, 2 * flips[square] + detail::Weights<n>[square]});
        });
        if (depth > 0) {
            const long long plies = detail::LookAheadPlies(totalCells, depth);
            const int empty = totalCells - position.Stones();
            const int count = static_cast<int>(result.squares.size());
            RunAll(count, WorthThreads(count, plies, empty, totalCells), [&](int c) {
                RatedSquare& candidate = result.squares[c];
                const int square = L::Square(candidate.square.x, candidate.square.y);
                candidate.rating =
                    static_cast<int>(flips[square] + detail::LookAhead(position, square, candidate.rating, plies));
            });
        }
    });
    result.choice = Choose(result.squares);
    return result;
}

std::optional<Square> ComputerMove(Position& position, Side side, int depth) {
    const std::optional<Square> choice = RateMoves(position, side, depth).choice;
    if (choice) position.PlaceStone(side, choice->x, choice->y);
    return choice;
}

}  // namespace greedy

}  // namespace reversi
