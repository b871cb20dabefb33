// The search before the end can be solved: principal-variation alpha-beta
// to a fixed depth, with the evaluation at its leaves, the transposition
// table, and the best guess of each node tried first.  Iterative deepening
// and the time budget are the caller's (player.h).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "endgame.h"
#include "evaluation.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

// Beyond any estimate or game end, in points.
inline constexpr int PointsInfinity = 30000;

template <int N>
class Midgame {
public:
    using G = Geometry<N>;
    using Set = typename G::Set;
    using Child = typename Endgame<N>::Child;

    Midgame(Table& table, const Limit& limit) : table_(table), limit_(limit), order_(table, limit) {}

    std::uint64_t Nodes() const { return nodes_; }
    bool Aborted() const { return aborted_; }

    // The score, in points, `depth` plies ahead: exact when inside (alpha,
    // beta), else a bound on the same side (fail-soft).
    int Search(const Set& mine, const Set& theirs, int alpha, int beta, int depth) {
        return Node(mine, theirs, LegalMoves<N>(mine, theirs), alpha, beta, depth, false);
    }

    // The moves in the order to search them: the table's move first; deep
    // enough, the others by a shallow search of their own, else by the
    // replies they leave.
    int Ordered(const Set& mine, const Set& theirs, const Set& moves, int first, int depth, Child* out) {
        const int count = order_.OrderedChildren(mine, theirs, moves, first, out);
        if (depth >= 3) {
            const int shallow = depth >= 8 ? 2 : depth >= 5 ? 1 : 0;
            for (int i = 0; i < count; ++i) {
                Child& c = out[i];
                c.order = c.square == first
                              ? -PointsInfinity * 2
                              : Node(c.mine, c.theirs, c.replies, -PointsInfinity, PointsInfinity, shallow, false);
            }
            std::stable_sort(out, out + count, [](const Child& a, const Child& b) { return a.order < b.order; });
        }
        return count;
    }

private:
    // Search with the legal moves of the side to move given: every child's
    // were found already to order them, and on a large board finding them
    // is a good part of a node's work.
    int Node(const Set& mine, const Set& theirs, const Set& moves, int alpha, int beta, int depth, bool passed) {
        ++nodes_;
        // The clock is read every so many nodes: a node of the largest
        // board costs tens of microseconds, one of 8 by 8 a fraction of one.
        if ((nodes_ & (G::Words == 1 ? 0x3FF : 0x3F)) == 0 && limit_.Reached()) aborted_ = true;
        if (aborted_) return 0;

        if (!Any(moves)) {
            if (passed) return Endgame<N>::Final(mine, theirs, Endgame<N>::Empties(mine, theirs)) * ScorePerDisc;
            return -Node(theirs, mine, LegalMoves<N>(theirs, mine), -beta, -alpha, depth, true);
        }
        if (depth <= 0) return Evaluate<N>(mine, theirs, moves);

        const Word key = Hash(mine, theirs) ^ EstimateSalt;
        int first = -1;
        if (const auto known = table_.Probe(key)) {
            if (known->depth >= depth) {
                if (known->lower >= beta) return known->lower;
                if (known->upper <= alpha) return known->upper;
                if (known->lower == known->upper) return known->lower;
            }
            first = known->move;
        }

        std::array<Child, G::Cells> children;
        const int count = Ordered(mine, theirs, moves, first, depth, children.data());
        const int alpha0 = alpha;
        int best = -PointsInfinity;
        int bestSquare = -1;
        for (int i = 0; i < count; ++i) {
            const Child& c = children[i];
            int score;
            if (i == 0) {
                score = -Node(c.mine, c.theirs, c.replies, -beta, -alpha, depth - 1, false);
            } else {
                score = -Node(c.mine, c.theirs, c.replies, -alpha - 1, -alpha, depth - 1, false);
                if (score > alpha && score < beta)
                    score = -Node(c.mine, c.theirs, c.replies, -beta, -score, depth - 1, false);
            }
            if (aborted_) return 0;
            if (score > best) {
                best = score;
                bestSquare = c.square;
                if (score > alpha) {
                    alpha = score;
                    if (score >= beta) break;
                }
            }
        }
        table_.Store(key, Learned(best, alpha0, beta, PointsInfinity, bestSquare, depth));
        return best;
    }

private:
    Table& table_;
    const Limit& limit_;
    Endgame<N> order_;
    std::uint64_t nodes_ = 0;
    bool aborted_ = false;
};

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
