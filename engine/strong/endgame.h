// The exact solver: the final disc difference, for the side to move, of a
// position played out perfectly by both sides, empty squares going to the
// winner.
//
// A principal-variation alpha-beta search on the board `B` (search_board.h).
// Far from the end it keeps what it learns in the transposition table and
// tries first the moves that leave the opponent fewest replies
// (ordering.h), and, farther still, those a shallow search of the
// evaluation likes best (midgame.h); the last few empties go to a search
// of their own, without the table (lastempties.h).  With several threads,
// a node whose first moves did not cut it off shares out the others
// (split.h).
#pragma once

#include <algorithm>
#include <cstdint>

#include "clock.h"
#include "lastempties.h"
#include "midgame.h"
#include "node.h"
#include "ordering.h"
#include "score.h"
#include "search_board.h"
#include "split.h"
#include "table.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

template <SearchBoard B>
class Endgame {
public:
    using Position = typename B::Position;
    using Set = typename B::Set;

    // From how many empties on each technique pays for what it costs, as
    // measured on the published positions: with at most LastEmpties<B>::Most
    // the solver keeps nothing in the table (lastempties.h); from
    // StabilityEmpties it bounds the score by stable stones; from
    // EtcEmpties it looks for a child the table already proves good enough;
    // from SplitEmpties threads share out a node's moves; and from
    // GlanceEmpties it orders the moves by shallow searches of the
    // evaluation (two plies deep from GlanceTwoPlies, three from
    // GlanceThreePlies), which, with the learned evaluation of 8 by 8,
    // leaves a fraction of the nodes.
    static constexpr int StabilityEmpties = LastEmpties<B>::Most + 1;
    static constexpr int EtcEmpties = 12;
    static constexpr int SplitEmpties = 12;
    static constexpr int GlanceEmpties = 15;
    static constexpr int GlanceTwoPlies = 18;
    static constexpr int GlanceThreePlies = 19;
    // Positions this close to a full start (at most this many stones on
    // the board) are checked for symmetry; later ones seldom are symmetric.
    static constexpr int SymmetryStones = 12;

    // `splits`, when given, is where the threads of one solve share work.
    Endgame(Table& table, const Limit& limit, Splits<B>* splits = nullptr)
        : table_(table), limit_(limit), glance_(table, limit), splits_(splits) {}

    std::uint64_t Nodes() const { return nodes_ + last_.Nodes() + glance_.Nodes(); }
    // Whether `stop` was seen; every score since then is meaningless.
    bool Aborted() const { return aborted_; }

    // The exact score when it lies strictly inside (alpha, beta); otherwise
    // a bound on the same side of the window (fail-soft).
    int Solve(const Position& p, int alpha, int beta) {
        return Deep(p, B::Moves(p), alpha, beta, B::Empties(p), false);
    }

    // Searches moves of a node that another thread split (Splits::Join),
    // until none is left or one cuts the node off.
    void Help(Split<B>& split) {
        Split<B>* const outer = within_;
        within_ = &split;
        SearchMoves(split);
        within_ = outer;
        split.Leave();
        // A node cut off stops only the work under it.
        aborted_ = limit_.Reached();
    }

private:
    // Positions with more empties than the last few: the table, ordered
    // moves, a null window for all but the first.  `moves` are the legal
    // moves of the side to move, which the caller has found already.
    int Deep(const Position& p, Set moves, int alpha, int beta, int empties, bool passed) {
        if (empties <= LastEmpties<B>::Most) return last_.Solve(p, alpha, beta);
        ++nodes_;
        // The last empties count their nodes too, so the count jumps.
        if (const std::uint64_t seen = nodes_ + last_.Nodes(); seen >= nextLook_) {
            nextLook_ = seen + 4096;
            if (limit_.Reached() || (within_ != nullptr && within_->Stopped())) aborted_ = true;
        }
        if (aborted_) return 0;

        if (!B::AnyOf(moves)) {
            if (passed) return LastEmpties<B>::FinalScore(p, empties);
            const Position other = B::Pass(p);
            return -Deep(other, B::Moves(other), -beta, -alpha, empties, true);
        }

        // The opponent's stable stones bound what we can reach.
        if (empties >= StabilityEmpties && alpha >= B::Cells - 2 * B::Theirs(p)) {
            const int most = B::Cells - 2 * B::Stable(B::Pass(p));
            if (most <= alpha) return most;
            beta = std::min(beta, most);
        }

        if (B::Cells - empties <= SymmetryStones) moves = B::Distinct(p, moves);

        NodeSearch node(table_, B::Hash(p) ^ ExactSalt, alpha, beta);
        if (node.Known(empties, NodeSearch::Depth::Exact)) return node.Answer();
        Children<B> children;
        // Below EtcEmpties a child's table entry is first read when the
        // child is searched: asked for as the child is made, it is on its
        // way meanwhile.
        const bool fetch = empties - 1 > LastEmpties<B>::Most && empties < EtcEmpties;
        OrderedChildren<B>(p, moves, node.First(), children, true, NoSquare, SolverOrder, [&](const Child<B>& c) {
            if (fetch) table_.Prefetch(B::Hash(c.position) ^ ExactSalt);
        });
        if (empties >= GlanceEmpties) {
            OrderByGlance(children, empties);
            if (glance_.Aborted()) aborted_ = true;
            if (aborted_) return 0;
        }
        const int count = children.Count();
        // A child the table already proves good enough cuts at once.
        if (empties >= EtcEmpties)
            for (int i = 0; i < count; ++i)
                if (const auto known = table_.Probe(B::Hash(children[i].position) ^ ExactSalt))
                    if (known->depth == empties - 1 && -known->upper >= node.Beta()) return -known->upper;
        for (int k = 0; k < count; ++k) {
            if (k >= SplitAfter && count > k + 1 && ShouldSplit(node, empties))
                return SearchSplit(node, children, k, empties);
            Child<B>& c = children[k];
            const int score = node.Search(
                k == 0, [&](int a, int b) { return -Deep(c.position, c.replies, -b, -a, empties - 1, false); });
            if (aborted_) return 0;
            if (node.Learn(score, c.square)) break;
        }
        return node.Finish(empties);
    }

    // A node's first SplitAfter moves are searched alone: when none of
    // them cut it off, the rest will not either, nearly always, and go to
    // whichever threads are idle.  (After the first move alone, the second
    // cut off often enough that the work given out was lost: #40 to #49
    // took 3% longer on two threads.)
    static constexpr int SplitAfter = 2;

    bool ShouldSplit(const NodeSearch& node, int empties) const {
        return splits_ != nullptr && empties >= SplitEmpties && node.Beta() == node.Alpha() + 1 && splits_->AnyIdle();
    }

    // The moves of `split` that no thread has taken yet, until one cuts it
    // off or this thread must stop.
    void SearchMoves(Split<B>& split) {
        while (const auto* m = split.Take()) {
            const int score =
                -Deep(*m->position, *m->replies, -split.Alpha() - 1, -split.Alpha(), split.Empties() - 1, false);
            if (aborted_ || split.Offer(score, m->square)) break;
        }
    }

    // The moves from the k-th on, with the threads that are idle; this one
    // waits for the others, helping them meanwhile, before it returns.
    int SearchSplit(NodeSearch& node, Children<B>& children, int k, int empties) {
        Split<B> split(within_, node.Alpha(), empties);
        for (int i = k; i < children.Count(); ++i)
            split.Add(children[i].position, children[i].replies, children[i].square);
        Split<B>* const outer = within_;
        within_ = &split;
        splits_->Open(&split);
        SearchMoves(split);
        splits_->Close(&split);
        // No one joins now; until those who did are done, this thread
        // takes moves of the nodes they split in turn.
        if (split.Helped()) {
            splits_->Idle(1);
            for (int waits = 0; split.Helped();) {
                Split<B>* below = aborted_ ? nullptr : splits_->Join(&split);
                if (below == nullptr) {
                    Splits<B>::Pause(waits);
                    continue;
                }
                waits = 0;
                splits_->Idle(-1);
                Help(*below);
                splits_->Idle(1);
            }
            splits_->Idle(-1);
        }
        within_ = outer;
        // Stopped from above or by the clock, this thread or one that
        // helped may have left a move half searched: nothing here counts,
        // and nothing goes into the table.  Stopped by the cut-off of this
        // very node, its score stands.
        aborted_ = limit_.Reached() || (outer != nullptr && outer->Stopped());
        if (aborted_) return 0;
        node.Learn(split.Best(), split.BestSquare());
        return node.Finish(empties);
    }

    // Far from the end, where a subtree is large enough to pay for it,
    // the moves are ordered by what the evaluation makes of each child
    // after a search of a few plies, half the replies' order added: the
    // move likeliest to prove the node, its subtree small, first.
    void OrderByGlance(Children<B>& children, int empties) {
        const int depth = empties >= GlanceThreePlies ? 3 : empties >= GlanceTwoPlies ? 2 : 1;
        for (int i = 0; i < children.Count(); ++i) {
            Child<B>& c = children[i];
            if (c.order != FirstOrder) c.order = c.order / 2 + glance_.Glance(c, depth);
        }
        children.Sort();
    }

    Table& table_;
    const Limit& limit_;
    std::uint64_t nodes_ = 0;
    std::uint64_t nextLook_ = 0;
    bool aborted_ = false;
    LastEmpties<B> last_;
    Midgame<B> glance_;
    Splits<B>* splits_;
    Split<B>* within_ = nullptr;  // the split node whose move this thread searches
};

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
