/*
 * Plays reversi by walking the board cell by cell, and picks the computer's move by rating each
 * legal square. IsLegalMove and CaptureLength are the base: CountFlips and PlaceStone build on
 * them, Rating adds the square's weight and a greedy look-ahead, and ComputerMove plays the
 * best-rated square. Everything works on the one board in the engine, which LookAhead alters while
 * it simulates and puts back before it returns. NewGame must come first, because until then the
 * size is 0 and no square is on the board.
 */
#include "oracle.h"

#include <stdexcept>
#include <string>

namespace reversi::oracle {

void Engine::NewGame(int size) {
    if (size < MinBoardSize || size > MaxBoardSize)
        throw std::invalid_argument("board size must be 4 to 20, not " + std::to_string(size));
    totalCells_ = size * size;
    boardSize_ = size;
    // Clears just the square in play. Cells beyond it keep what an earlier, larger game left
    // there, which is harmless to the walks because they stop at OnBoard.
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) At(x, y) = Empty;
    // The upper-left of the four centre squares: size 8 gives m = 3 and stones on 3 and 4, size 5
    // gives m = 1 and stones on 1 and 2.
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
            // The neighbour must be an opposing stone, or there is nothing to capture this way.
            // After it, further opposing stones fall through to the next step, and a walk that
            // runs off the board leaves `legal` as it was.
            if (first) {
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
    // The start square itself is not looked at, so the walk gives the same answer before the stone
    // is placed, for CountFlips, and after, for PlaceStone.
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
    // The row of opposing stones reached the edge with no stone of `side` to close it.
    return 0;
}

int Engine::CountFlips(char side, int x, int y) const {
    // CaptureLength ignores what stands on (x, y), so without this test an occupied square could
    // yield a count.
    if (!IsLegalMove(side, x, y)) return 0;
    int flips = 0;
    for (const Step d : Directions) flips += CaptureLength(side, x, y, d);
    return flips;
}

void Engine::PlaceStone(char side, int x, int y) {
    if (!OnBoard(x, y)) throw std::out_of_range("square off the board");
    if (side != Black && side != White) throw std::invalid_argument("side must be 'B' or 'W'");
    At(x, y) = side;
    // The eight rays share no square but the start, so stones turned in one direction cannot
    // change the length found in the next.
    for (const Step d : Directions) {
        const int length = CaptureLength(side, x, y, d);
        for (int i = 1; i <= length; ++i) At(x + i * d.dx, y + i * d.dy) = side;
    }
}

namespace {
char Compare(int black, int white) {
    if (black == white) return Draw;
    return white > black ? White : Black;
}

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
            if (At(x, y) == Black)
                ++black;
            else if (At(x, y) == White)
                ++white;
        }
    // The counts are stored here alone, so BlackCount and WhiteCount stay at the values of the
    // last GameResult call while stones are played.
    blackCount_ = black;
    whiteCount_ = white;

    char verdict = Compare(black, white);
    if (black + white < totalCells_) verdict = GoesOn;
    verdict = WipeOut(verdict, black, white);

    // A legal move needs an empty square and stones of both colours, so the verdict returned from
    // this scan is GoesOn. When neither side can move, the stones decide, even with squares left
    // empty.
    for (int x = 0; x < boardSize_; ++x)
        for (int y = 0; y < boardSize_; ++y)
            if (At(x, y) == Empty && (IsLegalMove(White, x, y) || IsLegalMove(Black, x, y))) return verdict;
    return WipeOut(Compare(black, white), black, white);
}

// The computer's liking for a square: the corner (0, 0), the squares two
// along its row and column and the corners of an inner square score; the
// squares next to corners are punished.  The terms are independent, so on
// small boards several of them meet on one square.
int Engine::PositionValue(int v, int x, int y) const {
    // Terms add up where they meet. At (7, 0) on size 8 the -4 and +4 of the top row cancel; on
    // size 4, h is 2, the inner square's corners are the board's own, and (0, 0) gets 15 + 4 = 19.
    const int n = boardSize_;
    const int h = n / 2;
    const auto either = [](int a, int p, int q) { return a == p || a == q; };
    if (x == 0 && y == 0) v += 10 + 5;
    if (either(x, h - 2, h + 1) && either(y, h - 2, h + 1)) v += 4;
    if (y == 0 && either(x, 1, n - 1)) v -= 4;
    if (x == 0 && either(y, 1, n - 1)) v -= 4;
    if (y == 0 && either(x, 2, n - 1)) v += 4;
    if (x == 0 && either(y, 2, n - 1)) v += 4;
    if (x == n - 1 && either(y, 2, n - 1)) v += 4;
    if (y == n - 2 && either(x, 1, n - 1)) v -= 6;
    if (y == 1 && either(x, 1, n - 1)) v -= 6;
    return v;
}

namespace {
// Plies of greedy self-play in one stage of the look-ahead: a tenth of the
// board, rounded down to an even number so that each stage ends on the side
// that started it.
int PliesPerStage(int totalCells) { return ((totalCells / 10) / 2) * 2; }
}  // namespace

std::optional<Square> Engine::BestGreedyMove(char side, int& best) const {
    best = 0;
    std::optional<Square> choice;
    for (int x = 0; x < boardSize_; ++x)
        for (int y = 0; y < boardSize_; ++y) {
            int r = CountFlips(side, x, y);
            if (r <= 0) continue;
            // PositionValue already includes r, so captures count twice: one stone on a square
            // weighing -4 gives 1 + (1 - 4) = -2.
            r += PositionValue(r, x, y);
            // `best` starts at 0, so a side whose captures all rate 0 or less passes in the
            // simulation. The strict comparison keeps the first of equals, by x and then y.
            if (r > best) {
                best = r;
                choice = Square{x, y};
            }
        }
    return choice;
}

int Engine::LookAhead(char side, int x, int y, int start, int depth) {
    const Board snapshot = board_;
    PlaceStone(side, x, y);
    int total = start;
    char mover = side;
    // 64 squares give 6 plies a stage, 36 give 2, and 16 give none, which leaves the total at
    // `start`.
    const int plies = PliesPerStage(totalCells_);
    // Once both sides have passed in a row the board can no longer change,
    // so every ply left would pass and add nothing: stopping there gives
    // the same total and bounds the work for any depth.
    int passesInARow = 0;
    // The counter is wider than int so that it can pass a depth of INT_MAX and end the loop.
    for (long long stage = 0; stage <= static_cast<long long>(depth) && passesInARow < 2; ++stage) {
        for (int ply = 0; ply < plies && passesInARow < 2; ++ply) {
            mover = Opponent(mover);
            int best = 0;
            const std::optional<Square> move = BestGreedyMove(mover, best);
            total += mover == side ? best : -best;
            if (move) {
                PlaceStone(mover, move->x, move->y);
                passesInARow = 0;
            } else {
                ++passesInARow;
            }
        }
    }
    board_ = snapshot;
    return total;
}

std::optional<int> Engine::Rating(char side, int x, int y, int depth) {
    if (!IsLegalMove(side, x, y)) return std::nullopt;
    const int n = CountFlips(side, x, y);
    if (n <= 0) return std::nullopt;
    int s = n + PositionValue(n, x, y);
    // With a look-ahead the captures count a third time: n = 1 and weight 0 start it at 2, and 1
    // is added to what it returns.
    if (depth > 0) s = n + LookAhead(side, x, y, s, depth);
    return s;
}

std::optional<Square> Engine::ComputerMove(char side, int depth) {
    if (side != Black && side != White) throw std::invalid_argument("side must be 'B' or 'W'");
    // Ratings above 0 and the rest are tracked apart, so a legal square is still found when none
    // rates above 0. In both groups the first of equal ratings wins.
    int bestPositive = 0;
    int bestOther = -100000;
    std::optional<Square> positive, other;
    for (int x = 0; x < boardSize_; ++x)
        for (int y = 0; y < boardSize_; ++y) {
            const std::optional<int> s = Rating(side, x, y, depth);
            if (!s) continue;
            if (*s > 0 && *s > bestPositive) {
                bestPositive = *s;
                positive = Square{x, y};
            }
            if (*s <= 0 && *s > bestOther) {
                bestOther = *s;
                other = Square{x, y};
            }
        }
    const std::optional<Square> choice = positive ? positive : other;
    if (choice) PlaceStone(side, choice->x, choice->y);
    return choice;
}

namespace {
bool HasMove(const Engine& e, char side) {
    for (int x = 0; x < e.BoardSize(); ++x)
        for (int y = 0; y < e.BoardSize(); ++y)
            if (e.IsLegalMove(side, x, y)) return true;
    return false;
}
}  // namespace

// Counts the lines of play `depth` plies long. A pass uses up a ply, and a game that ends sooner
// counts as one line. From the size 8 opening, depth 1 gives 4 and depth 2 gives 12.
std::uint64_t Perft(const Engine& position, char side, int depth) {
    if (depth <= 0) return 1;
    std::uint64_t leaves = 0;
    bool moved = false;
    for (int x = 0; x < position.BoardSize(); ++x)
        for (int y = 0; y < position.BoardSize(); ++y) {
            if (!position.IsLegalMove(side, x, y)) continue;
            moved = true;
            // Each branch plays on its own copy, so nothing has to be undone before the next
            // square is tried.
            Engine next = position;
            next.PlaceStone(side, x, y);
            leaves += Perft(next, Opponent(side), depth - 1);
        }
    if (moved) return leaves;
    if (!HasMove(position, Opponent(side))) return 1;
    return Perft(position, Opponent(side), depth - 1);
}

}  // namespace reversi::oracle
