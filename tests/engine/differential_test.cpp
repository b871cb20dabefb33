// The engine against the straightforward reference in tests/oracle, on
// random games of every size.  The engine's search takes shortcuts (its own
// board representation, threads); any decision it takes differently from the
// reference shows up here as the first position where the two disagree.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/board.h"
#include "engine/greedy.h"
#include "engine/perft.h"
#include "engine/probe.h"
#include "tests/oracle/oracle.h"

using namespace reversi;

namespace {

// Small random choices from a fixed seed.  Plain modulo rather than a
// standard distribution keeps the games the same on every library.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : gen_(seed) {}
    int Below(int n) { return static_cast<int>(gen_() % static_cast<std::uint64_t>(n)); }
    bool OneIn(int n) { return Below(n) == 0; }
    template <class T, std::size_t K>
    T Pick(const T (&options)[K]) {
        return options[Below(static_cast<int>(K))];
    }

private:
    std::mt19937_64 gen_;
};

// The reference names a side by its stones' code; the engine by its Side.
Side S(char side) { return static_cast<Side>(side); }

struct Pair {
    Position fast;
    oracle::Engine slow;

    void SetCell(int x, int y, char code) {
        fast.SetCell(x, y, code);
        slow.SetCell(x, y, code);
    }
    void PlaceStone(char side, int x, int y) {
        fast.PlaceStone(S(side), x, y);
        slow.PlaceStone(side, x, y);
    }
};

// A new game of `size` over a 20 by 20 array full of stale stones, which
// neither engine may read.
Pair NewPair(int size, Dice& dice) {
    Pair p;
    p.fast.NewGame(MaxBoardSize);
    p.slow.NewGame(MaxBoardSize);
    const char codes[] = {Black, White, Empty};
    for (int x = 0; x < MaxBoardSize; ++x)
        for (int y = 0; y < MaxBoardSize; ++y) p.SetCell(x, y, dice.Pick(codes));
    p.fast.NewGame(size);
    p.slow.NewGame(size);
    return p;
}

std::vector<Square> LegalSquares(const oracle::Engine& e, char side) {
    std::vector<Square> squares;
    for (int x = 0; x < e.BoardSize(); ++x)
        for (int y = 0; y < e.BoardSize(); ++y)
            if (e.IsLegalMove(side, x, y)) squares.push_back({x, y});
    return squares;
}

std::string Describe(const oracle::Engine& e) {
    std::ostringstream out;
    out << "position, rows from the top:";
    for (int y = 0; y < e.BoardSize(); ++y) {
        out << "\n  ";
        for (int x = 0; x < e.BoardSize(); ++x) out << (e.Cell(x, y) == Empty ? '.' : e.Cell(x, y));
    }
    return out.str();
}

// Squares just off every edge and far away, where both must refuse.
const int FarAway[] = {INT_MIN, -1000000, 20, 21, 1000000, INT_MAX};

void ExpectSameRules(Pair& p, Dice& dice) {
    const int n = p.slow.BoardSize();
    for (const char side : {Black, White}) {
        for (int x = -1; x <= n; ++x)
            for (int y = -1; y <= n; ++y) {
                ASSERT_EQ(p.fast.IsLegalMove(S(side), x, y), p.slow.IsLegalMove(side, x, y))
                    << side << " " << x << "," << y;
                ASSERT_EQ(p.fast.CountFlips(S(side), x, y), p.slow.CountFlips(side, x, y))
                    << side << " " << x << "," << y;
            }
        for (const int far : FarAway) {
            EXPECT_FALSE(p.fast.IsLegalMove(S(side), far, 0));
            EXPECT_FALSE(p.fast.IsLegalMove(S(side), 0, far));
            EXPECT_EQ(p.fast.CountFlips(S(side), far, far), 0);
        }
        // Every legal move, played, turns the same stones; so does a stone
        // put anywhere, which need not be legal.
        std::vector<Square> squares = LegalSquares(p.slow, side);
        ASSERT_EQ(p.fast.HasLegalMove(S(side)), !squares.empty()) << side;
        squares.push_back({dice.Below(n), dice.Below(n)});
        for (const Square s : squares) {
            Pair after = p;
            after.PlaceStone(side, s.x, s.y);
            ASSERT_EQ(after.fast.Cells(), after.slow.Cells()) << side << " plays " << s.x << "," << s.y;
        }
    }
    // A side that is neither colour has no move anywhere.
    for (const char odd : {Empty, 'X'})
        for (int x = 0; x < n; ++x) EXPECT_FALSE(p.fast.IsLegalMove(S(odd), x, x / 2));

    const char verdict = p.slow.GameResult();
    const Score score = p.fast.GameResult();
    ASSERT_EQ(static_cast<char>(score.verdict), verdict);
    ASSERT_EQ(score.black, p.slow.BlackCount());
    ASSERT_EQ(score.white, p.slow.WhiteCount());
}

// Depths a control can give and the odd ones the interface allows.  The
// reference walks through every stage even when a stage has no plies (on
// 4 by 4), so INT_MAX is left to the boards where passes end the walk.
const int ShallowDepths[] = {INT_MIN, -1, 0, 1, 1, 2, 2, 3, 3};
const int DeepDepths[] = {10, 99, INT_MAX};
const int DeepDepthsOnFour[] = {10, 99};

void ExpectSamePlayer(Pair& p, Dice& dice, char side, int depth) {
    SCOPED_TRACE(::testing::Message() << "side " << side << " depth " << depth);
    const int n = p.slow.BoardSize();
    const Board before = p.fast.Cells();
    // A legal candidate and any square at all: the look-ahead plays
    // whatever it is given, occupied or not.
    const std::vector<Square> legal = LegalSquares(p.slow, side);
    Square squares[] = {{dice.Below(n), dice.Below(n)}, {0, 0}};
    if (!legal.empty()) squares[1] = legal[dice.Below(static_cast<int>(legal.size()))];
    for (const Square s : squares) {
        const int start = dice.Below(61) - 30;
        ASSERT_EQ(probe::LookAhead(p.fast, S(side), s.x, s.y, start, depth),
                  p.slow.LookAhead(side, s.x, s.y, start, depth))
            << "look-ahead from " << s.x << "," << s.y << " starting at " << start;
        ASSERT_EQ(p.fast.Cells(), before);
        ASSERT_EQ(probe::Rating(p.fast, S(side), s.x, s.y, depth), p.slow.Rating(side, s.x, s.y, depth))
            << "rating of " << s.x << "," << s.y;
    }
    // The list the trace shows is every legal square with its rating, and
    // its choice is the move the computer plays.
    const MoveRatings rated = greedy::RateMoves(p.fast, S(side), depth);
    ASSERT_EQ(rated.squares.size(), legal.size());
    for (std::size_t i = 0; i < legal.size(); ++i) {
        ASSERT_EQ(rated.squares[i].square, legal[i]);
        ASSERT_EQ(rated.squares[i].rating, p.slow.Rating(side, legal[i].x, legal[i].y, depth));
    }
    Pair after = p;
    ASSERT_EQ(rated.choice, after.slow.ComputerMove(side, depth));
    ASSERT_EQ(greedy::ComputerMove(after.fast, S(side), depth), rated.choice);
    ASSERT_EQ(after.fast.Cells(), after.slow.Cells());
    ASSERT_EQ(p.fast.Cells(), before);
}

class Differential : public ::testing::TestWithParam<int> {};

// Random games, with now and then a pass by a side that could move (the
// window lets the player pass at any time).  The rules are compared at every
// position, for both sides; the computer player, which costs the reference
// far more, at a few dozen positions of each size, for one side or the
// other, and deep at a few.
TEST_P(Differential, AgreesOnRandomGames) {
    const int size = GetParam();
    Dice dice(0x5eed0000u + static_cast<unsigned>(size));
    const int games = size <= 10 ? 4 : 2;
    const int positions = games * (size * size - 4);
    const int playerEvery = std::max(1, positions / (size <= 12 ? 40 : 16));
    const int deepEvery = std::max(1, positions / (size <= 12 ? 4 : 1));
    int position = 0;
    for (int game = 0; game < games; ++game) {
        Pair p = NewPair(size, dice);
        char side = Black;
        for (int ply = 0; p.slow.GameResult() == oracle::GoesOn; ++ply, ++position) {
            SCOPED_TRACE(::testing::Message() << "size " << size << " game " << game << " ply " << ply << "\n"
                                              << Describe(p.slow));
            ASSERT_NO_FATAL_FAILURE(ExpectSameRules(p, dice));
            const char player = dice.OneIn(2) ? Black : White;
            if (position % playerEvery == 0) {
                ASSERT_NO_FATAL_FAILURE(ExpectSamePlayer(p, dice, player, dice.Pick(ShallowDepths)));
            }
            if (position % deepEvery == deepEvery / 2) {
                const int depth = size == 4 ? dice.Pick(DeepDepthsOnFour) : dice.Pick(DeepDepths);
                ASSERT_NO_FATAL_FAILURE(ExpectSamePlayer(p, dice, player, depth));
            }
            ASSERT_EQ(p.fast.Cells(), p.slow.Cells());

            const std::vector<Square> legal = LegalSquares(p.slow, side);
            if (!legal.empty() && !dice.OneIn(25)) {
                const Square s = legal[dice.Below(static_cast<int>(legal.size()))];
                p.PlaceStone(side, s.x, s.y);
            }
            side = oracle::Opponent(side);
        }
        ASSERT_NO_FATAL_FAILURE(ExpectSameRules(p, dice));
    }
}

// Perft walks every line of play, passes included, from positions deep in
// a game, where the opening's standard figures say nothing.
TEST_P(Differential, CountsTheSameLeavesFromMidGame) {
    const int size = GetParam();
    Dice dice(0xfee70000u + static_cast<unsigned>(size));
    Pair p = NewPair(size, dice);
    char side = Black;
    const int depth = size <= 12 ? 3 : 2;
    for (int ply = 0; p.slow.GameResult() == oracle::GoesOn; ++ply) {
        if (ply % std::max(1, size * size / 6) == 1) {
            for (const char mover : {Black, White}) {
                ASSERT_EQ(Perft(p.fast, S(mover), depth), oracle::Perft(p.slow, mover, depth))
                    << Describe(p.slow) << "\n"
                    << mover << " to move";
            }
        }
        const std::vector<Square> legal = LegalSquares(p.slow, side);
        if (!legal.empty()) {
            const Square s = legal[dice.Below(static_cast<int>(legal.size()))];
            p.PlaceStone(side, s.x, s.y);
        }
        side = oracle::Opponent(side);
    }
}

INSTANTIATE_TEST_SUITE_P(EverySize, Differential, ::testing::Range(MinBoardSize, MaxBoardSize + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "size" + std::to_string(info.param); });

}  // namespace
