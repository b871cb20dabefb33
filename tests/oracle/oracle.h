// The straightforward engine the product started from, kept as the reference
// the fast engine must agree with.  It walks the 20 by 20 array square by
// square, in the order the rules are stated, with no shortcut: easy to check
// by reading, and slow.  Only the differential test and the benchmarks use it.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/board.h"

namespace reversi::oracle {

// The reference names a side by the code of its stones, as the program's
// first design did: the opponent of 'W' is 'B', of anything else 'W'.
constexpr char Opponent(char side) { return side == White ? Black : White; }

// Verdicts of GameResult: 'B' or 'W' has won, a draw, or the game goes on.
inline constexpr char Draw = 'F';
inline constexpr char GoesOn = ' ';

class Engine {
public:
    // A new game of side `size` with the four centre stones.  Throws
    // std::invalid_argument for a size outside 4 to 20, before anything
    // is changed.
    void NewGame(int size);

    int BoardSize() const { return boardSize_; }
    int TotalCells() const { return totalCells_; }
    bool OnBoard(int x, int y) const { return x >= 0 && x < boardSize_ && y >= 0 && y < boardSize_; }

    // The cell of a square in play; throws std::out_of_range off the board.
    char Cell(int x, int y) const;
    // Puts a code ('B', 'W' or ' ') on a square in play, without captures;
    // for setting up positions.  Throws on a square off the board or any
    // other code.
    void SetCell(int x, int y, char code);
    // The whole 20 by 20 array, cells outside the square in play included.
    const Board& Cells() const { return board_; }

    bool IsLegalMove(char side, int x, int y) const;
    // Stones that `side` would turn by playing (x, y); 0 when not legal.
    int CountFlips(char side, int x, int y) const;
    // Puts a stone of `side` on (x, y) and turns what it captures.  Does not
    // test legality.  Throws on a square off the board or a side that is
    // neither 'B' nor 'W'.
    void PlaceStone(char side, int x, int y);

    // Counts the stones into BlackCount and WhiteCount and returns 'B', 'W',
    // 'F' or ' ' (the game goes on).
    char GameResult();
    int BlackCount() const { return blackCount_; }
    int WhiteCount() const { return whiteCount_; }

    // v plus the positional weight of (x, y) on this board's size.
    int PositionValue(int v, int x, int y) const;

    // Rates the candidate (x, y) for `side` by greedy self-play of both sides,
    // (depth + 1) stages of plies; a negative depth plays none.  `start` is
    // the candidate's own rating.  The board is left exactly as it was.
    int LookAhead(char side, int x, int y, int start, int depth);

    // The rating the computer gives a legal square: twice the captures plus
    // the square's weight, refined by the look-ahead when depth > 0.
    // Empty when the square is not legal for `side`.
    std::optional<int> Rating(char side, int x, int y, int depth);

    // Plays the computer's move for `side` and returns its square, or
    // returns nothing and leaves the board alone when `side` has no legal
    // square (a pass).
    std::optional<Square> ComputerMove(char side, int depth);

private:
    char& At(int x, int y) { return board_[CellIndex(x, y)]; }
    char At(int x, int y) const { return board_[CellIndex(x, y)]; }
    int CaptureLength(char side, int x, int y, Step d) const;
    // The best-rated capturing square for one simulated ply, or nothing.
    std::optional<Square> BestGreedyMove(char side, int& best) const;

    Board board_{};
    int boardSize_ = 0;
    int totalCells_ = 0;
    int blackCount_ = 0;
    int whiteCount_ = 0;
};

std::uint64_t Perft(const Engine& position, char side, int depth);

}  // namespace reversi::oracle
