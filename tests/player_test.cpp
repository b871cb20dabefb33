/*
 * Checks the computer player: square weights, the choice of move, the greedy look-ahead, and how
 * bad sides, squares and extreme depths are met. Expected ratings are small sums that can be
 * redone by hand from the weight tables, since at depth 0 a rating is twice the captures plus the
 * weight. Many tests copy the cells beforehand and compare them afterwards, because rating and
 * look-ahead must leave the board as it was.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <vector>

#include "engine/board.h"
#include "position.h"

using namespace reversi;
using reversi::testing::EverySquareBelowZero;
using reversi::testing::FromRows;

namespace {
// Starting from v = 0 leaves the bare weight. The outer index is y, so the tables below read like
// the board, with x running to the right.
std::vector<std::vector<int>> Weights(int size) {
    Engine e;
    e.NewGame(size);
    std::vector<std::vector<int>> rows(size, std::vector<int>(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) rows[y][x] = e.PositionValue(0, x, y);
    return rows;
}
}  // namespace

TEST(PositionValue, WeighsTheSquaresOfSmallAndUsualBoards) {
    // Several weights meet on one square here, hence 19 in the corner against 15 on the larger
    // boards.
    EXPECT_EQ(Weights(4), (std::vector<std::vector<int>>{
                              {19, -4, 4, 4},
                              {-4, -6, 0, -6},
                              {4, -6, 0, -2},
                              {4, 0, 0, 8},
                          }));
    EXPECT_EQ(Weights(6), (std::vector<std::vector<int>>{
                              {15, -4, 4, 0, 0, 0},
                              {-4, -2, 0, 0, 4, -6},
                              {4, 0, 0, 0, 0, 4},
                              {0, 0, 0, 0, 0, 0},
                              {0, -2, 0, 0, 4, -6},
                              {0, 0, 0, 0, 0, 4},
                          }));
    // The table is not symmetric: (7, 2) weighs 4 but (2, 7) weighs 0, so swapped coordinates
    // would show.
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
    Engine e;
    e.NewGame(8);
    // The weight is added to v: 1 - 6 = -5.
    EXPECT_EQ(e.PositionValue(1, 1, 1), -5);
}

TEST(ComputerMove, PlaysTheFirstOfEqualSquaresOnTheOpening) {
    Engine e;
    e.NewGame(6);
    // Each square turns one stone and weighs 0, so each rates 2 * 1 + 0 = 2.
    for (const auto& [x, y] : {std::pair{1, 3}, {2, 4}, {3, 1}, {4, 2}}) EXPECT_EQ(e.Rating(Black, x, y, 0), 2);
    // With all four equal, the lowest x is taken.
    EXPECT_EQ(e.ComputerMove(Black, 0), (Square{1, 3}));
    EXPECT_EQ(e.Cell(1, 3), Black);
    EXPECT_EQ(e.Cell(2, 3), Black);
}

TEST(ComputerMove, StillMovesWhenEverySquareRatesBelowZero) {
    Engine e = EverySquareBelowZero();
    EXPECT_EQ(e.Rating(Black, 1, 1, 0), -4);
    EXPECT_EQ(e.Rating(Black, 1, 6, 0), -2);
    // Both ratings are negative and the higher one wins, although (1, 1) has the lower y.
    EXPECT_EQ(e.ComputerMove(Black, 0), (Square{1, 6}));
    EXPECT_EQ(e.Cell(3, 6), Black);
}

TEST(ComputerMove, PassesWithoutTouchingTheBoard) {
    // White would need a square beyond the edge to enclose the two black stones, so it must pass.
    // Black could still move, so this is a pass and not the end of the game.
    Engine e = FromRows({"BBW.", "....", "....", "...."});
    const Board before = e.Cells();
    EXPECT_EQ(e.ComputerMove(White, 0), std::nullopt);
    EXPECT_EQ(e.ComputerMove(White, 5), std::nullopt);
    EXPECT_EQ(e.Cells(), before);
}

// Worked by hand: black's candidate (1, 3) on the 6 by 6 opening rates 2;
// white answers on (1, 2) for 2 (first of two such squares), black then
// takes (4, 1) for 6, its inner-corner weight making it the best.
TEST(LookAhead, PlaysGreedilyForBothSidesAndRestoresTheBoard) {
    Engine e;
    e.NewGame(6);
    const Board before = e.Cells();
    // At depth 0 a board of 36 squares gets one stage of two plies: start 2, less white's 2, plus
    // black's 2 * 1 + 4.
    EXPECT_EQ(e.LookAhead(Black, 1, 3, 2, 0), 2 - 2 + 6);
    EXPECT_EQ(e.Cells(), before);
    // The capture count enters the rating a third time.
    EXPECT_EQ(e.Rating(Black, 1, 3, 1), 1 + e.LookAhead(Black, 1, 3, 2, 1));
    EXPECT_EQ(e.Cells(), before);
}

TEST(LookAhead, NeedsPliesAndADepthOfZeroOrMore) {
    Engine small;
    small.NewGame(4);  // a tenth of 16 squares leaves no ply
    EXPECT_EQ(small.LookAhead(Black, 3, 1, 7, 10), 7);
    Engine e;
    e.NewGame(8);
    // A negative depth plays no stage and hands back the start, while depth 0 already plays one.
    EXPECT_EQ(e.LookAhead(Black, 2, 3, 7, -1), 7);
    EXPECT_EQ(e.LookAhead(Black, 2, 3, 7, -9), 7);
    EXPECT_NE(e.LookAhead(Black, 2, 3, 7, 0), 7);
}

TEST(LookAhead, EndsForAnyDepthAndKeepsTheBoardOfAWholeGame) {
    for (int size : {5, 8, 20}) {
        SCOPED_TRACE(size);
        Engine e;
        e.NewGame(20);
        // The order matters: the stones are set on the full board first, then the smaller game
        // begins. For sizes 5 and 8 they lie outside play and must be neither read nor changed;
        // size 20 clears them.
        for (int i = 0; i < 20; ++i) e.SetCell(19, i, White);  // stale beyond smaller boards
        e.NewGame(size);
        const Board before = e.Cells();
        const int m = size / 2 - 1;
        const int deep = e.LookAhead(Black, m, m + 2, 0, 99);
        EXPECT_EQ(e.Cells(), before);
        // By depth 99 both sides have long since passed in a row, so a larger depth must add
        // nothing.
        EXPECT_EQ(e.LookAhead(Black, m, m + 2, 0, INT_MAX), deep);
        EXPECT_EQ(e.Cells(), before);
    }
}

TEST(ComputerMove, PlaysALegalMoveAtEveryDepthAControlCanGive) {
    for (int depth : {-9, -1, 0, 1, 3, 10, 99}) {
        SCOPED_TRACE(depth);
        Engine e;
        e.NewGame(8);
        char side = Black;
        for (int turn = 0; turn < 6; ++turn) {
            // The copy replays the chosen move as a plain PlaceStone; equal cells show that the
            // search left no simulated stones behind.
            Engine before = e;
            const auto move = e.ComputerMove(side, depth);
            ASSERT_TRUE(move);
            EXPECT_TRUE(before.IsLegalMove(side, move->x, move->y));
            before.PlaceStone(side, move->x, move->y);
            EXPECT_EQ(e.Cells(), before.Cells());
            side = Opponent(side);
        }
    }
}

TEST(ComputerPlayer, RefusesWhatNoControlCanGiveAndKeepsTheBoard) {
    Engine e;
    e.NewGame(8);
    const Board before = e.Cells();
    // Playing and looking ahead throw for such a side, whereas rating a single square just finds
    // nothing. The code is printed as a number because '\0' would not show.
    for (const char odd : {'X', Empty, '\0'}) {
        EXPECT_THROW(e.ComputerMove(odd, 1), std::invalid_argument) << int{odd};
        EXPECT_THROW(e.LookAhead(odd, 2, 3, 0, 1), std::invalid_argument) << int{odd};
        EXPECT_EQ(e.Rating(odd, 2, 3, 1), std::nullopt) << int{odd};
        EXPECT_THROW(e.RateMoves(odd, 1), std::invalid_argument) << int{odd};
        EXPECT_FALSE(e.HasLegalMove(odd)) << int{odd};
    }
    // The extreme pair checks that the range test copes with any int, not just near misses.
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, 8}, {INT_MIN, INT_MAX}}) {
        EXPECT_THROW(e.LookAhead(Black, x, y, 0, 1), std::out_of_range);
        EXPECT_EQ(e.Rating(Black, x, y, 1), std::nullopt);
    }
    EXPECT_EQ(e.Cells(), before);

    // A game not yet set up has no square at all.
    Engine none;
    EXPECT_EQ(none.ComputerMove(Black, 3), std::nullopt);
    EXPECT_TRUE(none.RateMoves(Black, 3).squares.empty());
    EXPECT_FALSE(none.HasLegalMove(Black));
    EXPECT_THROW(none.LookAhead(Black, 0, 0, 0, 3), std::out_of_range);
    // No stones on either side is an equal count, hence a draw.
    EXPECT_EQ(none.GameResult(), Draw);
}

// The sums wrap round like the int they are, with no undefined step, for
// any start or depth.
TEST(LookAhead, TakesAnyStartAndDepth) {
    Engine e;
    e.NewGame(8);
    const int from0 = e.LookAhead(Black, 2, 3, 0, 3);
    // The expected sum is formed in long long and then narrowed, so the test itself does not
    // overflow: INT_MAX + 1 would become INT_MIN.
    EXPECT_EQ(e.LookAhead(Black, 2, 3, INT_MAX, 3), static_cast<int>(static_cast<long long>(INT_MAX) + from0));
    // This depth plays nothing, so even the lowest start comes back unchanged.
    EXPECT_EQ(e.LookAhead(Black, 2, 3, INT_MIN, INT_MIN), INT_MIN);
    EXPECT_EQ(e.Rating(Black, 2, 3, INT_MIN), e.Rating(Black, 2, 3, 0));
    EXPECT_EQ(e.PositionValue(INT_MAX, 0, 0), static_cast<int>(static_cast<long long>(INT_MAX) + 15));
}
