// The boards the strong player's search plays on (engine/strong/wordboard.h,
// lineboard.h), each through the questions the search asks of it, held
// against the game's own rules along random games of every size.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "engine/board.h"
#include "engine/strong/board_for.h"

using namespace reversi;

namespace {

template <class B>
typename B::Position Read(const Position& e, Side side) {
    typename B::Position p{};
    for (int x = 0; x < B::Size; ++x)
        for (int y = 0; y < B::Size; ++y) {
            const char cell = e.Cell(x, y);
            if (cell != Empty) B::Put(p, B::Square(x, y), cell == Stone(side));
        }
    return p;
}

template <class B>
std::vector<int> Squares(const typename B::Set& set) {
    std::vector<int> squares;
    B::ForEach(set, [&](int s) { squares.push_back(s); });
    return squares;
}

template <class B>
void ExpectSamePosition(const typename B::Position& p, const Position& e, Side side) {
    int mine = 0, theirs = 0;
    std::vector<int> empty;
    for (int x = 0; x < B::Size; ++x)
        for (int y = 0; y < B::Size; ++y) {
            const char cell = e.Cell(x, y);
            const int owner = cell == Empty ? 0 : cell == Stone(side) ? 1 : -1;
            ASSERT_EQ(B::Owner(p, B::Square(x, y)), owner) << x << "," << y;
            mine += owner == 1;
            theirs += owner == -1;
            if (owner == 0) empty.push_back(B::Square(x, y));
        }
    EXPECT_EQ(B::Mine(p), mine);
    EXPECT_EQ(B::Theirs(p), theirs);
    EXPECT_EQ(B::Empties(p), B::Cells - mine - theirs);
    EXPECT_EQ(B::CountOf(B::EmptySquares(p)), B::Cells - mine - theirs);
    std::sort(empty.begin(), empty.end());
    EXPECT_EQ(Squares<B>(B::EmptySquares(p)), empty);
    // The same position reached another way is the same key.
    EXPECT_EQ(B::Hash(p), B::Hash(Read<B>(e, side)));
}

// The lines' frontier read square by square: every empty square counted
// once for each of its four lines on which a stone of the side not to move
// lies next to it.
int LinesTouching(const Position& e, Side side) {
    const int n = e.BoardSize();
    const char theirs = Stone(Opponent(side));
    const auto theirsAt = [&](int x, int y) { return x >= 0 && x < n && y >= 0 && y < n && e.Cell(x, y) == theirs; };
    int touching = 0;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            if (e.Cell(x, y) == Empty)
                for (const auto& [dx, dy] : {std::pair{1, 0}, {0, 1}, {1, 1}, {1, -1}})
                    touching += theirsAt(x + dx, y + dy) || theirsAt(x - dx, y - dy);
    return touching;
}

// The empty squares among the eight around (x, y).
int EmptyAround(const Position& e, int x, int y) {
    const int n = e.BoardSize();
    int empty = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const int u = x + dx, v = y + dy;
            empty += (dx != 0 || dy != 0) && u >= 0 && u < n && v >= 0 && v < n && e.Cell(u, v) == Empty;
        }
    return empty;
}

// Along random games: the moves, what each turns, the position after it
// and after a pass, as the rules have them; on the lines, their frontier
// and the empty squares around each square.
template <class B>
void ExpectTheRules(std::mt19937_64& dice) {
    constexpr int N = B::Size;
    SCOPED_TRACE(::testing::Message() << N << " by " << N);
    for (int game = 0; game < 3; ++game) {
        Position e;
        e.NewGame(N);
        Side side = Side::Black;
        auto p = Read<B>(e, side);
        while (e.GameResult().verdict == Verdict::GoesOn) {
            const auto moves = B::Moves(p);
            std::vector<Square> legal;
            for (int x = 0; x < N; ++x)
                for (int y = 0; y < N; ++y) {
                    const int s = B::Square(x, y);
                    bool found = false;
                    B::ForEach(moves, [&](int m) { found = found || m == s; });
                    ASSERT_EQ(found, e.IsLegalMove(side, x, y)) << Stone(side) << " at " << x << "," << y;
                    if (found) legal.push_back({x, y});
                    if (e.Cell(x, y) == Empty) {
                        ASSERT_EQ(B::Count(B::Flips(p, s)), e.CountFlips(side, x, y)) << x << "," << y;
                    }
                }
            ASSERT_EQ(B::CountOf(moves), static_cast<int>(legal.size()));
            // The other side's view, asked without passing.
            ASSERT_EQ(Squares<B>(B::OpponentMoves(p)), Squares<B>(B::Moves(B::Pass(p))));
            ASSERT_EQ(B::Frontiers(p)[0], B::Frontier(p));
            ASSERT_EQ(B::Frontiers(p)[1], B::Frontier(B::Pass(p)));
            EXPECT_EQ(B::AnyOf(moves), !legal.empty());
            if (legal.empty()) {
                p = B::Pass(p);
            } else {
                const Square s = legal[dice() % legal.size()];
                const int square = B::Square(s.x, s.y);
                typename B::Position next;
                const int frontier = B::PlayAndFrontier(p, square, B::Flips(p, square), next);
                ASSERT_EQ(frontier, B::Frontier(next));
                p = next;
                e.PlaceStone(side, s.x, s.y);
            }
            side = Opponent(side);
            ExpectSamePosition<B>(p, e, side);
            if constexpr (requires { B::L::Words; }) {
                ASSERT_EQ(B::Frontier(p), LinesTouching(e, side) / 2);
                for (int x = 0; x < N; ++x)
                    for (int y = 0; y < N; ++y)
                        ASSERT_EQ(B::EmptyAround(p, B::Square(x, y)), EmptyAround(e, x, y)) << x << "," << y;
            }
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

// A stone the board calls stable stays its side's whatever is played.
template <class B>
void ExpectStableStonesStay(std::mt19937_64& dice) {
    constexpr int N = B::Size;
    for (int game = 0; game < 4; ++game) {
        Position e;
        e.NewGame(N);
        Side side = Side::Black;
        std::vector<int> stable;  // the most stable stones black had at any time
        while (e.GameResult().verdict == Verdict::GoesOn) {
            const auto p = Read<B>(e, Side::Black);
            const int count = B::Stable(p);
            int black = 0;
            for (int x = 0; x < N; ++x)
                for (int y = 0; y < N; ++y) black += e.Cell(x, y) == Black;
            ASSERT_LE(count, black);
            // Black's stones never drop below what was stable once.
            for (const int once : stable) ASSERT_GE(black, once);
            stable.push_back(count);
            std::vector<Square> legal;
            for (int x = 0; x < N; ++x)
                for (int y = 0; y < N; ++y)
                    if (e.IsLegalMove(side, x, y)) legal.push_back({x, y});
            if (!legal.empty()) {
                const Square s = legal[dice() % legal.size()];
                e.PlaceStone(side, s.x, s.y);
            }
            side = Opponent(side);
        }
    }
}

TEST(StrongBoards, WordsFollowTheRules) {
    std::mt19937_64 dice(3);
    ExpectTheRules<strong::WordBoard<4>>(dice);
    ExpectTheRules<strong::WordBoard<6>>(dice);
    ExpectTheRules<strong::WordBoard<8>>(dice);
    ExpectTheRules<strong::WordBoard<11>>(dice);
}

TEST(StrongBoards, LinesFollowTheRules) {
    std::mt19937_64 dice(5);
    ExpectTheRules<strong::LineBoard<4>>(dice);
    ExpectTheRules<strong::LineBoard<9>>(dice);
    ExpectTheRules<strong::LineBoard<12>>(dice);
    ExpectTheRules<strong::LineBoard<17>>(dice);
    ExpectTheRules<strong::LineBoard<18>>(dice);
    ExpectTheRules<strong::LineBoard<20>>(dice);
}

TEST(StrongBoards, StableStonesAreNeverLost) {
    std::mt19937_64 dice(9);
    ExpectStableStonesStay<strong::WordBoard<6>>(dice);
    ExpectStableStonesStay<strong::LineBoard<6>>(dice);
    ExpectStableStonesStay<strong::LineBoard<10>>(dice);
}

}  // namespace
