// How good a position looks for the side to move, before the end can be
// searched, on a board of any size.
//
// The terms are the classic ones of the game: the moves each side has now
// (mobility) and the empty squares next to the opponent's stones, where
// moves tend to come later (potential mobility); corners, which can never
// be taken back, and the squares beside an empty corner, which give it away;
// stable stones; the stones themselves, which count only near the end; and
// who is due to play last.  Each weighs differently as the board fills, so
// every weight is a pair (at the opening, at the end) and the term takes the
// mix that fits how full the board is.
//
// The unit is an eighth of a stone: ScorePerDisc points make one stone of
// final difference, so that a searched game end and an estimate compare.
#pragma once

#include <array>

#include "moves.h"
#include "stability.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

inline constexpr int ScorePerDisc = 8;

// An opening and an end weight, in points per unit of the term.
struct Weight {
    int opening;
    int end;
};

struct EvalWeights {
    Weight mobility{9, 6};
    Weight potential{4, 1};
    Weight corner{64, 48};
    Weight xSquare{-40, -16};  // diagonally beside an empty corner
    Weight cSquare{-14, -6};   // beside an empty corner on the edge
    Weight stable{10, 8};
    Weight discs{-1, 6};
    Weight parity{0, 12};  // the side to move plays last
};

inline EvalWeights& Weights() {
    static EvalWeights w;
    return w;
}

template <int N>
struct CornerMasks {
    using G = Geometry<N>;
    using Set = typename G::Set;
    // Per corner: the corner, its diagonal neighbour and its two edge neighbours.
    struct Corner {
        Set corner, x, c;
    };
    static constexpr std::array<Corner, 4> All = [] {
        std::array<Corner, 4> all{};
        int k = 0;
        for (const int cy : {0, N - 1})
            for (const int cx : {0, N - 1}) {
                const int sx = cx == 0 ? 1 : -1, sy = cy == 0 ? 1 : -1;
                all[k++] = {G::One(G::Square(cx, cy)), G::One(G::Square(cx + sx, cy + sy)),
                            G::One(G::Square(cx + sx, cy)) | G::One(G::Square(cx, cy + sy))};
            }
        return all;
    }();
};

// The estimate, in points, from the side with `mine`'s view, whose legal
// moves are `moves`.
template <int N, class Set>
[[gnu::noinline]] int Evaluate(const Set& mine, const Set& theirs, const Set& moves) {
    using G = Geometry<N>;
    const EvalWeights& w = Weights();
    const Set empty = G::Full & ~(mine | theirs);
    const int empties = Count(empty);
    // How far the game has gone, 0 at the opening to Scale at the end.
    constexpr int Scale = 64;
    const int filled = (G::Cells - empties) * Scale / G::Cells;
    const auto mix = [&](Weight weight, int amount) {
        return (weight.opening * (Scale - filled) + weight.end * filled) * amount / Scale;
    };

    int score = mix(w.mobility, Count(moves) - Count(LegalMoves<N>(theirs, mine)));
    score += mix(w.potential, Count(Around<N>(theirs) & empty) - Count(Around<N>(mine) & empty));
    int corners = 0, xs = 0, cs = 0;
    for (const auto& c : CornerMasks<N>::All) {
        if (Any(c.corner & mine)) ++corners;
        if (Any(c.corner & theirs)) --corners;
        if (Any(c.corner & empty)) {
            xs += Count(c.x & mine) - Count(c.x & theirs);
            cs += Count(c.c & mine) - Count(c.c & theirs);
        }
    }
    score += mix(w.corner, corners) + mix(w.xSquare, xs) + mix(w.cSquare, cs);
    // Before any corner is taken hardly a stone is stable, and on a large
    // board finding out costs as much as the rest of the evaluation.
    if (Any((mine | theirs) & G::Corners))
        score += mix(w.stable, Count(StableStones<N>(mine, theirs)) - Count(StableStones<N>(theirs, mine)));
    score += mix(w.discs, Count(mine) - Count(theirs));
    score += mix(w.parity, (empties & 1) != 0 ? 1 : -1);
    return score;
}

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
