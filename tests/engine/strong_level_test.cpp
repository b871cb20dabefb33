// The strong player's levels: every level plays legal moves to the end of a
// game on every board, searches no further than it may, and the lowest
// pick among nearly-best moves by the game's seed.  How strong each level
// plays is measured by bench/level_ladder, not here.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>

#include "engine/board.h"
#include "engine/position_line.h"
#include "engine/record.h"
#include "engine/strong.h"
#include "engine/strong/level.h"

using namespace reversi;
using namespace std::chrono_literals;

namespace {

int Empties(const Position& p) {
    const Score s = p.GameResult();
    return p.BoardSize() * p.BoardSize() - s.black - s.white;
}

// Published endgame #3: 20 empties, d1 wins by 2 and no other move does;
// at a glance one move ahead it looks no better than several others.
PositionLine DeepEnding() {
    return std::get<PositionLine>(
        ReadPositionLine("----OX----OOXX---OOOXX-XOOXXOOOOOXXOXXOOOXXXOOOOOXXXXOXO--OOOOOX X"));
}

class EveryLevel : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(StrongLevels, EveryLevel, ::testing::Values(4, 8, 20),
                         [](const auto& size) { return "Size" + std::to_string(size.param); });

// A game with both sides at the level: every answer is a legal move, or a
// pass exactly when there is none, and below level 10 neither searched
// deeper nor solved longer endings than the level allows.
TEST_P(EveryLevel, PlaysAWholeGameWithinItsReach) {
    const int size = GetParam();
    StrongPlayer player(16);
    for (int level = StrongLevel::Weakest; level <= StrongLevel::Strongest; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Position p;
        p.NewGame(size);
        Side side = Side::Black;
        int turns = 0;
        while (p.GameResult().verdict == Verdict::GoesOn) {
            ASSERT_LT(++turns, 2 * size * size) << "the game does not end";
            const StrongAnswer answer = player.Think(p, side, 5ms, nullptr, {level, 7});
            if (!p.HasLegalMove(side)) {
                ASSERT_EQ(answer.kind, StrongAnswer::Kind::Pass);
            } else {
                ASSERT_EQ(answer.kind, StrongAnswer::Kind::Move);
                ASSERT_TRUE(p.IsLegalMove(side, answer.square.x, answer.square.y))
                    << SquareName(answer.square) << " on " << p.BoardSize();
                if (level < StrongLevel::Strongest) {
                    const strong::Reach reach = strong::LevelPlays[level - 1].reach;
                    if (answer.exact)
                        EXPECT_LE(Empties(p), reach.exact);
                    else
                        EXPECT_LE(answer.depth, reach.depth);
                }
                p.PlaceStone(side, answer.square.x, answer.square.y);
            }
            side = Opponent(side);
        }
    }
}

// Where seeing deep matters, the level tells: level 10 finds the one
// winning move of a deep ending, level 1, looking one move ahead, plays
// another whatever its seed.
TEST(StrongLevels, OnlyTheFullStrengthSeesADeepEndingThrough) {
    const PositionLine ending = DeepEnding();
    StrongPlayer player(16);
    const StrongAnswer best = player.Think(ending.position, ending.side, 30s);
    EXPECT_EQ(SquareName(best.square), "d1");
    EXPECT_TRUE(best.exact);
    for (const std::uint64_t seed : {0u, 1u, 2u, 3u}) {
        const StrongAnswer glance = player.Think(ending.position, ending.side, 30s, nullptr, {1, seed});
        EXPECT_NE(SquareName(glance.square), "d1") << seed;
        EXPECT_EQ(glance.depth, 1);
    }
}

// A seed gives one answer to one question; other seeds, other games, pick
// among the moves the lowest level finds nearly as good.
TEST(StrongLevels, TheSeedPicksAmongNearlyBestMoves) {
    // Published endgame #26: many moves within a few stones at a glance.
    const PositionLine p =
        std::get<PositionLine>(ReadPositionLine("-OOOOO----OXXO---OOOOXXO-OOOXOXX-OOXOOXX-XOXXOXX--O-XXXX--O----O X"));
    StrongPlayer player(16);
    std::set<std::string> played;
    for (std::uint64_t seed = 0; seed < 16; ++seed) {
        const StrongAnswer first = player.Think(p.position, p.side, 1s, nullptr, {1, seed});
        const StrongAnswer again = player.Think(p.position, p.side, 1s, nullptr, {1, seed});
        EXPECT_EQ(first.square, again.square) << seed;
        played.insert(SquareName(first.square));
    }
    EXPECT_GE(played.size(), 2u);
}

TEST(StrongLevels, RefusesALevelOutsideOneToTen) {
    Position p;
    p.NewGame(8);
    StrongPlayer player(16);
    for (const int level : {0, 11, -1})
        EXPECT_THROW(player.Think(p, Side::Black, 10ms, nullptr, {level, 0}), std::invalid_argument) << level;
}

}  // namespace
