// The plain exact solver the strong player's solver is held to: alpha-beta
// and nothing else, on a board of its own, shared with neither the rules
// engine nor the strong player; and the endings both are asked about.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/board.h"
#include "engine/strong/score.h"

namespace reversi::testing {

// A board of its own for the plain solver, shared with neither the rules
// engine nor the strong player: a cell a square, in a grid with a border
// around it that every step off the board meets, and the empty squares
// listed.  A move turns stones in place and is taken back after.
class PlainBoard {
public:
    PlainBoard(const Position& e) : stride_(e.BoardSize() + 2), cells_(stride_ * stride_, Border) {
        for (int x = 0; x < e.BoardSize(); ++x)
            for (int y = 0; y < e.BoardSize(); ++y) {
                cells_[At(x, y)] = e.Cell(x, y);
                if (e.Cell(x, y) == Empty) empties_.push_back(At(x, y));
            }
    }

    // The final difference for `me`, empty squares to the winner, when it
    // lies inside (alpha, beta); else a bound on the same side, by
    // alpha-beta over every move in the order of the squares.
    int Solve(char me, int alpha, int beta) { return AlphaBeta(me, alpha, beta, false); }

private:
    static constexpr char Border = '#';

    int At(int x, int y) const { return (y + 1) * stride_ + x + 1; }

    int AlphaBeta(char me, int alpha, int beta, bool passed) {
        const char other = me == Black ? White : Black;
        int best = -strong::Infinity;
        bool moved = false;
        for (const int at : empties_) {
            if (cells_[at] != Empty) continue;
            const std::size_t mark = turned_.size();
            if (!Play(at, me, other)) continue;
            moved = true;
            const int score = -AlphaBeta(other, -beta, -std::max(alpha, best), false);
            TakeBack(at, mark, other);
            best = std::max(best, score);
            if (best >= beta) return best;
        }
        if (moved) return best;
        if (passed) return Final(me);
        return -AlphaBeta(other, -beta, -alpha, true);
    }

    bool Play(int at, char me, char other) {
        const std::size_t before = turned_.size();
        for (const int step : {1, -1, stride_, -stride_, stride_ + 1, -stride_ - 1, stride_ - 1, -stride_ + 1}) {
            int end = at + step;
            while (cells_[end] == other) end += step;
            if (cells_[end] != me) continue;
            for (int s = at + step; s != end; s += step) {
                cells_[s] = me;
                turned_.push_back(s);
            }
        }
        if (turned_.size() == before) return false;
        cells_[at] = me;
        return true;
    }

    void TakeBack(int at, std::size_t mark, char other) {
        for (std::size_t i = mark; i < turned_.size(); ++i) cells_[turned_[i]] = other;
        turned_.resize(mark);
        cells_[at] = Empty;
    }

    int Final(char me) const {
        int mine = 0, theirs = 0, empty = 0;
        for (const char c : cells_) {
            mine += c == me;
            theirs += c != me && (c == Black || c == White);
        }
        for (const int at : empties_) empty += cells_[at] == Empty;
        const int d = mine - theirs;
        return d > 0 ? d + empty : d < 0 ? d - empty : 0;
    }

    int stride_;
    std::vector<char> cells_;
    std::vector<int> empties_;
    std::vector<int> turned_;
};

struct EndingCase {
    int size;
    int empties;
    unsigned seed;
};

// From 10 to 16 empties, where the solver's own cut-offs work: the stable
// stones' bound (from 8), the children the table proves good enough and
// the threads' sharing of their moves (from 12), the order by shallow
// searches (from 14).  On one word (6) and on the lines (9, 12, 20).  The
// plain search's time varies widely from one position to the next (on 20
// by 20 with 15 or 16 empties, from two seconds to minutes), so these are
// positions it finishes in a fraction of a second.
constexpr EndingCase EndingCases[] = {
    {6, 12, 1},  {6, 14, 2},  {6, 16, 3},  {9, 10, 4},   {9, 13, 5},   {9, 15, 6},
    {12, 11, 7}, {12, 14, 8}, {12, 16, 9}, {20, 10, 10}, {20, 13, 11}, {20, 14, 16},
};

// Whether `e` with `side` to move is worth `score`, by the plain solver:
// within the window (score - 1, score + 1) alpha-beta gives the score
// itself only when that is the value, else a bound outside the window.
// A window that narrow prunes most of the tree that a whole one keeps.
::testing::AssertionResult PlainlyWorth(const Position& e, Side side, int score) {
    const int plain = PlainBoard(e).Solve(Stone(side), score - 1, score + 1);
    if (plain == score) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "worth " << (plain < score ? "less" : "more") << " than " << score
                                         << " (the plain search's bound: " << plain << ")";
}

}  // namespace reversi::testing
