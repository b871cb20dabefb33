// The strong player's exact solver as the program asks it, in both builds
// of its search and on one thread and two, against a plain alpha-beta
// (plain_solver.h): its score, and the move it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/board.h"
#include "engine/record.h"
#include "engine/strong.h"
#include "tests/engine/plain_solver.h"
#include "tests/engine/strong_games.h"

using namespace reversi;
using reversi::testing::EndingCase;
using reversi::testing::EndingCases;
using reversi::testing::Game;
using reversi::testing::PlainlyWorth;

namespace {

// The solver's score and move, through the player as the program asks it:
// both builds, one thread and two.
TEST(StrongSolver, IsPlainAlphaBetaInBothBuildsOnOneThreadAndTwo) {
    for (const EndingCase& c : EndingCases) {
        SCOPED_TRACE(::testing::Message() << c.size << " by " << c.size << ", " << c.empties << " empties");
        Side side;
        const Position e = Game(c.size, 0, c.empties, c.seed, side);
        std::optional<int> proven;     // the score, once the plain search agrees
        std::vector<Square> reaching;  // moves it agrees reach that score
        for (const auto build : {StrongPlayer::Build::Fastest, StrongPlayer::Build::Portable})
            for (const int threads : {1, 2}) {
                SCOPED_TRACE(::testing::Message() << (build == StrongPlayer::Build::Fastest ? "fast" : "portable")
                                                  << " build, " << threads << " threads");
                StrongPlayer player(4, threads, build);
                const StrongAnswer answer = player.Solve(e, side);
                ASSERT_TRUE(answer.exact);
                const int score = static_cast<int>(answer.score);
                if (!proven) {
                    ASSERT_TRUE(PlainlyWorth(e, side, score));
                    proven = score;
                }
                EXPECT_EQ(score, *proven);
                if (answer.kind != StrongAnswer::Kind::Move ||
                    std::ranges::find(reaching, answer.square) != reaching.end())
                    continue;
                // The move it names reaches that score.
                ASSERT_TRUE(e.IsLegalMove(side, answer.square.x, answer.square.y));
                Position next = e;
                next.PlaceStone(side, answer.square.x, answer.square.y);
                EXPECT_TRUE(PlainlyWorth(next, Opponent(side), -*proven)) << SquareName(answer.square);
                reaching.push_back(answer.square);
            }
    }
}

}  // namespace
