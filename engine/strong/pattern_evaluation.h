// The evaluation learned from the player's own games: the weights of the
// configurations on the board of every pattern (pattern_shapes.h), at the
// stage the board is in, and of a few terms that patterns do not see,
// from the table of pattern_table.h for the board's size.  In points, from
// the view of the side to move, as evaluation.h's.
#pragma once

#include <array>
#include <cstdint>

#include "pattern_table.h"
#include "pattern_views.h"
#include "score.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

// The terms beside the patterns (PatternGlobal), for the side to move with
// legal moves `moves`; the stones and the stable stones only when
// `stones`, else 0: the stable stones cost as much as the rest together,
// and a table that does not weigh them should not pay for them.
template <class B>
[[gnu::always_inline]] inline std::array<int, GlobalCount> GlobalTerms(const typename B::Position& p,
                                                                       const typename B::Set& moves, bool stones) {
    std::array<int, GlobalCount> terms{};
    terms[Bias] = 1;
    terms[Mobility] = B::CountOf(moves) - B::CountOf(B::OpponentMoves(p));
    const auto frontiers = B::Frontiers(p);
    terms[Frontier] = frontiers[0] - frontiers[1];
    terms[Parity] = (B::Empties(p) & 1) != 0 ? 1 : -1;
    if (stones) {
        terms[Discs] = B::Mine(p) - B::Theirs(p);
        if (B::AnyCornerTaken(p)) terms[Stable] = B::Stable(p) - B::Stable(B::Pass(p));
    }
    return terms;
}

// The estimate in 64ths of a stone.
template <class B>
int PatternValue(const PatternTable& table, const typename B::Position& p, const typename B::Set& moves) {
    const int empties = B::Empties(p);
    const int stage = PatternStage(B::Cells, B::Cells - empties);
    const std::int16_t* weights = table.weights.data() + static_cast<std::ptrdiff_t>(stage) * table.entries;
    int sum = 0;
    ForEachPatternEntry<B>(p, [&](int entry) { sum += weights[entry]; });
    const auto& globals = table.globals[stage];
    const auto terms = GlobalTerms<B>(p, moves, globals[Discs] != 0 || globals[Stable] != 0);
    for (int g = 0; g < GlobalCount; ++g) sum += globals[g] * terms[g];
    return sum;
}

template <class B>
int PatternEvaluate(const PatternTable& table, const typename B::Position& p, const typename B::Set& moves) {
    return PatternValue<B>(table, p, moves) / (WeightsPerDisc / ScorePerDisc);
}

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
