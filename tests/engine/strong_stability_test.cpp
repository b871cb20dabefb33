// The strong player's stable stones against the rule that makes a stone
// stable, worked out square by square on the game's own board: on each of
// its four lines, the line is full, or the stone ends it, or a neighbour on
// it is a stable stone of its own colour (a run of one colour turns whole
// or not at all, and a move along a full line has nowhere to go).  The
// words of bits find exactly those stones; the lines find some of them,
// and never one more.  On small boards, strong_test.cpp plays every way the
// game can go on to show that the words' stones never turn.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/board.h"
#include "engine/strong/lineboard.h"
#include "engine/strong/stability.h"
#include "engine/strong/wordboard.h"
#include "tests/engine/strong_games.h"

using namespace reversi;

namespace {

using reversi::testing::Read;
using Grid = std::vector<std::vector<bool>>;

// The stones of `owner` that the rule makes stable.
Grid StableByTheRule(const Position& e, Side owner) {
    const int n = e.BoardSize();
    const auto on = [&](int x, int y) { return x >= 0 && x < n && y >= 0 && y < n; };
    Grid stable(n, std::vector<bool>(n, false));
    for (bool grew = true; grew;) {
        grew = false;
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) {
                if (stable[x][y] || e.Cell(x, y) != Stone(owner)) continue;
                bool held = true;
                for (const auto& [dx, dy] : {std::pair{1, 0}, {0, 1}, {1, 1}, {1, -1}}) {
                    bool full = true;
                    for (const int way : {1, -1})
                        for (int u = x + way * dx, v = y + way * dy; on(u, v); u += way * dx, v += way * dy)
                            full = full && e.Cell(u, v) != Empty;
                    const auto holds = [&](int u, int v) { return !on(u, v) || stable[u][v]; };
                    held = held && (full || holds(x + dx, y + dy) || holds(x - dx, y - dy));
                }
                if (held) stable[x][y] = grew = true;
            }
    }
    return stable;
}

int Count(const Grid& grid) {
    int n = 0;
    for (const auto& column : grid)
        for (const bool b : column) n += b;
    return n;
}

// The stable stones each board finds, as a grid.
template <int N>
Grid OnWords(const Position& e, Side owner) {
    using B = strong::WordBoard<N>;
    const auto p = Read<B>(e, owner);
    const auto stable = strong::StableStones<N>(p.mine, p.theirs);
    Grid grid(N, std::vector<bool>(N, false));
    for (int x = 0; x < N; ++x)
        for (int y = 0; y < N; ++y) grid[x][y] = B::Has(stable, B::Square(x, y));
    EXPECT_EQ(B::Stable(p), Count(grid)) << "the board counts other stones";
    return grid;
}
template <int N>
Grid OnLines(const Position& e, Side owner) {
    using B = strong::LineBoard<N>;
    const auto p = Read<B>(e, owner);
    const auto runs = strong::StableEdgeRuns<N>(p);
    Grid grid(N, std::vector<bool>(N, false));
    for (int i = 0; i < N; ++i) {
        // The columns x = 0 and x = N - 1, then the rows y = 0 and y = N - 1.
        grid[0][i] = grid[0][i] || ((runs[0] >> i) & 1);
        grid[N - 1][i] = grid[N - 1][i] || ((runs[1] >> i) & 1);
        grid[i][0] = grid[i][0] || ((runs[2] >> i) & 1);
        grid[i][N - 1] = grid[i][N - 1] || ((runs[3] >> i) & 1);
    }
    EXPECT_EQ(B::Stable(p), Count(grid)) << "the board counts other stones";
    return grid;
}

// Along random games of size N, after `from` moves (before, hardly a stone
// is stable), for both sides: the words' stones are the rule's, the
// lines' a part of them.
template <int N>
void ExpectTheRule(std::mt19937_64& dice, int games, int from) {
    SCOPED_TRACE(::testing::Message() << N << " by " << N);
    for (int game = 0; game < games; ++game) {
        Position e;
        e.NewGame(N);
        Side side = Side::Black;
        for (int ply = 0; e.GameResult().verdict == Verdict::GoesOn; ++ply) {
            if (ply >= from)
                for (const Side owner : {Side::Black, Side::White}) {
                    const Grid rule = StableByTheRule(e, owner), words = OnWords<N>(e, owner),
                               lines = OnLines<N>(e, owner);
                    for (int x = 0; x < N; ++x)
                        for (int y = 0; y < N; ++y) {
                            ASSERT_EQ(words[x][y], rule[x][y]) << "words, " << Stone(owner) << " at " << x << "," << y;
                            ASSERT_TRUE(!lines[x][y] || rule[x][y])
                                << "lines, " << Stone(owner) << " at " << x << "," << y << " can still turn";
                        }
                }
            reversi::testing::PlayRandomMove(e, side, dice);
            side = Opponent(side);
        }
    }
}

TEST(StrongStability, TheBoardsCountOnlyStonesThatCanNeverTurn) {
    std::mt19937_64 dice(13);
    ExpectTheRule<4>(dice, 20, 0);
    ExpectTheRule<5>(dice, 20, 0);
    ExpectTheRule<6>(dice, 20, 8);
    ExpectTheRule<8>(dice, 12, 20);
    ExpectTheRule<9>(dice, 6, 30);
    ExpectTheRule<12>(dice, 3, 70);
    ExpectTheRule<17>(dice, 1, 200);
    ExpectTheRule<20>(dice, 1, 300);
}

// Where the rule reaches past the edges' runs, and where it stops.
TEST(StrongStability, FullLinesAndStableNeighboursHold) {
    Position e;
    e.NewGame(6);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y) e.SetCell(x, y, Empty);
    // The first two columns black: every stone is held by its neighbours
    // back to the edge, or ends its line.  A white row across from them,
    // full, but with an empty square on both sides of each of its stones
    // along a column.
    for (int y = 0; y < 6; ++y) {
        e.SetCell(0, y, Black);
        e.SetCell(1, y, Black);
    }
    for (int x = 2; x < 6; ++x) e.SetCell(x, 3, White);
    const Grid black = OnWords<6>(e, Side::Black);
    EXPECT_EQ(Count(black), 12);
    EXPECT_EQ(black, StableByTheRule(e, Side::Black));
    EXPECT_EQ(Count(OnWords<6>(e, Side::White)), 0);
    EXPECT_EQ(Count(StableByTheRule(e, Side::White)), 0);
    // The lines: the edge column, and the second column's two stones on
    // the edge rows.
    EXPECT_EQ(Count(OnLines<6>(e, Side::Black)), 8);
}

}  // namespace
