/*
 * Sets up a board, tests and plays moves on it, and judges the position, all on one array of
 * cells. NewGame has to come first, because the board size it stores bounds the walks and scans of
 * the other methods. A move is judged by walking outward from its square in the eight directions:
 * IsLegalMove asks whether some walk captures, while CountFlips and PlaceStone use the run lengths
 * from CaptureLength. Whose turn it is isn't kept here, so the caller passes the side and handles
 * passes.
 */
#include "board.h"

#include <stdexcept>
#include <string>

namespace reversi {

void Engine::NewGame(int size) {
    if (size < MinBoardSize || size > MaxBoardSize)
        throw std::invalid_argument("board size must be 4 to 20, not " + std::to_string(size));
    totalCells_ = size * size;
    boardSize_ = size;
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) At(x, y) = Empty;
    // Size 8 gives m = 3 and stones on (3, 3) to (4, 4); an odd size such as 5 gives m = 1, so the
    // block lies towards the top left.
    const int m = size / 2 - 1;
    At(m, m) = Black;
    At(m, m + 1) = White;
    At(m + 1, m) = White;
    At(m + 1, m + 1) = Black;
}

char Engine::Cell(int x, int y) const {
    if (!OnBoard(x, y)) throw std::out_of_range("square off the board");
    return At(x, y);
}

void Engine::SetCell(int x, int y, char code) {
    if (!OnBoard(x, y)) throw std::out_of_range("square off the board");
    if (code != Black && code != White && code != Empty)
        throw std::invalid_argument("cell code must be 'B', 'W' or ' '");
    At(x, y) = code;
}

bool Engine::IsLegalMove(char side, int x, int y) const {
    if (!OnBoard(x, y) || At(x, y) != Empty) return false;
    const char opp = Opponent(side);
    bool legal = false;
    for (const Step d : Directions) {
        int cx = x + d.dx, cy = y + d.dy;
        bool first = true;
        while (OnBoard(cx, cy)) {
            const char cell = At(cx, cy);
            if (first) {
                // The neighbour must be an opposing stone, so an own stone met later closes a run
                // of at least one.
                if (cell != opp) break;
                first = false;
            } else if (cell == Empty) {
                break;
            } else if (cell == side) {
                legal = true;
                break;
            }
            cx += d.dx;
            cy += d.dy;
        }
    }
    return legal;
}

// The number of stones one direction's capture walk takes, 0 when it fails.
int Engine::CaptureLength(char side, int x, int y, Step d) const {
    int cx = x + d.dx, cy = y + d.dy;
    if (!OnBoard(cx, cy) || At(cx, cy) == side || At(cx, cy) == Empty) return 0;
    int length = 0;
    while (OnBoard(cx, cy)) {
        const char cell = At(cx, cy);
        if (cell == side) return length;
        if (cell == Empty) return 0;
        ++length;
        cx += d.dx;
        cy += d.dy;
    }
    // The walk left the board with no own stone to close the run, so nothing is captured.
    return 0;
}

int Engine::CountFlips(char side, int x, int y) const {
    // CaptureLength never looks at the starting square, so without this test an occupied square
    // could report flips.
    if (!IsLegalMove(side, x, y)) return 0;
    int flips = 0;
    for (const Step d : Directions) flips += CaptureLength(side, x, y, d);
    return flips;
}

void Engine::PlaceStone(char side, int x, int y) {
    if (!OnBoard(x, y)) throw std::out_of_range("square off the board");
    if (side != Black && side != White) throw std::invalid_argument("side must be 'B' or 'W'");
    At(x, y) = side;
    for (const Step d : Directions) {
        // The run is measured before any of it is turned. With B played at x = 2, W at 3 and 4 and
        // B at 5, the length is 2 and cells 3 and 4 turn.
        const int length = CaptureLength(side, x, y, d);
        for (int i = 1; i <= length; ++i) At(x + i * d.dx, y + i * d.dy) = side;
    }
}

namespace {
char Compare(int black, int white) {
    if (black == white) return Draw;
    return white > black ? White : Black;
}

// A side with no stones left has lost even while squares are empty; on a board without stones the
// given verdict stands.
char WipeOut(char verdict, int black, int white) {
    if (white > black && black == 0) return White;
    if (black > white && white == 0) return Black;
    return verdict;
}
}  // namespace

char Engine::GameResult() {
    int black = 0, white = 0;
    for (int x = 0; x < boardSize_; ++x)
        for (int y = 0; y < boardSize_; ++y) {
            if (At(x, y) == Black) ++black;
            else if (At(x, y) == White) ++white;
        }
    blackCount_ = black;
    whiteCount_ = white;

    char verdict = Compare(black, white);
    if (black + white < totalCells_) verdict = GoesOn;
    verdict = WipeOut(verdict, black, white);

    // One legal move for either side keeps the game going, so a single stuck side does not end it.
    for (int x = 0; x < boardSize_; ++x)
        for (int y = 0; y < boardSize_; ++y)
            if (At(x, y) == Empty && (IsLegalMove(White, x, y) || IsLegalMove(Black, x, y)))
                return verdict;
    // Reached when the board is full or neither side can move, so the stones decide even with
    // squares still empty.
    return WipeOut(Compare(black, white), black, white);
}

}  // namespace reversi
