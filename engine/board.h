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

// The two sides.  Each is named by the code of its stones on the board.
enum class Side : char { Black = 'B', White = 'W' };

// The codes of the board's cells: a stone of either side, or nothing.
inline constexpr char Black = 'B';
inline constexpr char White = 'W';
inline constexpr char Empty = ' ';

// The cell code of a side's stones.
constexpr char Stone(Side side) { return static_cast<char>(side); }

// What GameResult finds: a side has won, a draw, or the game goes on.  The
// values are the one-letter codes the self-play output prints.
enum class Verdict : char { BlackWins = 'B', WhiteWins = 'W', Draw = 'F', GoesOn = ' ' };

// The verdict with the stones of each side it was counted from.
struct Score {
    Verdict verdict = Verdict::GoesOn;
    int black = 0;
    int white = 0;
    friend constexpr bool operator==(const Score&, const Score&) = default;
};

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

// The top-left of the four centre squares, where a new game of side `size`
// puts its first black stone.
constexpr Square CentreSquare(int size) { return {size / 2 - 1, size / 2 - 1}; }

constexpr Side Opponent(Side side) { return side == Side::White ? Side::Black : Side::White; }

constexpr int CellIndex(int x, int y) { return x * MaxBoardSize + y; }

// A position: the board in play, its size and the rules' operations on it.
class Position {
public:
    // A new game of side `size` with the four centre stones.  Throws
    // std::invalid_argument for a size outside 4 to 20, before anything
    // is changed.
    void NewGame(int size);

    int BoardSize() const { return boardSize_; }
    bool OnBoard(int x, int y) const { return x >= 0 && x < boardSize_ && y >= 0 && y < boardSize_; }

    // The cell of a square in play; throws std::out_of_range off the board.
    char Cell(int x, int y) const;
    // Puts a code ('B', 'W' or ' ') on a square in play, without captures;
    // for setting up positions.  Throws on a square off the board or any
    // other code.
    void SetCell(int x, int y, char code);
    // The whole 20 by 20 array, cells outside the square in play included.
    const Board& Cells() const { return board_; }

    // Sides other than the two (a value cast from any char) have no move
    // anywhere and are refused where a stone would be placed.
    bool IsLegalMove(Side side, int x, int y) const;
    // Stones that `side` would turn by playing (x, y); 0 when not legal.
    int CountFlips(Side side, int x, int y) const;
    // Puts a stone of `side` on (x, y) and turns what it captures.  Does not
    // test legality.  Throws on a square off the board or a side that is
    // neither of the two.
    void PlaceStone(Side side, int x, int y);

    // Counts the stones and judges the position: a side has won, a draw, or
    // the game goes on.
    Score GameResult() const;

    // Whether `side` has a legal square anywhere on the board.
    bool HasLegalMove(Side side) const;

private:
    char& At(int x, int y) { return board_[CellIndex(x, y)]; }
    char At(int x, int y) const { return board_[CellIndex(x, y)]; }

    Board board_{};

    int boardSize_ = 0;
    int totalCells_ = 0;
};

}  // namespace reversi
