// What the opening book (book.h) answers of the strong player's questions
// on 6 by 6: the move to play with its exact score, and the exact score of
// each move, wherever the book proves them.  A position the book holds
// answers for itself; one it does not hold is still proven when every move
// leads to a position it holds, as after any move of the side that the
// book's own moves play against.
#pragma once

#include <optional>
#include <vector>

#include "../board.h"
#include "book.h"
#include "strong_player.h"

namespace reversi::strong {

// What the book's answers, and the making of the book, ask of a position:
// its empty squares, the legal squares of a side in scan order (x outer, y
// inner), and the position after a move.
int EmptySquares(const Position& position);
std::vector<Square> LegalSquares(const Position& position, Side side);
Position After(const Position& position, Side side, Square move);

// The exact final difference for `side` to move, if the book proves it.
std::optional<int> BookScore(const OpeningBook& book, const Position& position, Side side);

// The book's move and its exact score; none when the book does not prove
// one, or when `side` has no move (a pass or the end, which the search
// answers at once).
std::optional<StrongAnswer> BookAnswer(const OpeningBook& book, const Position& position, Side side);

// Every legal move of `side` with its score, in scan order (x outer, y
// inner), as RateMoves gives them: exact wherever the book proves the
// position after the move, and for the book's own move, which scores what
// the position does.  `known` counts those.
std::vector<StrongRating> BookRatings(const OpeningBook& book, const Position& position, Side side, int& known);

// The scores the book proves put in place of `ratings`' own.
void WithBookScores(const OpeningBook& book, const Position& position, Side side, std::vector<StrongRating>& ratings);

}  // namespace reversi::strong
