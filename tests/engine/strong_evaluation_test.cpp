// The hand-weighted evaluation's signs: positions where one side is
// plainly better, on boards of one word and of several lines, judged
// better for that side whichever side is to move.  A weight of the wrong
// sign, or a term read from the wrong side, turns one of them round.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>

#include "engine/board.h"
#include "engine/strong/board_for.h"
#include "engine/strong/evaluation.h"

using namespace reversi;

namespace {

// Black's advantage, drawn on an empty board of side n (c is its last
// row and column).
struct SignCase {
    const char* what;
    std::function<void(Position&, int n, int c)> draw;
};

void Centre(Position& e, int n) {
    const int m = n / 2;
    e.SetCell(m - 1, m - 1, White);
    e.SetCell(m, m, White);
    e.SetCell(m - 1, m, Black);
    e.SetCell(m, m - 1, Black);
}

const SignCase SignCases[] = {
    {"a corner against an X square beside an empty corner",
     [](Position& e, int n, int c) {
         Centre(e, n);
         e.SetCell(0, 0, Black);
         e.SetCell(c - 1, c - 1, White);
     }},
    {"a corner against none",
     [](Position& e, int n, int c) {
         Centre(e, n);
         e.SetCell(c, 0, Black);
     }},
    {"the other side on both X squares of two empty corners",
     [](Position& e, int n, int c) {
         Centre(e, n);
         e.SetCell(1, 1, White);
         e.SetCell(c - 1, 1, White);
     }},
    {"the other side on the C squares of an empty corner",
     [](Position& e, int n, int c) {
         Centre(e, n);
         e.SetCell(0, 1, White);
         e.SetCell(1, 0, White);
         e.SetCell(c, c - 1, White);
     }},
    {"a whole edge, corners and all",
     [](Position& e, int n, int c) {
         Centre(e, n);
         for (int x = 0; x <= c; ++x) e.SetCell(x, 0, Black);
         for (int x = 1; x < c; ++x) e.SetCell(x, 1, White);
     }},
    // Near the end, stones count: the board full but for two squares among
    // black's stones, black's rows outnumbering white's three to one, the
    // corners shared.
    {"most of a nearly full board",
     [](Position& e, int n, int c) {
         for (int x = 0; x < n; ++x)
             for (int y = 0; y < n; ++y) e.SetCell(x, y, y < n * 3 / 4 ? Black : White);
         e.SetCell(0, 0, White);
         e.SetCell(c, 0, White);
         e.SetCell(0, c, Black);
         e.SetCell(c, c, Black);
         e.SetCell(n / 2, 1, Empty);
         e.SetCell(n / 2 + 1, 1, Empty);
     }},
    // Moves: black on an edge, away from its corners, white beside it,
    // which black can take all along and which can take nothing back.
    {"moves all along an edge against none",
     [](Position& e, int, int c) {
         for (int y = 2; y <= c - 2; ++y) {
             e.SetCell(0, y, Black);
             e.SetCell(1, y, White);
         }
     }},
};

template <int N>
void ExpectSigns() {
    using B = strong::BoardFor<N>;
    for (const SignCase& c : SignCases) {
        Position e;
        e.NewGame(N);
        for (int x = 0; x < N; ++x)
            for (int y = 0; y < N; ++y) e.SetCell(x, y, Empty);
        c.draw(e, N, N - 1);
        for (const Side side : {Side::Black, Side::White}) {
            typename B::Position p{};
            for (int x = 0; x < N; ++x)
                for (int y = 0; y < N; ++y)
                    if (e.Cell(x, y) != Empty) B::Put(p, B::Square(x, y), e.Cell(x, y) == Stone(side));
            const int value = strong::HandEvaluate<B>(p, B::Moves(p));
            if (side == Side::Black)
                EXPECT_GT(value, 0) << N << " by " << N << ", black to move: " << c.what;
            else
                EXPECT_LT(value, 0) << N << " by " << N << ", white to move: " << c.what;
        }
    }
}

TEST(StrongEvaluation, JudgesPlainlyBetterPositionsBetterForTheSideThatHasThem) {
    ExpectSigns<6>();
    ExpectSigns<8>();
    ExpectSigns<10>();
    ExpectSigns<14>();
    ExpectSigns<20>();
}

}  // namespace
