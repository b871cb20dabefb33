// The strong player's scores.  The exact solver counts stones of final
// difference; the search before the end counts points, ScorePerDisc to a
// stone, so that an estimate and a searched game end compare.  Both sit
// well inside Infinity, the one bound beyond every score of either.
#pragma once

#include "isa.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

inline constexpr int ScorePerDisc = 8;

// Beyond any score in stones or in points.
inline constexpr int Infinity = 30000;

// The final difference, for the side to move, when neither side can move
// with `mine` and `theirs` stones on the board: the empty squares go to
// the winner.
constexpr int Final(int mine, int theirs, int empties) {
    const int d = mine - theirs;
    return d > 0 ? d + empties : d < 0 ? d - empties : 0;
}

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
