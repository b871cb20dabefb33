// The strong player's scores.  The exact solver counts stones of final
// difference; the search before the end counts points, ScorePerDisc to a
// stone, so that an estimate and a searched game end compare.  Both sit
// well inside Infinity, the one bound beyond every score of either.
//
// Inside a search a score is a plain int, whose unit the search fixes;
// what a search hands out carries its unit in its type (Stones, Points,
// Score), so that a proof is never read as an estimate or the other way.
#pragma once

#include "isa.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

inline constexpr int ScorePerDisc = 8;

// Beyond any score in stones or in points.
inline constexpr int Infinity = 30000;

// A proven final disc difference.
struct Stones {
    int value = 0;
};

// An estimate.
struct Points {
    int value = 0;
};

// What the player says a position is worth: the exact final difference
// once the solver proved it, else the search's estimate.
class Score {
public:
    constexpr Score() = default;
    constexpr Score(Stones proven) : value_(proven.value), exact_(true) {}
    constexpr Score(Points estimate) : value_(estimate.value), exact_(false) {}

    constexpr bool Exact() const { return exact_; }
    // In points either way: a proof and an estimate compare.
    constexpr Points InPoints() const { return {exact_ ? value_ * ScorePerDisc : value_}; }
    // The final difference proven, or the one expected (toward zero).
    constexpr Stones InStones() const { return {exact_ ? value_ : value_ / ScorePerDisc}; }
    constexpr Score operator-() const {
        Score negated = *this;
        negated.value_ = -value_;
        return negated;
    }

private:
    int value_ = 0;
    bool exact_ = false;
};

// The final difference, for the side to move, when neither side can move
// with `mine` and `theirs` stones on the board: the empty squares go to
// the winner.
constexpr int Final(int mine, int theirs, int empties) {
    const int d = mine - theirs;
    return d > 0 ? d + empties : d < 0 ? d - empties : 0;
}

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
