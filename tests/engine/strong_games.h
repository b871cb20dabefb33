// Positions for the strong player's tests: games from the start, random or
// played by the game's own computer, and a position of the game's board
// read onto a board of the search.
#pragma once

#include <random>
#include <vector>

#include "engine/board.h"
#include "engine/greedy.h"

namespace reversi::testing {

inline int Empties(const Position& e) {
    const auto result = e.GameResult();
    return e.BoardSize() * e.BoardSize() - result.black - result.white;
}

// Plays a random legal move of `side`, when it has one.
inline void PlayRandomMove(Position& e, Side side, std::mt19937_64& dice) {
    std::vector<Square> legal;
    for (int x = 0; x < e.BoardSize(); ++x)
        for (int y = 0; y < e.BoardSize(); ++y)
            if (e.IsLegalMove(side, x, y)) legal.push_back({x, y});
    if (legal.empty()) return;
    const Square s = legal[dice() % legal.size()];
    e.PlaceStone(side, s.x, s.y);
}

// A position of a game from the start, `plies` moves in or, with plies 0,
// when only `empties` squares are left: its first moves random (by `seed`),
// the rest the game's own player's at depth 0, which keeps both sides in
// the game.  A game that ends too soon is played again from another seed.
inline Position Game(int size, int plies, int empties, unsigned seed, Side& side) {
    for (;; seed += 1000) {
        std::mt19937_64 dice(seed);
        Position e;
        e.NewGame(size);
        side = Side::Black;
        for (int ply = 0; e.GameResult().verdict == Verdict::GoesOn; ++ply, side = Opponent(side)) {
            if (plies > 0 ? ply == plies : Empties(e) <= empties) return e;
            if (ply < 6)
                PlayRandomMove(e, side, dice);
            else
                greedy::ComputerMove(e, side, 0);
        }
    }
}

// The position with `side` to move, on the search's board B.
template <class B>
typename B::Position Read(const Position& e, Side side) {
    typename B::Position p{};
    for (int x = 0; x < B::Size; ++x)
        for (int y = 0; y < B::Size; ++y)
            if (e.Cell(x, y) != Empty) B::Put(p, B::Square(x, y), e.Cell(x, y) == Stone(side));
    return p;
}

}  // namespace reversi::testing
