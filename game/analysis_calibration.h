// What the analysis measured of the strong player, and builds on: how fast
// it searches on each size, and how far its estimates stray.  The figures
// come from bench/analysis_bench.cpp (docs/performance.md tells how).
#pragma once

#include <algorithm>
#include <array>

namespace reversi::analysis {

// How much each position of a board gets for each second 高手 thinks: the
// nodes of the estimate's search, and how many empty squares the solver
// takes on.
struct Pace {
    double nodesASecond;
    int exactEmpties;
};

// A board of one word of bits (up to 8 by 8) searches about five million
// nodes a second on one core, and the estimate's search spends about half
// the nodes it is given, stopping before a ply that would not fit: 2.5 M
// nodes are about a fifth of a second.  The larger boards search fewer
// nodes a second (the engine's lines), and their solver, slower too,
// takes on fewer empty squares.
constexpr Pace PaceOf(int size) {
    if (size <= 8) return {2.5e6, 20};
    // 10, 12, 16 and 20 measured; the others between them.
    constexpr std::array<std::pair<int, double>, 4> measured{{{10, 0.9e6}, {12, 0.74e6}, {16, 0.46e6}, {20, 0.37e6}}};
    double nodes = measured.front().second;
    for (std::size_t i = 1; i < measured.size(); ++i)
        if (size > measured[i - 1].first) {
            const auto [a, na] = measured[i - 1];
            const auto [b, nb] = measured[i];
            nodes = na + (nb - na) * std::min(1.0, static_cast<double>(size - a) / (b - a));
        }
    return {nodes, 18};
}

// How far the estimate of a position strays from a search twenty times
// as long, in stones of a move's loss, by the position's empty squares: a
// loss within it may be the estimate's error.
constexpr int Doubt(int size, int empties) {
    (void)size;
    (void)empties;
    return 6;
}

}  // namespace reversi::analysis
