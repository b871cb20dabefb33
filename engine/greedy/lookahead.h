// The computer player's look-ahead, internal to engine/: after a candidate
// move both sides play their greedy best, one move a ply, on a copy of the
// position; it is not a tree search.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "../rules/movegen.h"
#include "weights.h"

namespace reversi::detail {

// One greedy ply for the mover: the best rating among its moves, twice the
// captures plus the weight, is added to `total` for my side and subtracted
// for the other, and the move is played.  Returns false for a pass: no move
// rates above 0.  `flips` is all zero on entry and left so.
template <Mover M, int N>
bool GreedyPly(Position<N>& position, FlipCounts<N>& flips, long long& total) {
    constexpr int Cells = Lines<N>::Cells;
    std::array<std::int16_t, Cells> squares;
    int count = 0;
    ForEachCapture<M>(position, [&](int square, int run) {
        squares[count] = static_cast<std::int16_t>(square);
        count += flips[square] == 0;
        flips[square] += static_cast<std::uint16_t>(run);
    });
    // The squares come in no particular order, so among equal ratings the
    // lowest square number, the first in scan order, wins: the best key,
    // rating above square number turned round, picks both at once and needs
    // no branch.  Keys below Rated belong to ratings of 0 or less, which no
    // move is played for.
    constexpr int Rated = 1024;
    static_assert(Cells < Rated);
    int bestKey = Rated - 1;
    for (int i = 0; i < count; ++i) {
        const int square = squares[i];
        const int r = 2 * flips[square] + Weights<N>[square];
        flips[square] = 0;
        bestKey = std::max(bestKey, r * Rated + (Rated - 1 - square));
    }
    const int best = bestKey < Rated ? 0 : bestKey / Rated;
    const int choice = bestKey < Rated ? -1 : Rated - 1 - bestKey % Rated;
    total += M == Me ? best : -best;
    if (choice < 0) return false;
    Place<M>(position, choice);
    return true;
}

// My side plays `square`, then both sides play their greedy best for at most
// `plies` plies, the other side first; returns `start` with my plies' ratings
// added and the other side's taken off.  Once both sides have passed in a
// row the position can no longer change and every ply left would add
// nothing, so the walk stops there.
template <int N>
long long LookAhead(Position<N> position, int square, long long start, long long plies) {
    Place<Me>(position, square);
    FlipCounts<N> flips{};
    long long total = start;
    int passesInARow = 0;
    for (long long ply = 0; ply < plies && passesInARow < 2; ++ply) {
        const bool moved =
            ply % 2 == 0 ? GreedyPly<Them>(position, flips, total) : GreedyPly<Me>(position, flips, total);
        passesInARow = moved ? 0 : passesInARow + 1;
    }
    return total;
}

}  // namespace reversi::detail
