#include "board.h"

#include <stdexcept>

namespace reversi {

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
            r += PositionValue(r, x, y);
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
    const int plies = PliesPerStage(totalCells_);
    // Once both sides have passed in a row the board can no longer change,
    // so every ply left would pass and add nothing: stopping there gives
    // the same total and bounds the work for any depth.
    int passesInARow = 0;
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
    if (depth > 0) s = n + LookAhead(side, x, y, s, depth);
    return s;
}

std::optional<Square> Engine::ComputerMove(char side, int depth) {
    if (side != Black && side != White) throw std::invalid_argument("side must be 'B' or 'W'");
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

}  // namespace reversi
