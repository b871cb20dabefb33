// The rules of the game and the computer player, with no user interface.
//
// A board is a fixed 20 by 20 grid of one-byte cells, of which the top-left
// BoardSize by BoardSize square is in play.  Cell (x, y) is element
// x * 20 + y: x counts columns from the left, y rows from the top.  Cells
// outside the square in play keep whatever an earlier, larger game left there
// and are never read or written.
#pragma once

#include <array>
#include <optional>
#include <vector>

namespace reversi {

inline constexpr int MaxBoardSize = 20;
inline constexpr int MinBoardSize = 4;

inline constexpr char Black = 'B';
inline constexpr char White = 'W';
inline constexpr char Empty = ' ';

// Verdicts of GameResult: Black or White has won, a draw, or the game goes on.
inline constexpr char Draw = 'F';
inline constexpr char GoesOn = ' ';

using Board = std::array<char, MaxBoardSize * MaxBoardSize>;

struct Step {
    int dx;
    int dy;
};

// The eight directions along which stones are captured, in scan order.
inline constexpr std::array<Step, 8> Directions{{{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

struct Square {
    int x;
    int y;
    friend constexpr bool operator==(Square, Square) = default;
};

struct RatedSquare {
    Square square;
    int rating;
    friend constexpr bool operator==(const RatedSquare&, const RatedSquare&) = default;
};

struct MoveRatings {
    std::vector<RatedSquare> squares;
    std::optional<Square> choice;
};

// The opponent of White is Black; of anything else, White.
constexpr char Opponent(char side) { return side == White ? Black : White; }

constexpr int CellIndex(int x, int y) { return x * MaxBoardSize + y; }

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

    // Whether `side` has a legal square anywhere on the board.
    bool HasLegalMove(char side) const;

    // v plus the positional weight of (x, y) on this board's size.
    int PositionValue(int v, int x, int y) const;

    // Rates the candidate (x, y) for `side` by greedy self-play of both sides,
    // (depth + 1) stages of plies; a negative depth plays none.  `start` is
    // the candidate's own rating.  Plays on a copy: the board is not touched.
    // Throws like PlaceStone on a square off the board or a side that is
    // neither 'B' nor 'W'.
    int LookAhead(char side, int x, int y, int start, int depth) const;

    // The rating the computer gives a legal square: twice the captures plus
    // the square's weight, refined by the look-ahead when depth > 0.
    // Empty when the square is not legal for `side`.
    std::optional<int> Rating(char side, int x, int y, int depth) const;

    // Every legal square of `side` with its Rating, in scan order (x outer,
    // y inner), and the one the computer plays: the highest rated above 0,
    // else the highest of the rest, the first of equals; none when `side` has
    // no legal square.  The candidates are rated on the machine's cores when
    // there is enough work; the result never depends on which finishes
    // first.  Throws std::invalid_argument for a side that is neither 'B'
    // nor 'W'.
    MoveRatings RateMoves(char side, int depth) const;

    // Plays the square RateMoves chooses and returns it, or returns nothing
    // and leaves the board alone when `side` has no legal square (a pass).
    std::optional<Square> ComputerMove(char side, int depth);

private:
    char& At(int x, int y) { return board_[CellIndex(x, y)]; }
    char At(int x, int y) const { return board_[CellIndex(x, y)]; }

    Board board_{};
    int boardSize_ = 0;
    int totalCells_ = 0;
    int blackCount_ = 0;
    int whiteCount_ = 0;
};

}  // namespace reversi
