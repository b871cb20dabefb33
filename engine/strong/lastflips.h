// How many stones a move on the last empty square turns, on one word.
//
// With every other square taken, each of the four lines through the square
// is full, and the stones a move turns on it depend only on which of the
// line's squares are the mover's.  So the count is four table look-ups,
// each by the mover's bits of one line gathered into a byte (pext), where
// finding the captures themselves takes rays in eight directions.  A line
// shorter than eight squares gathers zeros above its end: squares of the
// other side, which a run reaches the end through and never turns.
#pragma once

#include <array>
#include <cstdint>

#include "bitboard.h"

#if defined(REVERSI_STRONG_BMI2)
#include <immintrin.h>
#endif

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

template <int N>
struct LastFlips {
    static_assert(N <= 8);
    using G = Geometry<N>;

    // One line through a square: its squares, and how many of them come
    // before the square in the order of their bits.
    struct Line {
        Word squares;
        int at;
    };

    static constexpr std::array<std::array<Line, 4>, N* N> Lines = [] {
        std::array<std::array<Line, 4>, N * N> lines{};
        constexpr int dx[4] = {1, 0, 1, 1};
        constexpr int dy[4] = {0, 1, 1, -1};
        for (int s = 0; s < N * N; ++s)
            for (int d = 0; d < 4; ++d) {
                Line& line = lines[s][d];
                for (int k = -N; k <= N; ++k) {
                    const int x = G::X(s) + k * dx[d], y = G::Y(s) + k * dy[d];
                    if (x < 0 || x >= N || y < 0 || y >= N) continue;
                    line.squares |= Word{1} << G::Square(x, y);
                    line.at += G::Square(x, y) < s;
                }
            }
        return lines;
    }();

    // Turned[at][mine]: the stones a move at place `at` of a full line of
    // eight turns, `mine` holding the mover's squares (its bit `at` aside).
    static constexpr std::array<std::array<std::uint8_t, 256>, 8> Turned = [] {
        std::array<std::array<std::uint8_t, 256>, 8> turned{};
        for (int at = 0; at < 8; ++at)
            for (int mine = 0; mine < 256; ++mine) {
                int n = 0;
                for (const int step : {1, -1}) {
                    int j = at + step;
                    while (j >= 0 && j < 8 && ((mine >> j) & 1) == 0) j += step;
                    if (j >= 0 && j < 8) n += (j - at) * step - 1;
                }
                turned[at][mine] = static_cast<std::uint8_t>(n);
            }
        return turned;
    }();

#if defined(REVERSI_STRONG_BMI2)
    static int Count(Word mine, int square) {
        const auto& lines = Lines[square];
        int n = 0;
        for (const Line& line : lines) n += Turned[line.at][_pext_u64(mine, line.squares)];
        return n;
    }
#endif
};

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
