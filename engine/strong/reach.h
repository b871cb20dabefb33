// How far a search may look: `depth` plies ahead before it judges a
// position, and an exact solve only with at most `exact` empty squares.
// The full-strength player has no such bounds; the weaker levels of play
// set them (level.h).
#pragma once

#include <limits>

namespace reversi::strong {

struct Reach {
    static constexpr int Unbounded = std::numeric_limits<int>::max();
    int depth = Unbounded;
    int exact = Unbounded;
};

}  // namespace reversi::strong
