// The computer player's inner ratings, one square at a time, for the tests
// and the fuzz target that hold them against the reference engine and the
// figures worked out by hand.  The game itself only asks greedy::RateMoves,
// which rates every legal square at once.
#pragma once

#include <optional>

#include "../board.h"

namespace reversi::probe {

// v plus the positional weight of (x, y) on the engine's board size.
int PositionValue(const Position& engine, int v, int x, int y);

// Rates the candidate (x, y) for `side` by greedy self-play of both sides,
// (depth + 1) stages of plies; a negative depth plays none.  `start` is the
// candidate's own rating.  Plays on a copy: the board is not touched.
// Throws like PlaceStone on a square off the board or a side that is
// neither of the two.
int LookAhead(const Position& engine, Side side, int x, int y, int start, int depth);

// The rating the computer gives a legal square: twice the captures plus the
// square's weight, refined by the look-ahead when depth > 0.  Empty when
// the square is not legal for `side`.
std::optional<int> Rating(const Position& engine, Side side, int x, int y, int depth);

}  // namespace reversi::probe
