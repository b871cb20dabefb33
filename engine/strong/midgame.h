// The search before the end can be solved: principal-variation alpha-beta
// to a fixed depth on the board `B` (search_board.h), with the evaluation at
// its leaves, the transposition table, and the best guess of each node
// tried first.  Iterative deepening and the time budget are the caller's
// (deepen.h).
#pragma once

#include <algorithm>
#include <cstdint>

#include "evaluation.h"
#include "clock.h"
#include "node.h"
#include "ordering.h"
#include "score.h"
#include "search_board.h"
#include "table.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

template <SearchBoard B>
class Midgame {
public:
    Midgame(Table& table, const Limit& limit) : table_(table), limit_(limit) {}

    using Position = typename B::Position;
    using Set = typename B::Set;

    std::uint64_t Nodes() const { return nodes_; }
    bool Aborted() const { return aborted_; }

    // The score, in points, `depth` plies ahead: exact when inside (alpha,
    // beta), else a bound on the same side (fail-soft).
    int Search(const Position& p, int alpha, int beta, int depth) {
        return Node(p, B::Moves(p), alpha, beta, depth, false);
    }

    // The moves in the order to search them: the table's move first; deep
    // enough, the others by a shallow search of their own, else by the
    // replies they leave.
    void Ordered(const Position& p, const Set& moves, int first, int depth, Children<B>& out, int made = NoSquare) {
        OrderedChildren<B>(p, moves, first, out, depth > 1, made);
        if (depth >= GlanceFrom) {
            const int shallow = depth >= 8 ? 2 : depth >= 5 ? 1 : 0;
            for (int i = 0; i < out.Count(); ++i) {
                Child<B>& c = out[i];
                c.order = c.square == first ? FirstOrder : Glance(c, shallow);
            }
            out.Sort();
        }
    }

    // A child's score, in points from the view of the opponent who moves
    // there, by a search `depth` plies deep with the whole window.
    int Glance(Child<B>& c, int depth) { return Node(c.position, c.Replies(), -Infinity, Infinity, depth, false); }

private:
    // Search with the legal moves of the side to move given: every child's
    // were found already to order them, and on a large board finding them
    // is a good part of a node's work.
    int Node(const Position& p, const Set& moves, int alpha, int beta, int depth, bool passed) {
        ++nodes_;
        // The clock is read every so many nodes: a node of the largest
        // board costs microseconds, one of 8 by 8 a fraction of one.
        if ((nodes_ & (B::Cells <= 64 ? 0x3FF : 0xFF)) == 0 && limit_.Reached()) aborted_ = true;
        if (aborted_) return 0;

        if (!B::AnyOf(moves)) {
            if (passed) return Final(B::Mine(p), B::Theirs(p), B::Empties(p)) * ScorePerDisc;
            const Position other = B::Pass(p);
            return -Node(other, B::Moves(other), -beta, -alpha, depth, true);
        }
        if (depth <= 0) return Evaluate<B>(p, moves);

        NodeSearch node(table_, B::Hash(p) ^ EstimateSalt, alpha, beta);
        if (node.Known(depth, NodeSearch::Depth::AtLeast)) return node.Answer();
        if constexpr (B::Cells > 64)
            if (depth < InTurnBelow) return SearchInTurn(p, moves, node, depth);
        Children<B> children;
        const auto search = [&](int i) {
            Child<B>& c = children[i];
            const int score = node.Search(
                i == 0, [&](int a, int b) { return -Node(c.position, c.Replies(), -b, -a, depth - 1, false); });
            return !aborted_ && node.Learn(score, c.square);
        };
        // The table's move comes first in any order, and often cuts the
        // node off: where the order is no search of its own, that move is
        // searched before the other children are made, which are then made
        // for nothing far less often.  (Where the order is found by shallow
        // searches, those still run first: searching the table's move
        // before them reached deeper on the same clock, but played no
        // better.)
        const int first = node.First();
        const bool firstAlone = depth < GlanceFrom && first != NoSquare && B::Has(moves, first);
        if (firstAlone) {
            FirstChild<B>(p, first, children);
            if (search(0) || aborted_) return aborted_ ? 0 : node.Finish(depth);
        }
        Ordered(p, moves, first, depth, children, firstAlone ? first : NoSquare);
        // Above 8 by 8 a node costs enough that the table reads of the
        // children first in line, asked for together here, arrive while the
        // first is searched, rather than each missing the cache in turn.
        if constexpr (B::Cells > 64)
            for (int i = firstAlone ? 1 : 0; i < std::min(children.Count(), 3); ++i)
                table_.Prefetch(B::Hash(children[i].position) ^ EstimateSalt);
        for (int i = firstAlone ? 1 : 0; i < children.Count(); ++i) {
            if (search(i)) break;
            if (aborted_) return 0;
        }
        return node.Finish(depth);
    }

    // Above 8 by 8, making a child (its captures, position and frontier)
    // costs about what a leaf costs, and most of the children made to order
    // a node are never searched: a cut-off comes first.  There, below
    // InTurnBelow, each child is made only when its turn comes, in an order
    // found without making it (QuietOrder).  With the table's move first,
    // that order reaches a depth sooner than ordering by the children made
    // or by shallow searches, which this far from the root cost more than
    // they save.
    int SearchInTurn(const Position& p, const Set& moves, NodeSearch& node, int depth) {
        QuietMoves<B> order(p, moves, node.First());
        Position next;
        for (int i = 0, square; (square = order.Next()) != NoSquare; ++i) {
            B::Play(p, square, B::Flips(p, square), next);
            // The child's table entry, asked for now, arrives while its
            // moves are found.  Leaves read no table.
            if (depth >= 2) table_.Prefetch(B::Hash(next) ^ EstimateSalt);
            const int score = node.Search(
                i == 0, [&](int a, int b) { return -Node(next, B::Moves(next), -b, -a, depth - 1, false); });
            if (aborted_) return 0;
            if (node.Learn(score, square)) break;
        }
        return node.Finish(depth);
    }
    static constexpr int InTurnBelow = 8;

    // From this depth on (above 8 by 8, from InTurnBelow) the children are
    // ordered by shallow searches.
    static constexpr int GlanceFrom = 3;

    Table& table_;
    const Limit& limit_;
    std::uint64_t nodes_ = 0;
    bool aborted_ = false;
};

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
