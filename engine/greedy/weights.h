// What the computer player values, internal to engine/: the weight of every
// square and how far the look-ahead plays.
#pragma once

#include <array>

#include "../rules/lines.h"

namespace reversi::detail {

// The positional weight of (x, y) on a board of side n; PositionValue adds
// it to its argument.  The corner (0, 0), the squares two along its row and
// column and the corners of an inner square score; the squares next to
// corners are punished.  The terms are independent, so on small boards
// several of them meet on one square.
constexpr int SquareWeight(int n, int x, int y) {
    const int h = n / 2;
    const auto either = [](int a, int p, int q) { return a == p || a == q; };
    int w = 0;
    if (x == 0 && y == 0) w += 10 + 5;
    if (either(x, h - 2, h + 1) && either(y, h - 2, h + 1)) w += 4;
    if (y == 0 && either(x, 1, n - 1)) w -= 4;
    if (x == 0 && either(y, 1, n - 1)) w -= 4;
    if (y == 0 && either(x, 2, n - 1)) w += 4;
    if (x == 0 && either(y, 2, n - 1)) w += 4;
    if (x == n - 1 && either(y, 2, n - 1)) w += 4;
    if (y == n - 2 && either(x, 1, n - 1)) w -= 6;
    if (y == 1 && either(x, 1, n - 1)) w -= 6;
    return w;
}

// The weights of a board of side N by square number.
template <int N>
inline constexpr std::array<int, Lines<N>::Cells> Weights = [] {
    std::array<int, Lines<N>::Cells> weight{};
    for (int x = 0; x < N; ++x)
        for (int y = 0; y < N; ++y) weight[Lines<N>::Square(x, y)] = SquareWeight(N, x, y);
    return weight;
}();

// Plies of greedy self-play in one stage of the look-ahead: a tenth of the
// board, rounded down to an even number so that each stage ends on the side
// that started it.
constexpr int PliesPerStage(int totalCells) { return ((totalCells / 10) / 2) * 2; }

// Plies a whole look-ahead of `depth` may play: depth + 1 stages, none for a
// negative depth.  Wide enough for any int depth.
constexpr long long LookAheadPlies(int totalCells, int depth) {
    return depth < 0 ? 0 : (static_cast<long long>(depth) + 1) * PliesPerStage(totalCells);
}

}  // namespace reversi::detail
