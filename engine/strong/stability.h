// Stable stones: stones that no sequence of moves can ever turn.
//
// A stone is turned along one of its four lines only, and only when both of
// its neighbours on that line can end up the opponent's.  So a stone is
// stable when on each of its lines it is at the board's edge, or the line
// is full, or a neighbour on the line is a stable stone of its own colour.
// Starting from none, the rule is applied until nothing more is found; what
// it finds is a subset of the truly stable stones, which is all the solver
// needs for a sound bound.
#pragma once

#include <array>
#include <bit>

#include "../rules/lines.h"
#include "moves.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

template <int N, class Set>
struct LineMasks {
    using G = Geometry<N>;
    // As the words have them (bitboard.h): the first and last squares
    // along a step of one, and those across.
    static constexpr Set FirstColumn = G::Where([](int along, int) { return along == 0; });
    static constexpr Set LastColumn = G::Where([](int along, int) { return along == N - 1; });
    static constexpr Set TopAndBottom = G::Where([](int, int across) { return across == 0 || across == N - 1; });
    static constexpr Set Rim = G::Edges;
    // Where a step lands without wrapping from one edge column to the other.
    template <int D>
    static constexpr Set Landing() {
        constexpr int dx = ((D % N) + N) % N == 1 ? 1 : ((D % N) + N) % N == N - 1 ? -1 : 0;
        if constexpr (dx == 1)
            return G::Full & ~FirstColumn;
        else if constexpr (dx == -1)
            return G::Full & ~LastColumn;
        else
            return G::Full;
    }
};

// The squares next to any of `s`, in the eight directions.
template <int N, class Set>
constexpr Set Around(const Set& s) {
    using M = LineMasks<N, Set>;
    const Set left = s & ~M::FirstColumn, right = s & ~M::LastColumn;
    return Shift<1>(right) | Shift<-1>(left) | Shift<N>(s) | Shift<-N>(s) | Shift<N + 1>(right) |
           Shift<-(N + 1)>(left) | Shift<N - 1>(left) | Shift<-(N - 1)>(right);
}

// The squares whose line along step D (both ways) has no empty square.
template <int N, int D, class Set>
constexpr Set FullAlong(const Set& empty) {
    using M = LineMasks<N, Set>;
    const Set hasEmpty = Fill<N, D, Set, N - 1>(empty, M::template Landing<D>()) |
                         Fill<N, -D, Set, N - 1>(empty, M::template Landing<-D>());
    return Geometry<N>::Full & ~hasEmpty;
}

// A subset of the stones of `mine` that can never be turned, on words of
// bits (wordboard.h).
template <int N, class Set>
[[gnu::noinline]] Set StableStones(const Set& mine, const Set& theirs) {
    using M = LineMasks<N, Set>;
    const Set empty = Geometry<N>::Full & ~(mine | theirs);
    const Set row = FullAlong<N, 1>(empty) | M::FirstColumn | M::LastColumn;
    const Set column = FullAlong<N, N>(empty) | M::TopAndBottom;
    const Set diagonal = FullAlong<N, N + 1>(empty) | M::Rim;
    const Set anti = FullAlong<N, N - 1>(empty) | M::Rim;
    Set stable = mine & row & column & diagonal & anti;
    for (;;) {
        const auto near = [&](auto d) {
            constexpr int D = decltype(d)::value;
            return (Shift<D>(stable) & M::template Landing<D>()) | (Shift<-D>(stable) & M::template Landing<-D>());
        };
        const Set next = stable | (mine & (row | near(std::integral_constant<int, 1>{})) &
                                   (column | near(std::integral_constant<int, N>{})) &
                                   (diagonal | near(std::integral_constant<int, N + 1>{})) &
                                   (anti | near(std::integral_constant<int, N - 1>{})));
        if (next == stable) return stable;
        stable = next;
    }
}

// On the engine's lines (lineboard.h), where the rule above would cost a
// pass over every word for each line family and round: the side to move's
// runs along each edge that start in a corner.  Each stone of such a run is
// at the end of its other three lines, and along the edge its own stones
// join it to the corner.  The edges are the columns x = 0 and x = N - 1,
// then the rows y = 0 and y = N - 1, each the bits of its lane.
template <int N>
constexpr std::array<int, 4> EdgeLines{0, N - 1, N, 2 * N - 1};

template <int N>
Word EdgeLane(const detail::Position<N>& p, int line) {
    using L = detail::Lines<N>;
    return (p.mine[line / L::LanesPerWord] >> (line % L::LanesPerWord * L::LaneBits)) & ((Word{1} << N) - 1);
}

// The runs' stones, edge by edge.
template <int N>
std::array<Word, 4> StableEdgeRuns(const detail::Position<N>& p) {
    constexpr Word Lane = (Word{1} << N) - 1;
    std::array<Word, 4> runs{};
    for (int edge = 0; edge < 4; ++edge) {
        const Word lane = EdgeLane<N>(p, EdgeLines<N>[edge]);
        const int low = std::countr_one(lane), high = std::countl_one(lane << (64 - N));
        runs[edge] = low == N ? Lane : ((Word{1} << low) - 1) | (Lane & ~(Lane >> high));
    }
    return runs;
}

// How many stones those are, counted without the runs' bits, which the
// evaluation asks at every leaf past the first corner.
template <int N>
int StableOnLines(const detail::Position<N>& p) {
    int stable = 0;
    for (int edge = 0; edge < 4; ++edge) {
        const Word lane = EdgeLane<N>(p, EdgeLines<N>[edge]);
        const int low = std::countr_one(lane);
        stable += low == N ? N : low + std::countl_one(lane << (64 - N));
        // A corner ends a column and a row, and is in the runs of both:
        // taken off once, on its column.
        if (edge < 2) stable -= static_cast<int>((lane & 1) + ((lane >> (N - 1)) & 1));
    }
    return stable;
}

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
