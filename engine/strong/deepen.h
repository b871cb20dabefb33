// The search before the end at the root: iterative deepening, one ply at a
// time, each ply's first move searched in a window around the last ply's
// score, until the clock says the next ply would not finish.
#pragma once

#include "choice.h"
#include "midgame.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

// The best move found by deepening from `start` to at most `deepest` plies
// (no more than the empty squares), until `limit` or `outer` stops it, or
// the next ply would likely not finish before `limit`.
template <class B>
Choice Deepen(Table& table, const typename B::Position& p, int deepest, Limit::Clock::time_point start,
              const Limit& limit, const Limit& outer) {
    Choice choice;
    choice.kind = Choice::Kind::Move;
    Midgame<B> search(table, limit);
    const Word key = B::Hash(p) ^ EstimateSalt;
    int guess = 0;
    for (int depth = 1; depth <= deepest; ++depth) {
        const auto known = table.Probe(key);
        Children<B> children;
        search.Ordered(p, B::Moves(p), known ? known->move : NoSquare, depth, children);
        if (choice.square == NoSquare && children.Count() > 0) choice.square = children[0].square;
        int alpha = -Infinity, bestSquare = NoSquare;
        for (int i = 0; i < children.Count(); ++i) {
            const auto& c = children[i];
            int score;
            if (i == 0) {
                // A window around the last ply's score, widened if it misses.
                const int margin = 2 * ScorePerDisc;
                score = depth == 1 ? -search.Search(c.position, -Infinity, Infinity, 0)
                                   : -search.Search(c.position, -(guess + margin), -(guess - margin), depth - 1);
                if (depth > 1 && (score <= guess - margin || score >= guess + margin))
                    score = -search.Search(c.position, -Infinity, Infinity, depth - 1);
            } else {
                score = -search.Search(c.position, -alpha - 1, -alpha, depth - 1);
                if (score > alpha) score = -search.Search(c.position, -Infinity, -score, depth - 1);
            }
            if (search.Aborted() || outer.Reached()) break;
            if (score > alpha) {
                alpha = score;
                bestSquare = c.square;
            }
        }
        if (bestSquare != NoSquare) {
            // A ply cut short still found a better move than the last
            // ply's, or at least searched that one first.
            choice.square = bestSquare;
            if (!search.Aborted() && !outer.Reached()) {
                choice.score = Points{alpha};
                choice.depth = depth;
                guess = alpha;
                table.Store(key, Proven(alpha, bestSquare, depth));
            }
        }
        if (search.Aborted() || outer.Reached() || !AnotherPlyFits(start, limit.Deadline())) break;
    }
    choice.nodes = search.Nodes();
    return choice;
}

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
