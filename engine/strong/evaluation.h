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
// The weights learned from the player's own games take over on every size
// whose table is there (pattern_evaluation.h).
//
// The unit is a point, an eighth of a stone (score.h), so that a searched
// game end and an estimate compare.  The board `B` (search_board.h) gives the
// counts and features.
#pragma once

#include <array>

#include "pattern_evaluation.h"
#include "pattern_table.h"
#include "score.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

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

// Each corner with the square diagonally beside it and the two beside it
// on the edges, as the board `B` numbers them.
template <class B>
struct CornerSquares {
    struct Corner {
        int corner, x, c1, c2;
    };
    static constexpr std::array<Corner, 4> All = [] {
        constexpr int N = B::Size;
        std::array<Corner, 4> all{};
        int k = 0;
        for (const int cy : {0, N - 1})
            for (const int cx : {0, N - 1}) {
                const int sx = cx == 0 ? 1 : -1, sy = cy == 0 ? 1 : -1;
                all[k++] = {B::Square(cx, cy), B::Square(cx + sx, cy + sy), B::Square(cx + sx, cy),
                            B::Square(cx, cy + sy)};
            }
        return all;
    }();
};

// The hand-weighted estimate, in points, from the view of the side to move,
// whose legal moves are `moves`.
template <class B>
int HandEvaluate(const typename B::Position& p, const typename B::Set& moves) {
    const EvalWeights& w = Weights();
    const int empties = B::Empties(p);
    // How far the game has gone, 0 at the opening to Scale at the end.
    constexpr int Scale = 64;
    const int filled = (B::Cells - empties) * Scale / B::Cells;
    const auto mix = [&](Weight weight, int amount) {
        return (weight.opening * (Scale - filled) + weight.end * filled) * amount / Scale;
    };

    int score = mix(w.mobility, B::CountOf(moves) - B::CountOf(B::OpponentMoves(p)));
    const auto frontiers = B::Frontiers(p);
    score += mix(w.potential, frontiers[0] - frontiers[1]);
    int corners = 0, xs = 0, cs = 0;
    for (const auto& c : CornerSquares<B>::All) {
        const int owner = B::Owner(p, c.corner);
        corners += owner;
        if (owner == 0) {
            xs += B::Owner(p, c.x);
            cs += B::Owner(p, c.c1) + B::Owner(p, c.c2);
        }
    }
    score += mix(w.corner, corners) + mix(w.xSquare, xs) + mix(w.cSquare, cs);
    // Before any corner is taken hardly a stone is stable, and on a large
    // board finding out costs as much as the rest of the evaluation.
    if (B::AnyCornerTaken(p)) score += mix(w.stable, B::Stable(p) - B::Stable(B::Pass(p)));
    score += mix(w.discs, B::Mine(p) - B::Theirs(p));
    score += mix(w.parity, (empties & 1) != 0 ? 1 : -1);
    return score;
}

// The estimate the search uses: the learned one when the table of the
// board's size loaded, else the hand-weighted one.
template <class B>
[[gnu::noinline]] int Evaluate(const typename B::Position& p, const typename B::Set& moves) {
    if (const PatternTable* table = ActivePatternTable(B::Size)) return PatternEvaluate<B>(*table, p, moves);
    return HandEvaluate<B>(p, moves);
}

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
