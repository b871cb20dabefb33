// The strong player's two searches against plain ones written without any
// of their devices: the search before the end against a plain negamax of
// the same evaluation, with no table, no order and no window, and the
// exact solver against a plain alpha-beta on a board of its own, with no
// table and no cut-off but alpha-beta's.  A fault in a window, in what the
// table keeps or in a cut-off only weakens play, which no game shows; the
// values show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/board.h"
#include "engine/record.h"
#include "engine/strong.h"
#include "engine/strong/backend.h"
#include "engine/strong/board_for.h"
#include "engine/strong/deepen.h"
#include "engine/strong/endgame.h"
#include "engine/strong/midgame.h"
#include "engine/strong/solve.h"
#include "tests/engine/plain_solver.h"
#include "tests/engine/strong_games.h"

using namespace reversi;
using reversi::testing::EndingCase;
using reversi::testing::EndingCases;
using reversi::testing::Game;
using reversi::testing::PlainlyWorth;
using reversi::testing::Read;
using strong::Infinity;
using strong::ScorePerDisc;

namespace {

// Calls f with n as a constant, for the sizes listed.
template <int... Sizes, class F>
void WithOneOf(int n, F&& f) {
    ASSERT_TRUE(((n == Sizes) || ...)) << "no case of size " << n;
    ((n == Sizes ? f(std::integral_constant<int, Sizes>{}) : void()), ...);
}

// A result of a fail-soft search within (alpha, beta) of a position worth
// `value`: the value inside the window, else a bound on the same side that
// the value does not pass.
::testing::AssertionResult FailSoft(int found, int value, int alpha, int beta) {
    const bool right = value <= alpha  ? value <= found && found <= alpha
                       : value >= beta ? beta <= found && found <= value
                                       : found == value;
    if (right) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "within (" << alpha << ", " << beta << ") a position worth " << value
                                         << " gave " << found;
}

// --- The search before the end ------------------------------------------

// The value `depth` plies ahead as the search defines it: the evaluation
// at the leaves, a pass costing no ply, a finished game its final count.
template <class B>
int Negamax(const typename B::Position& p, int depth, bool passed = false) {
    const auto moves = B::Moves(p);
    if (!B::AnyOf(moves)) {
        if (passed) return strong::Final(B::Mine(p), B::Theirs(p), B::Empties(p)) * ScorePerDisc;
        return -Negamax<B>(B::Pass(p), depth, true);
    }
    if (depth <= 0) return strong::Evaluate<B>(p, moves);
    int best = -Infinity;
    B::ForEach(moves, [&](int s) { best = std::max(best, -Negamax<B>(B::Play(p, s, B::Flips(p, s)), depth - 1)); });
    return best;
}

struct MidgameCase {
    int size;
    int plies;  // into the game
    unsigned seed;
    int deepest;
};

// Boards of one word (6, 8) and of several of the lines' (10, 14), from
// the opening to a few moves from the end, where many leaves are finished
// games whose scores tie (a whole number of stones), and a window one
// point off changes the answer; the deepest searches kept to where a
// plain negamax is quick.
constexpr MidgameCase MidgameCases[] = {
    {6, 4, 1, 5},    {6, 12, 2, 5},   {6, 20, 3, 5},    {6, 25, 13, 5},   {6, 26, 14, 5},
    {8, 6, 4, 5},    {8, 20, 5, 5},   {8, 40, 6, 5},    {8, 52, 15, 5},   {8, 54, 16, 5},
    {10, 8, 7, 5},   {10, 50, 8, 5},  {10, 80, 9, 5},   {10, 88, 17, 5},  {10, 90, 18, 5},
    {14, 10, 10, 4}, {14, 90, 11, 4}, {14, 170, 12, 5}, {14, 184, 19, 5}, {14, 186, 20, 5},
};

// Each case on the board the search plays on for its size: f(n, e, side,
// c), n the size as a constant.
template <class F>
void ForEachMidgameCase(F&& f) {
    for (const MidgameCase& c : MidgameCases) {
        SCOPED_TRACE(::testing::Message() << c.size << " by " << c.size << ", " << c.plies << " plies in");
        WithOneOf<6, 8, 10, 14>(c.size, [&](auto n) {
            Side side;
            const Position e = Game(c.size, c.plies, 0, c.seed, side);
            f(n, e, side, c);
        });
    }
}

// Deepening from a fresh table, each depth's whole window gives the
// negamax value, and windows around it give bounds on the right side,
// with what earlier depths and windows left in the table.
TEST(StrongMidgame, IsPlainNegamaxOfItsEvaluation) {
    ForEachMidgameCase([](auto n, const Position& e, Side side, const MidgameCase& c) {
        using B = strong::BoardFor<n>;
        const auto p = Read<B>(e, side);
        strong::Table table(4);
        const strong::Limit forever;
        strong::Midgame<B> search(table, forever);
        for (int depth = 1; depth <= c.deepest; ++depth) {
            const int value = Negamax<B>(p, depth);
            EXPECT_EQ(search.Search(p, -Infinity, Infinity, depth), value) << "depth " << depth;
            // Null windows on either side of the value, as the search asks
            // them of its own children, and wider ones.
            for (int k = -2 * ScorePerDisc; k <= 2 * ScorePerDisc; ++k)
                EXPECT_TRUE(
                    FailSoft(search.Search(p, value + k, value + k + 1, depth), value, value + k, value + k + 1))
                    << "depth " << depth;
            for (const auto& [alpha, beta] :
                 {std::pair{value - 1, value + 1}, {value + 5, value + 40}, {value - 40, value - 5}})
                EXPECT_TRUE(FailSoft(search.Search(p, alpha, beta, depth), value, alpha, beta)) << "depth " << depth;
        }
    });
}

// The root's deepening (deepen.h), with its window around the last
// depth's score and null windows for the other moves, finds the negamax
// value too: through the player, in both builds, one thread.
TEST(StrongMidgame, DeepeningToADepthFindsTheNegamaxValueInBothBuilds) {
    ForEachMidgameCase([](auto n, const Position& e, Side side, const MidgameCase& c) {
        using B = strong::BoardFor<n>;
        const int value = Negamax<B>(Read<B>(e, side), c.deepest);
        for (const auto build : {StrongPlayer::Build::Fastest, StrongPlayer::Build::Portable}) {
            // A table of its own: entries of deeper searches answer
            // shallower ones, which a negamax of one depth knows nothing of.
            const auto search = strong::MakeBackend(build, 4, 1);
            const auto answer = search->Think(e, side, std::chrono::hours(1), nullptr, strong::Reach{c.deepest, 0});
            ASSERT_EQ(answer.depth, c.deepest);
            // In stones, as the player gives it, unless beyond the board.
            const double most = c.size * c.size;
            EXPECT_EQ(answer.score, std::clamp(static_cast<double>(value) / ScorePerDisc, -most, most))
                << (build == StrongPlayer::Build::Fastest ? "fast" : "portable") << " build";
        }
    });
}

// --- The exact solver ----------------------------------------------------

// The solver within narrow windows, as the root's windows of width one
// and the null windows inside ask it, on the board the size plays on and
// on the other one: words of bits above 8 by 8 too, lines below.
template <class B>
void ExpectSolverWindows(const Position& e, Side side, int exact) {
    strong::Table table(4);
    const strong::Limit forever;
    strong::Endgame<B> solver(table, forever);
    const auto p = Read<B>(e, side);
    EXPECT_EQ(solver.Solve(p, -Infinity, Infinity), exact);
    for (const auto& [alpha, beta] : {std::pair{exact - 1, exact + 1},
                                      {exact, exact + 1},
                                      {exact - 1, exact},
                                      {exact + 1, exact + 2},
                                      {exact - 2, exact - 1},
                                      {exact + 3, exact + 20},
                                      {exact - 20, exact - 3}})
        EXPECT_TRUE(FailSoft(solver.Solve(p, alpha, beta), exact, alpha, beta));
}

TEST(StrongSolver, BoundsTheExactScoreWithinAnyWindowOnBothBoards) {
    StrongPlayer player(4, 1);
    for (const EndingCase& c : EndingCases) {
        SCOPED_TRACE(::testing::Message() << c.size << " by " << c.size << ", " << c.empties << " empties");
        Side side;
        const Position e = Game(c.size, 0, c.empties, c.seed, side);
        const int exact = static_cast<int>(player.Solve(e, side).score);
        ASSERT_TRUE(PlainlyWorth(e, side, exact));
        WithOneOf<6, 9, 12, 20>(c.size, [&](auto n) {
            // Words of seven registers (20 by 20) search too slowly for the
            // suite.
            if constexpr (n <= 12) {
                SCOPED_TRACE("words of bits");
                ExpectSolverWindows<strong::WordBoard<n>>(e, side, exact);
            }
            {
                SCOPED_TRACE("lines");
                ExpectSolverWindows<strong::LineBoard<n>>(e, side, exact);
            }
        });
    }
}

// An ending of a game that one side plays by the game's own player and the
// other at random, `empties` squares left, the side far ahead to move.
Position Lopsided(int size, int empties, unsigned seed, Side& side) {
    for (;; ++seed) {
        std::mt19937_64 dice(seed);
        Position e;
        e.NewGame(size);
        side = Side::Black;
        for (; e.GameResult().verdict == Verdict::GoesOn; side = Opponent(side)) {
            const auto count = e.GameResult();
            const int mine = side == Side::Black ? count.black : count.white;
            const int theirs = side == Side::Black ? count.white : count.black;
            if (reversi::testing::Empties(e) <= empties) {
                if (mine > 3 * theirs) return e;
                break;
            }
            if (side == Side::Black)
                greedy::ComputerMove(e, side, 0);
            else
                reversi::testing::PlayRandomMove(e, side, dice);
        }
    }
}

// The stable stones' bound cuts a node off only where the window asks for
// nearly every stone, which the random games above never reach: here the
// side to move wipes the other out, so the bound is the value itself, and
// a bound one stone too low shows in every window at or above it.
TEST(StrongSolver, BoundsAWipeOutByTheStableStonesWithinAnyWindow) {
    StrongPlayer player(4, 1);
    for (const EndingCase& c : {EndingCase{6, 10, 5}, EndingCase{6, 12, 84}}) {
        SCOPED_TRACE(::testing::Message() << c.size << " by " << c.size << ", " << c.empties << " empties");
        Side side;
        const Position e = Lopsided(c.size, c.empties, c.seed, side);
        const int exact = static_cast<int>(player.Solve(e, side).score);
        ASSERT_TRUE(PlainlyWorth(e, side, exact));
        using Lines = strong::LineBoard<6>;
        const auto p = Read<Lines>(e, side);
        ASSERT_EQ(exact, Lines::Cells - 2 * Lines::Stable(Lines::Pass(p))) << "the bound is not the value here";
        {
            SCOPED_TRACE("words of bits");
            ExpectSolverWindows<strong::WordBoard<6>>(e, side, exact);
        }
        SCOPED_TRACE("lines");
        ExpectSolverWindows<Lines>(e, side, exact);
    }
}

// A solve that the clock stops may already have proved a move to reach
// some score (a window at the root that the score reached): the player
// then plays that move, so it must reach that score.  Stopped at moments
// from a fifth of a millisecond to a fifth of a second, from a first
// guess well below the value so that the root climbs through several
// windows, every move proved so reaches its score, and none more than
// the value.  Where the clock stops a solve falls on no fixed node, so
// which moments leave a proved move varies; what such a move is worth
// does not.
TEST(StrongSolver, AMoveProvedBeforeTheClockStoppedTheSolveReachesItsScore) {
    using B = strong::WordBoard<6>;
    Side side;
    const Position e = Game(6, 0, 18, 3, side);
    const auto p = Read<B>(e, side);
    strong::Table table(4);
    const strong::Limit forever;
    const int exact = strong::RootSolve<B>(table).Solve(p, forever).score.InStones().value;
    ASSERT_TRUE(PlainlyWorth(e, side, exact));
    for (auto cut = std::chrono::microseconds(200); cut < std::chrono::milliseconds(200); cut = cut * 3 / 2) {
        table.Clear();
        const strong::Limit limit(strong::Limit::Clock::now() + cut, nullptr);
        const strong::Choice stopped = strong::RootSolve<B>(table).Solve(p, limit, exact - 8);
        if (stopped.complete || !stopped.floored) continue;
        SCOPED_TRACE(::testing::Message() << "stopped after " << cut.count() << " us");
        const int floor = stopped.score.InStones().value;
        EXPECT_LE(floor, exact);
        ASSERT_TRUE(B::Has(B::Moves(p), stopped.square));
        strong::Table fresh(4);
        strong::Endgame<B> solver(fresh, forever);
        EXPECT_GE(-solver.Solve(B::Play(p, stopped.square, B::Flips(p, stopped.square)), -Infinity, Infinity), floor);
    }
}

}  // namespace
