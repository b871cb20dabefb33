// The game's own computer player, beside the strong one (engine/strong.h):
// it rates every legal square by its captures and the square's weight,
// refined by a greedy look-ahead, and plays the best.  A player of the
// position, not a part of it.
#pragma once

#include <optional>
#include <vector>

#include "../board.h"

namespace reversi {

// A legal square and the rating the player gives it.
struct RatedSquare {
    Square square;
    int rating;
    friend constexpr bool operator==(const RatedSquare&, const RatedSquare&) = default;
};

struct MoveRatings {
    std::vector<RatedSquare> squares;
    std::optional<Square> choice;
};

}  // namespace reversi

namespace reversi::greedy {

// Every legal square of `side` with the rating the computer gives it (twice
// the captures plus the square's weight, refined by the look-ahead when
// depth > 0), in scan order (x outer, y inner), and the one the computer
// plays: the highest rated above 0, else the highest of the rest, the first
// of equals; none when `side` has no legal square.  The candidates are
// rated on the machine's cores when there is enough work; the result never
// depends on which finishes first.  A pure function of the position, the
// side and the depth, so it may run on any thread with a copy of the
// position.  Throws std::invalid_argument for a side that is neither of the
// two.
MoveRatings RateMoves(const Position& position, Side side, int depth);

// Plays the square RateMoves chooses and returns it, or returns nothing and
// leaves the board alone when `side` has no legal square (a pass).
std::optional<Square> ComputerMove(Position& position, Side side, int depth);

}  // namespace reversi::greedy
