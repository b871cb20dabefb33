// What the strong player's board must agree with: the game's own rules.
// Shared by the tests of both builds of its search, each of which includes
// this with its own instruction set, so everything here stays local to the
// file that includes it.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "engine/board.h"
#include "engine/strong/moves.h"
#include "engine/strong/wordboard.h"

namespace reversi {
namespace {

using strong::Geometry;

template <int N>
using Set = typename Geometry<N>::Set;

template <int N>
std::pair<Set<N>, Set<N>> Sides(const Position& e, Side side) {
    Set<N> mine{}, theirs{};
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            if (e.Cell(x, y) == Stone(side)) mine |= Geometry<N>::One(Geometry<N>::Square(x, y));
            if (e.Cell(x, y) == Stone(Opponent(side))) theirs |= Geometry<N>::One(Geometry<N>::Square(x, y));
        }
    return {mine, theirs};
}

std::vector<Square> LegalSquares(const Position& e, Side side) {
    std::vector<Square> squares;
    for (int x = 0; x < e.BoardSize(); ++x)
        for (int y = 0; y < e.BoardSize(); ++y)
            if (e.IsLegalMove(side, x, y)) squares.push_back({x, y});
    return squares;
}

// Every position of random games: the same legal squares, and every move
// turns the same stones, as the game's own rules say.
template <int N>
void ExpectSameMovesAsTheRules(std::mt19937_64& dice) {
    SCOPED_TRACE(::testing::Message() << N << " by " << N);
    for (int game = 0; game < 6; ++game) {
        Position e;
        e.NewGame(N);
        Side side = Side::Black;
        while (e.GameResult().verdict == Verdict::GoesOn) {
            const auto [mine, theirs] = Sides<N>(e, side);
            const auto moves = strong::LegalMoves<N>(mine, theirs);
            for (int y = 0; y < N; ++y)
                for (int x = 0; x < N; ++x) {
                    const int s = Geometry<N>::Square(x, y);
                    ASSERT_EQ(strong::Has(moves, s), e.IsLegalMove(side, x, y))
                        << Stone(side) << " at " << x << "," << y;
                    if (e.Cell(x, y) != Empty) continue;
                    Position after = e;
                    after.PlaceStone(side, x, y);
                    const auto flips = strong::Flips<N>(mine, theirs, s);
                    ASSERT_EQ(strong::Count(flips), e.CountFlips(side, x, y)) << Stone(side) << " at " << x << "," << y;
                    if (strong::Any(flips)) {
                        const auto [m2, t2] = Sides<N>(after, side);
                        ASSERT_TRUE(m2 == (mine | flips | Geometry<N>::One(s)) && t2 == (theirs ^ flips));
                    }
                }
            const auto legal = LegalSquares(e, side);
            if (!legal.empty()) {
                const Square s = legal[dice() % legal.size()];
                e.PlaceStone(side, s.x, s.y);
            }
            side = Opponent(side);
        }
    }
}

// Boards full but for one square, their stones at random: the stones a
// move there turns for either side, as the board counts them for the last
// empty square, are those the rules turn.
template <int N>
void ExpectLastSquareCountsAsTheRules(std::mt19937_64& dice) {
    SCOPED_TRACE(::testing::Message() << N << " by " << N);
    using B = strong::WordBoard<N>;
    for (int trial = 0; trial < 3000; ++trial) {
        Position e;
        e.NewGame(N);
        const int ex = static_cast<int>(dice() % N), ey = static_cast<int>(dice() % N);
        for (int x = 0; x < N; ++x)
            for (int y = 0; y < N; ++y) e.SetCell(x, y, x == ex && y == ey ? Empty : dice() % 2 != 0 ? Black : White);
        for (const Side side : {Side::Black, Side::White}) {
            const auto [mine, theirs] = Sides<N>(e, side);
            ASSERT_EQ(B::LastFlips({mine, theirs}, Geometry<N>::Square(ex, ey)), e.CountFlips(side, ex, ey))
                << Stone(side) << " at " << ex << "," << ey << " of trial " << trial;
        }
    }
}

// The same, on each of `Sizes` in turn.
template <int... Sizes>
void ExpectSameMovesAsTheRulesOn(std::mt19937_64& dice) {
    (ExpectSameMovesAsTheRules<Sizes>(dice), ...);
    (ExpectLastSquareCountsAsTheRules<Sizes>(dice), ...);
}

}  // namespace
}  // namespace reversi
