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

// Boards of at most this many squares are solved from the first move:
// 5 by 5 from the start takes about 300 k nodes.
inline constexpr int SolvedWhole = 25;

// How far the estimate of a position strays from a search twenty times
// as long, in stones of a move's loss, by the position's empty squares:
// nine moves in ten strayed no further (analysis_bench --doubt, on every
// legal move of 14 games of 8 by 8 and 8 of 6 by 6 played by the strong
// player, strong, weak and with blunders, at the default second).  A loss
// within it may be the estimate's error.  One entry a band of five
// empties, the first for 21 to 25 (and fewer, where a short time leaves
// them to estimates); the last band stands for any more.  The larger
// boards, not measured, take the largest figure measured.
inline constexpr int BandEmpties = 5;
inline constexpr std::array<int, 8> DoubtOf8{7, 8, 7, 7, 4, 4, 3, 2};
inline constexpr std::array<int, 3> DoubtOf6{10, 7, 5};
inline constexpr int UnmeasuredDoubt = 10;

constexpr int Doubt(int size, int empties) {
    const auto band = [&](const auto& table) {
        const int i = std::clamp((empties - 21) / BandEmpties, 0, static_cast<int>(table.size()) - 1);
        return table[static_cast<std::size_t>(i)];
    };
    return size <= 6 ? band(DoubtOf6) : size <= 8 ? band(DoubtOf8) : UnmeasuredDoubt;
}

}  // namespace reversi::analysis
