#include "book_play.h"

#include <algorithm>

namespace reversi::strong {

int EmptySquares(const Position& position) {
    int empties = 0;
    for (int x = 0; x < position.BoardSize(); ++x)
        for (int y = 0; y < position.BoardSize(); ++y) empties += position.Cell(x, y) == Empty ? 1 : 0;
    return empties;
}

std::vector<Square> LegalSquares(const Position& position, Side side) {
    std::vector<Square> moves;
    for (int x = 0; x < position.BoardSize(); ++x)
        for (int y = 0; y < position.BoardSize(); ++y)
            if (position.IsLegalMove(side, x, y)) moves.push_back({x, y});
    return moves;
}

Position After(const Position& position, Side side, Square move) {
    Position next = position;
    next.PlaceStone(side, move.x, move.y);
    return next;
}

namespace {

// The final difference for `side` when neither side can move, empty
// squares going to the winner.
int FinalScore(const Position& position, Side side) {
    const Score counted = position.GameResult();
    const int mine = side == Side::Black ? counted.black : counted.white;
    const int theirs = side == Side::Black ? counted.white : counted.black;
    const int d = mine - theirs, empties = EmptySquares(position);
    return d > 0 ? d + empties : d < 0 ? d - empties : 0;
}

// The score of the position itself, through a pass, or, `levels` times
// over, from the scores of all its moves.
std::optional<int> Proven(const OpeningBook& book, const Position& position, Side side, int levels) {
    if (const auto entry = book.Find(position, side)) return entry->score;
    if (!position.HasLegalMove(side)) {
        if (!position.HasLegalMove(Opponent(side))) return FinalScore(position, side);
        const auto reply = Proven(book, position, Opponent(side), levels);
        return reply ? std::optional(-*reply) : std::nullopt;
    }
    if (levels == 0) return std::nullopt;
    std::optional<int> best;
    for (const Square move : LegalSquares(position, side)) {
        const auto after = Proven(book, After(position, side, move), Opponent(side), levels - 1);
        if (!after) return std::nullopt;
        best = std::max(best.value_or(-after.value()), -*after);
    }
    return best;
}

// Scores of the moves as the book proves them: the position after each,
// itself or from all its moves.
std::optional<int> MoveScore(const OpeningBook& book, const Position& position, Side side, Square move) {
    const auto after = Proven(book, After(position, side, move), Opponent(side), 1);
    return after ? std::optional(-*after) : std::nullopt;
}

}  // namespace

std::optional<int> BookScore(const OpeningBook& book, const Position& position, Side side) {
    if (position.BoardSize() != BookBoardSize) return std::nullopt;
    return Proven(book, position, side, 1);
}

std::optional<StrongAnswer> BookAnswer(const OpeningBook& book, const Position& position, Side side) {
    if (position.BoardSize() != BookBoardSize || !position.HasLegalMove(side)) return std::nullopt;
    StrongAnswer answer;
    answer.kind = StrongAnswer::Kind::Move;
    answer.exact = true;
    answer.depth = EmptySquares(position);
    if (const auto entry = book.Find(position, side);
        entry && position.IsLegalMove(side, entry->move.x, entry->move.y)) {
        answer.square = entry->move;
        answer.score = entry->score;
        return answer;
    }
    // Every move known: the best of them, the first in scan order of equals.
    std::optional<int> best;
    for (const Square move : LegalSquares(position, side)) {
        const auto after = Proven(book, After(position, side, move), Opponent(side), 0);
        if (!after) return std::nullopt;
        if (!best || -*after > *best) {
            best = -*after;
            answer.square = move;
        }
    }
    answer.score = *best;
    return answer;
}

std::vector<StrongRating> BookRatings(const OpeningBook& book, const Position& position, Side side, int& known) {
    std::vector<StrongRating> ratings;
    for (const Square move : LegalSquares(position, side)) ratings.push_back({move, 0, false, 0});
    known = 0;
    if (position.BoardSize() != BookBoardSize) return ratings;
    WithBookScores(book, position, side, ratings);
    known = static_cast<int>(std::ranges::count_if(ratings, &StrongRating::exact));
    return ratings;
}

void WithBookScores(const OpeningBook& book, const Position& position, Side side, std::vector<StrongRating>& ratings) {
    if (position.BoardSize() != BookBoardSize) return;
    const int empties = EmptySquares(position);
    // The book's own move there scores what the position does, even where
    // the position after it lies past the book's last row.
    const auto entry = book.Find(position, side);
    for (StrongRating& r : ratings) {
        if (r.exact) continue;
        const std::optional<int> score = entry && r.square == entry->move
                                             ? std::optional(entry->score)
                                             : MoveScore(book, position, side, r.square);
        if (score) r = {r.square, double(*score), true, empties};
    }
}

}  // namespace reversi::strong
