// The vocabulary both of the engine's board representations share, the
// engine's lines (rules/lines.h) and the strong player's words of bits
// (strong/bitboard.h): a word of bits, a board's side as a compile-time
// constant, and one numbering of the squares.
//
// Square (x, y) is number x * N + y on a board of side N: x outer, y inner,
// the order in which the rules scan the board and compare moves, so that
// going through a set of squares from the lowest number up visits them in
// that order.  It is also the order of the cells of the 20 by 20 array
// (board.h), with N in place of 20.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "board.h"

namespace reversi {

using Word = std::uint64_t;

// No square: no move known, or none to play.
inline constexpr int NoSquare = -1;

template <int N>
struct SquareNumbers {
    static_assert(N >= MinBoardSize && N <= MaxBoardSize);
    static constexpr int Cells = N * N;
    static constexpr int Square(int x, int y) { return x * N + y; }
    static constexpr int X(int square) { return square / N; }
    static constexpr int Y(int square) { return square % N; }
};

// Calls f with the board's side as a compile-time constant, for the sizes
// up to `Largest` (a build of the strong player plays only some).
template <int Largest = MaxBoardSize, int N = MinBoardSize, class F>
decltype(auto) WithSize(int n, F&& f) {
    static_assert(Largest <= MaxBoardSize);
    if (n == N) return f(std::integral_constant<int, N>{});
    if constexpr (N < Largest)
        return WithSize<Largest, N + 1>(n, std::forward<F>(f));
    else
        throw std::logic_error("no game of a size this build plays has been set up");
}

}  // namespace reversi
