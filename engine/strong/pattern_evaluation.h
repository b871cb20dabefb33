// The 8 by 8 evaluation learned from the player's own games: the weights of
// the configurations on the board of every pattern (pattern_shapes.h), at
// the stage the board is in, and of a few terms that patterns do not see,
// from the table of pattern_table.h.  In points, from the view of the side
// to move, as evaluation.h's.
#pragma once

#include <array>
#include <cstdint>

#include "pattern_shapes.h"
#include "pattern_table.h"
#include "score.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

// The terms beside the patterns (PatternGlobal), for the side to move with
// legal moves `moves`.
template <class B>
std::array<int, GlobalCount> GlobalTerms(const typename B::Position& p, const typename B::Set& moves) {
    const auto other = B::Pass(p);
    std::array<int, GlobalCount> terms{};
    terms[Bias] = 1;
    terms[Mobility] = B::CountOf(moves) - B::CountOf(B::Moves(other));
    terms[Frontier] = B::Frontier(p) - B::Frontier(other);
    terms[Parity] = (B::Empties(p) & 1) != 0 ? 1 : -1;
    return terms;
}

// The estimate in 64ths of a stone.
template <class B>
int PatternValue(const PatternTable& table, const typename B::Position& p, const typename B::Set& moves) {
    const int stage = PatternStage(B::Cells - B::Empties(p));
    const std::int16_t* weights = table.weights.data() + static_cast<std::ptrdiff_t>(stage) * PatternEntries;
    int sum = 0;
    ForEachPatternEntry(p.mine, p.theirs, [&](int entry) { sum += weights[entry]; });
    const auto terms = GlobalTerms<B>(p, moves);
    for (int g = 0; g < GlobalCount; ++g) sum += table.globals[stage][g] * terms[g];
    return sum;
}

template <class B>
int PatternEvaluate(const PatternTable& table, const typename B::Position& p, const typename B::Set& moves) {
    return PatternValue<B>(table, p, moves) / (WeightsPerDisc / ScorePerDisc);
}

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
