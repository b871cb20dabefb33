// Counting the positions a number of plies ahead proves the move generator
// against the published figures of the game.
#pragma once

#include <cstdint>

#include "../board.h"

namespace reversi {

// Leaf positions `depth` plies from `position` with `side` to move.  A ply is
// a legal move, or a pass when the side to move has none and its opponent
// has one; a position where neither side can move is one leaf.
std::uint64_t Perft(const Position& position, Side side, int depth);

}  // namespace reversi
