#include "perft.h"

namespace reversi {

namespace {
bool HasMove(const Engine& e, char side) {
    for (int x = 0; x < e.BoardSize(); ++x)
        for (int y = 0; y < e.BoardSize(); ++y)
            if (e.IsLegalMove(side, x, y)) return true;
    return false;
}
}  // namespace

std::uint64_t Perft(const Engine& position, char side, int depth) {
    if (depth <= 0) return 1;
    std::uint64_t leaves = 0;
    bool moved = false;
    for (int x = 0; x < position.BoardSize(); ++x)
        for (int y = 0; y < position.BoardSize(); ++y) {
            if (!position.IsLegalMove(side, x, y)) continue;
            moved = true;
            Engine next = position;
            next.PlaceStone(side, x, y);
            leaves += Perft(next, Opponent(side), depth - 1);
        }
    if (moved) return leaves;
    if (!HasMove(position, Opponent(side))) return 1;
    return Perft(position, Opponent(side), depth - 1);
}

}  // namespace reversi
