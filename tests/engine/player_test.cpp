/*
 * Checks the computer player against small positions with known numbers, from square weights up to
 * whole moves. A square's weight feeds its rating, positive depths add a look-ahead to that
 * rating, and the best rating decides the move. ComputerMove plays its choice on the position it
 * is given, while LookAhead has to leave that position as it was. Many tests therefore keep a copy
 * of the cells beforehand and compare afterwards. The last tests cover odd sides, squares off the
 * board and extreme integers.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <vector>

#include "engine/board.h"
#include "engine/greedy.h"
#include "engine/probe.h"
#include "tests/support/position.h"

using namespace reversi;
using reversi::testing::EverySquareBelowZero;
using reversi::testing::FromRows;

namespace {
// Passing 0 as the starting value leaves the bare weight of each square. The rows are indexed y
// first, so the tables below read as the board looks from the top.
std::vector<std::vector<int>> Weights(int size) {
    Position e;
    e.NewGame(size);
    std::vector<std::vector<int>> rows(size, std::vector<int>(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) rows[y][x] = probe::PositionValue(e, 0, x, y);
    return rows;
}
}  // namespace

TEST(PositionValue, WeighsTheSquaresOfSmallAndUsualBoards) {
    EXPECT_EQ(Weights(4), (std::vector<std::vector<int>>{
                              {19, -4, 4, 4},
                              {-4, -6, 0, -6},
                              {4, -6, 0, -2},
                              {4, 0, 0, 8},
                          }));
    // The weights are not symmetric, so swapping x and y would show: here column 4 of row 1 holds
    // 4, but column 1 of row 4 holds -2.
    EXPECT_EQ(Weights(6), (std::vector<std::vector<int>>{
                              {15, -4, 4, 0, 0, 0},
                              {-4, -2, 0, 0, 4, -6},
                              {4, 0, 0, 0, 0, 4},
                              {0, 0, 0, 0, 0, 0},
                              {0, -2, 0, 0, 4, -6},
                              {0, 0, 0, 0, 0, 4},
                          }));
    EXPECT_EQ(Weights(8), (std::vector<std::vector<int>>{
                              {15, -4, 4, 0, 0, 0, 0, 0},
                              {-4, -6, 0, 0, 0, 0, 0, -6},
                              {4, 0, 4, 0, 0, 4, 0, 4},
                              {0, 0, 0, 0, 0, 0, 0, 0},
                              {0, 0, 0, 0, 0, 0, 0, 0},
                              {0, 0, 4, 0, 0, 4, 0, 0},
                              {0, -6, 0, 0, 0, 0, 0, -6},
                              {0, 0, 0, 0, 0, 0, 0, 4},
                          }));
    Position e;
    e.NewGame(8);
    // The weight is added to the value passed in: 1 + (-6) = -5.
    EXPECT_EQ(probe::PositionValue(e, 1, 1, 1), -5);
}

TEST(ComputerMove, PlaysTheFirstOfEqualSquaresOnTheOpening) {
    Position e;
    e.NewGame(6);
    // Each opening move turns one stone on a square of weight 0. The stone counts twice at depth
    // 0, giving 2 * 1 + 0 = 2.
    for (const auto& [x, y] : {std::pair{1, 3}, {2, 4}, {3, 1}, {4, 2}})
        EXPECT_EQ(probe::Rating(e, Side::Black, x, y, 0), 2);
    // With all four equal, the first in column order wins. A search going row by row would meet
    // (3, 1) first.
    EXPECT_EQ(greedy::ComputerMove(e, Side::Black, 0), (Square{1, 3}));
    EXPECT_EQ(e.Cell(1, 3), Black);
    EXPECT_EQ(e.Cell(2, 3), Black);
}

TEST(ComputerMove, StillMovesWhenEverySquareRatesBelowZero) {
    Position e = EverySquareBelowZero();
    EXPECT_EQ(probe::Rating(e, Side::Black, 1, 1, 0), -4);
    EXPECT_EQ(probe::Rating(e, Side::Black, 1, 6, 0), -2);
    // The best rating is -2, so the search for a maximum cannot start from 0, or it would find no
    // move here and pass.
    EXPECT_EQ(greedy::ComputerMove(e, Side::Black, 0), (Square{1, 6}));
    EXPECT_EQ(e.Cell(3, 6), Black);
}

TEST(ComputerMove, PassesWithoutTouchingTheBoard) {
    // White has no move, but black could still take (3, 0), so this is a pass and not the end of
    // the game.
    Position e = FromRows({"BBW.", "....", "....", "...."});
    const Board before = e.Cells();
    EXPECT_EQ(greedy::ComputerMove(e, Side::White, 0), std::nullopt);
    EXPECT_EQ(greedy::ComputerMove(e, Side::White, 5), std::nullopt);
    EXPECT_EQ(e.Cells(), before);
}

// Worked by hand: black's candidate (1, 3) on the 6 by 6 opening rates 2;
// white answers on (1, 2) for 2 (first of two such squares), black then
// takes (4, 1) for 6, its inner-corner weight making it the best.
TEST(LookAhead, PlaysGreedilyForBothSidesAndRestoresTheBoard) {
    Position e;
    e.NewGame(6);
    const Board before = e.Cells();
    // The start value 2 is black's own rating, white's replies are subtracted and black's added.
    // Square (4, 1) gives 6 from its weight 4 plus twice its one turned stone.
    EXPECT_EQ(probe::LookAhead(e, Side::Black, 1, 3, 2, 0), 2 - 2 + 6);
    EXPECT_EQ(e.Cells(), before);
    // The capture count enters the rating a third time.
    EXPECT_EQ(probe::Rating(e, Side::Black, 1, 3, 1), 1 + probe::LookAhead(e, Side::Black, 1, 3, 2, 1));
    EXPECT_EQ(e.Cells(), before);
}

TEST(LookAhead, NeedsPliesAndADepthOfZeroOrMore) {
    Position small;
    small.NewGame(4);  // a tenth of 16 squares leaves no ply
    EXPECT_EQ(probe::LookAhead(small, Side::Black, 3, 1, 7, 10), 7);
    Position e;
    e.NewGame(8);
    EXPECT_EQ(probe::LookAhead(e, Side::Black, 2, 3, 7, -1), 7);
    EXPECT_EQ(probe::LookAhead(e, Side::Black, 2, 3, 7, -9), 7);
    // Depth 0 still plays replies here, unlike in Rating, where depth 0 stops at the square's own
    // value. Only negative depths hand the start back.
    EXPECT_NE(probe::LookAhead(e, Side::Black, 2, 3, 7, 0), 7);
}

TEST(LookAhead, EndsForAnyDepthAndKeepsTheBoardOfAWholeGame) {
    for (int size : {5, 8, 20}) {
        SCOPED_TRACE(size);
        Position e;
        e.NewGame(20);
        for (int i = 0; i < 20; ++i) e.SetCell(19, i, White);  // stale beyond smaller boards
        e.NewGame(size);
        const Board before = e.Cells();
        // This candidate is a legal opening move for black: on 8 by 8, m is 3 and (3, 5) turns the
        // white stone on (3, 4).
        const int m = size / 2 - 1;
        const int deep = probe::LookAhead(e, Side::Black, m, m + 2, 0, 99);
        EXPECT_EQ(e.Cells(), before);
        // Depth 99 already reaches the end of the game, so a larger depth must neither change the
        // sum nor keep the loop running.
        EXPECT_EQ(probe::LookAhead(e, Side::Black, m, m + 2, 0, INT_MAX), deep);
        EXPECT_EQ(e.Cells(), before);
    }
}

TEST(ComputerMove, PlaysALegalMoveAtEveryDepthAControlCanGive) {
    for (int depth : {-9, -1, 0, 1, 3, 10, 99}) {
        SCOPED_TRACE(depth);
        Position e;
        e.NewGame(8);
        Side side = Side::Black;
        for (int turn = 0; turn < 6; ++turn) {
            // The copy has to be taken before ComputerMove changes e. Playing the returned square
            // on it then shows that the move was legal and turned exactly the right stones.
            Position before = e;
            const auto move = greedy::ComputerMove(e, side, depth);
            ASSERT_TRUE(move);
            EXPECT_TRUE(before.IsLegalMove(side, move->x, move->y));
            before.PlaceStone(side, move->x, move->y);
            EXPECT_EQ(e.Cells(), before.Cells());
            side = Opponent(side);
        }
    }
}

TEST(ComputerPlayer, RefusesWhatNoControlCanGiveAndKeepsTheBoard) {
    Position e;
    e.NewGame(8);
    const Board before = e.Cells();
    for (const char code : {'X', Empty, '\0'}) {
        const Side odd = static_cast<Side>(code);
        EXPECT_THROW(greedy::ComputerMove(e, odd, 1), std::invalid_argument) << int{code};
        EXPECT_THROW(probe::LookAhead(e, odd, 2, 3, 0, 1), std::invalid_argument) << int{code};
        // Rating answers an odd side or a square off the board with no value, where LookAhead
        // throws.
        EXPECT_EQ(probe::Rating(e, odd, 2, 3, 1), std::nullopt) << int{code};
        EXPECT_THROW(greedy::RateMoves(e, odd, 1), std::invalid_argument) << int{code};
        EXPECT_FALSE(e.HasLegalMove(odd)) << int{code};
    }
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, 8}, {INT_MIN, INT_MAX}}) {
        EXPECT_THROW(probe::LookAhead(e, Side::Black, x, y, 0, 1), std::out_of_range);
        EXPECT_EQ(probe::Rating(e, Side::Black, x, y, 1), std::nullopt);
    }
    EXPECT_EQ(e.Cells(), before);

    // A game not yet set up has no square at all.
    Position none;
    EXPECT_EQ(greedy::ComputerMove(none, Side::Black, 3), std::nullopt);
    EXPECT_TRUE(greedy::RateMoves(none, Side::Black, 3).squares.empty());
    EXPECT_FALSE(none.HasLegalMove(Side::Black));
    EXPECT_THROW(probe::LookAhead(none, Side::Black, 0, 0, 0, 3), std::out_of_range);
    EXPECT_EQ(none.GameResult(), (Score{Verdict::Draw, 0, 0}));
}

// The sums wrap round like the int they are, with no undefined step, for
// any start or depth.
TEST(LookAhead, TakesAnyStartAndDepth) {
    Position e;
    e.NewGame(8);
    const int from0 = probe::LookAhead(e, Side::Black, 2, 3, 0, 3);
    // The sum is formed in 64 bits and then narrowed, which gives the wrapped value: if from0 were
    // 3, the result would be INT_MIN + 2.
    EXPECT_EQ(probe::LookAhead(e, Side::Black, 2, 3, INT_MAX, 3),
              static_cast<int>(static_cast<long long>(INT_MAX) + from0));
    // A negative depth adds nothing, so even the lowest start comes back unchanged.
    EXPECT_EQ(probe::LookAhead(e, Side::Black, 2, 3, INT_MIN, INT_MIN), INT_MIN);
    EXPECT_EQ(probe::Rating(e, Side::Black, 2, 3, INT_MIN), probe::Rating(e, Side::Black, 2, 3, 0));
    // The corner's weight of 15 carries the value past the top, to INT_MIN + 14.
    EXPECT_EQ(probe::PositionValue(e, INT_MAX, 0, 0), static_cast<int>(static_cast<long long>(INT_MAX) + 15));
}
