// What the strong player decides for the side to move.
#pragma once

#include <cstdint>

#include "../geometry.h"
#include "isa.h"
#include "score.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

struct Choice {
    enum class Kind { Move, Pass, GameOver };
    Kind kind = Kind::GameOver;
    int square = NoSquare;  // for a move, as the board numbers it
    Score score;            // proven once the solver finished (score.h)
    int depth = 0;          // plies searched; the empties when exact
    std::uint64_t nodes = 0;
    bool complete = true;  // false when the limit came before any answer
    // A solve cut short that still proved `square` to reach `score` (in
    // points) at least.
    bool floored = false;
};

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
