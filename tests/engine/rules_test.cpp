/*
 * Checks the rules on hand-worked positions: a test sets up a Position with NewGame and SetCell or
 * with FromRows, asks IsLegalMove and CountFlips, then plays with PlaceStone and reads back cells
 * or GameResult. The questions come before the stone, because placing it changes the cells they
 * are answered from. Perft then runs the rules together, passes and finished games included.
 * PrintTo stands in Score's own namespace because GoogleTest finds it by argument-dependent
 * lookup.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/board.h"
#include "engine/perft.h"
#include "tests/support/position.h"

namespace reversi {
// Failures show a score as its verdict and counts.
void PrintTo(const Score& s, std::ostream* out) {
    *out << static_cast<char>(s.verdict) << " " << s.black << ":" << s.white;
}
}  // namespace reversi

using namespace reversi;
using reversi::testing::FromRows;
using reversi::testing::Rows;

TEST(NewGame, PutsTheFourCentreStones) {
    struct Case {
        int size, m;
    };
    // m is the lower middle coordinate, size / 2 - 1. An odd board has no exact middle for four
    // stones: size 5 gives 2 - 1 = 1, so they stand on 1 and 2 with one line free on the low side
    // and two on the high side.
    for (const Case c : {Case{4, 1}, Case{5, 1}, Case{6, 2}, Case{8, 3}, Case{20, 9}}) {
        SCOPED_TRACE(c.size);
        Position e;
        e.NewGame(c.size);
        EXPECT_EQ(e.BoardSize(), c.size);
        int stones = 0;
        for (int x = 0; x < c.size; ++x)
            for (int y = 0; y < c.size; ++y) stones += e.Cell(x, y) != Empty;
        EXPECT_EQ(stones, 4);
        EXPECT_EQ(e.Cell(c.m, c.m), Black);
        EXPECT_EQ(e.Cell(c.m + 1, c.m + 1), Black);
        EXPECT_EQ(e.Cell(c.m + 1, c.m), White);
        EXPECT_EQ(e.Cell(c.m, c.m + 1), White);
    }
}

TEST(NewGame, RefusesABadSizeAndKeepsTheGame) {
    Position e;
    e.NewGame(8);
    // The extra stone makes the position differ from a new game, so a refused call that had
    // already reset the board would be noticed.
    e.PlaceStone(Side::Black, 2, 3);
    const Board before = e.Cells();
    for (int size : {-1, 0, 3, 21, 1000}) {
        EXPECT_THROW(e.NewGame(size), std::invalid_argument) << size;
        EXPECT_EQ(e.BoardSize(), 8);
        EXPECT_EQ(e.Cells(), before);
    }
}

TEST(NewGame, LeavesCellsOfALargerGameThatNothingReads) {
    Position e;
    e.NewGame(10);
    e.SetCell(6, 0, Black);  // beyond the edge of the 6 by 6 game to come
    e.SetCell(9, 9, White);
    e.NewGame(6);
    EXPECT_EQ(e.Cells()[CellIndex(6, 0)], Black);
    EXPECT_THROW(e.Cell(6, 0), std::out_of_range);

    // White runs to the right edge; the stale black stone beyond it closes nothing.
    e.SetCell(4, 0, White);
    e.SetCell(5, 0, White);
    EXPECT_FALSE(e.IsLegalMove(Side::Black, 3, 0));
    EXPECT_EQ(e.CountFlips(Side::Black, 3, 0), 0);
    e.PlaceStone(Side::Black, 3, 0);
    EXPECT_EQ(e.Cell(4, 0), White);
    EXPECT_EQ(e.Cell(5, 0), White);
    // The opening's two stones each, plus one black and two white, make 3 to 4 only if the stale
    // stones at (6, 0) and (9, 9) stay uncounted.
    EXPECT_EQ(e.GameResult(), (Score{Verdict::GoesOn, 3, 4}));
}

// One white stone next to (4, 4) in each direction, closed by black behind it.
TEST(Capture, WorksInEveryDirection) {
    for (const Step d : Directions) {
        for (int length = 1; length <= 3; ++length) {
            SCOPED_TRACE(::testing::Message() << d.dx << "," << d.dy << " length " << length);
            Position e;
            // Nine squares are just enough: with length 3 the closing stone lies 4 steps from (4,
            // 4), at coordinate 0 or 8, so lines that end on the edge are covered too.
            e.NewGame(9);
            for (int x = 0; x < 9; ++x)
                for (int y = 0; y < 9; ++y) e.SetCell(x, y, Empty);
            for (int i = 1; i <= length; ++i) e.SetCell(4 + i * d.dx, 4 + i * d.dy, White);
            e.SetCell(4 + (length + 1) * d.dx, 4 + (length + 1) * d.dy, Black);
            EXPECT_TRUE(e.IsLegalMove(Side::Black, 4, 4));
            EXPECT_FALSE(e.IsLegalMove(Side::White, 4, 4));
            EXPECT_EQ(e.CountFlips(Side::Black, 4, 4), length);
            e.PlaceStone(Side::Black, 4, 4);
            for (int i = 0; i <= length + 1; ++i) EXPECT_EQ(e.Cell(4 + i * d.dx, 4 + i * d.dy), Black);
            EXPECT_EQ(e.GameResult().verdict, Verdict::BlackWins);  // white wiped out
        }
    }
}

TEST(Capture, TurnsEveryDirectionAtOnce) {
    Position e = FromRows({
        "B..B..B.",
        ".W.W.W..",
        "..WWW...",
        "BWW.WWWB",
        "..WWW...",
        ".W.W.W..",
        "B..W..B.",
        "...B....",
    });
    // As drawn, the runs are two stones left, up and on each of the four diagonals, and three
    // right and down: 6 * 2 + 2 * 3 = 18, every white stone on the board.
    EXPECT_EQ(e.CountFlips(Side::Black, 3, 3), 18);
    e.PlaceStone(Side::Black, 3, 3);
    EXPECT_EQ(Rows(e), (std::vector<std::string>{
                           "B..B..B.",
                           ".B.B.B..",
                           "..BBB...",
                           "BBBBBBBB",
                           "..BBB...",
                           ".B.B.B..",
                           "B..B..B.",
                           "...B....",
                       }));
}

TEST(Legality, RefusesWhatCapturesNothing) {
    Position e = FromRows({
        "....",
        ".BW.",
        ".WB.",
        "....",
    });
    struct Case {
        int x, y;
        bool legal;
        int flips;
    };
    // Squares off the board must answer false and 0, where PlaceStone throws. Multiplying
    // -2147483647 by a column length overflows an int, so the bounds have to be tested before an
    // index is formed. (3, 2) does touch a white stone diagonally, but that line runs on to an
    // empty square.
    const Case cases[] = {
        {3, 1, true, 1},
        {0, 2, true, 1},
        {2, 0, true, 1},
        {1, 3, true, 1},
        {1, 0, false, 0},
        {3, 2, false, 0},
        {0, 0, false, 0},
        {1, 1, false, 0},  // occupied
        {-1, 0, false, 0},
        {0, -1, false, 0},
        {4, 1, false, 0},
        {1, 4, false, 0},
        {8, 8, false, 0},
        {1000000, 2, false, 0},
        {-2147483647, 0, false, 0},
    };
    for (const Case c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(e.IsLegalMove(Side::Black, c.x, c.y), c.legal);
        EXPECT_EQ(e.CountFlips(Side::Black, c.x, c.y), c.flips);
    }
    // A stone of one's own next to the square is no capture either.
    Position own = FromRows({"....", ".BB.", ".BB.", "...."});
    EXPECT_FALSE(own.IsLegalMove(Side::Black, 0, 0));
    // White has black stones to run over on the diagonal, (1, 1) and (2, 2), but (3, 3) behind
    // them is empty, so nothing closes the line.
    EXPECT_FALSE(own.IsLegalMove(Side::White, 0, 0));
}

TEST(Legality, AddressesSquaresNotTheFlatArray) {
    // On 20 by 20 the cell after the bottom of column x is the top of column
    // x + 1 in memory; a line must not wrap round through it.
    Position e;
    // Only the largest size has no spare cells between columns: (5, 19) is index 5 * 20 + 19 = 119
    // and (6, 0) is 120. The second line tries the way back, from (12, 0) at 240 to (11, 19) at
    // 239.
    e.NewGame(20);
    for (int y = 16; y < 20; ++y) e.SetCell(5, y, White);
    e.SetCell(6, 0, Black);
    EXPECT_FALSE(e.IsLegalMove(Side::Black, 5, 15));
    for (int y = 0; y < 4; ++y) e.SetCell(12, y, White);
    e.SetCell(11, 19, Black);
    EXPECT_FALSE(e.IsLegalMove(Side::Black, 12, 4));
    e.PlaceStone(Side::Black, 5, 15);
    e.PlaceStone(Side::Black, 12, 4);
    EXPECT_EQ(e.Cell(5, 19), White);
    EXPECT_EQ(e.Cell(12, 0), White);
}

TEST(PlaceStone, PutsAStoneThatCapturesNothingAndRefusesOffBoard) {
    Position e;
    e.NewGame(6);
    e.PlaceStone(Side::White, 0, 0);
    EXPECT_EQ(e.Cell(0, 0), White);
    const Board before = e.Cells();
    EXPECT_THROW(e.PlaceStone(Side::White, 6, 0), std::out_of_range);
    EXPECT_THROW(e.PlaceStone(Side::White, 0, -1), std::out_of_range);
    EXPECT_THROW(e.PlaceStone(static_cast<Side>('X'), 1, 1), std::invalid_argument);
    EXPECT_EQ(e.Cells(), before);
}

TEST(GameResult, GivesEachVerdict) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        Score score;
    };
    const std::string full8 = "BBBBWWWW";
    // The game ends when neither side can move, which includes a full board and a side without
    // stones; the counts then decide. One side being stuck is not enough: in the last case black
    // can still take the white stone, so the verdict is GoesOn.
    const Case cases[] = {
        {"opening", {"......", "......", "..BW..", "..WB..", "......", "......"}, {Verdict::GoesOn, 2, 2}},
        {"full, equal", std::vector<std::string>(8, full8), {Verdict::Draw, 32, 32}},
        {"full, black by two",
         {"BBBBBWWW", full8, full8, full8, full8, full8, full8, full8},
         {Verdict::BlackWins, 33, 31}},
        {"white wipes out black", {"WW..", "W...", "....", "..WW"}, {Verdict::WhiteWins, 0, 5}},
        {"black wipes out, board full", {"BBBB", "BBBB", "BBBB", "BBBB"}, {Verdict::BlackWins, 16, 0}},
        {"nobody can move, equal", {"B..W", "....", "....", "W..B"}, {Verdict::Draw, 2, 2}},
        {"nobody can move, white ahead", {"B..W", "....", "W...", "W..B"}, {Verdict::WhiteWins, 2, 3}},
        {"only black can move", {"BBW.", "....", "....", "...."}, {Verdict::GoesOn, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position e = FromRows(c.rows);
        const Board before = e.Cells();
        EXPECT_EQ(e.GameResult(), c.score);
        EXPECT_EQ(e.Cells(), before);
    }
}

// The published move-path counts of 8 by 8 Reversi from the opening.
TEST(Perft, MatchesTheStandardFigures) {
    Position e;
    e.NewGame(8);
    const std::uint64_t expected[] = {1, 4, 12, 56, 244, 1396, 8200, 55092, 390216, 3005288};
    // Depth 0 counts the position itself as one path, hence the leading 1. The loop bound must
    // stay equal to the number of figures.
    for (int depth = 0; depth < 10; ++depth) EXPECT_EQ(Perft(e, Side::Black, depth), expected[depth]) << depth;
}

TEST(Perft, CountsPassesAndFinishedGames) {
    // White has no move; black has one: the first ply is white's pass.
    Position e = FromRows({"BBW.", "....", "....", "...."});
    EXPECT_EQ(Perft(e, Side::White, 1), 1u);
    // A pass uses up a ply as a move does, so depth 2 is the pass followed by black's single
    // capture.
    EXPECT_EQ(Perft(e, Side::White, 2), 1u);
    // Nobody can move: one leaf at any depth.
    Position done = FromRows({"B..W", "....", "....", "W..B"});
    EXPECT_EQ(Perft(done, Side::Black, 5), 1u);
}
