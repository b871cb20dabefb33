// The strong player's decisions at the root, on the board `B`
// (search_board.h): the exact solve, the search under a time budget that
// deepens one ply at a time and hands over to the solver as soon as the end
// is within reach, a score for every move, and every move judged alike
// every time.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "choice.h"
#include "deepen.h"
#include "evaluation.h"
#include "judgement.h"
#include "reach.h"
#include "search_board.h"
#include "solve.h"
#include "threads.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

template <SearchBoard B>
class Player {
public:
    using Position = typename B::Position;

    explicit Player(Table& table) : table_(table) {}

    // The best move and the exact final difference, however long it takes,
    // unless `limit` stops it first (then `complete` is false).
    Choice Solve(const Position& p, const Limit& limit) {
        Choice choice;
        if (Finished(p, choice)) return choice;
        if (choice.kind == Choice::Kind::Pass) return Passing(Solve(B::Pass(p), limit));
        return RootSolve<B>(table_).Solve(p, limit);
    }

    // The move to play within `budget`, or sooner when the position is
    // solved or `reach` stops the search.  `limit` may stop it earlier
    // still; the move is then the best found so far (any legal move if
    // nothing was searched).
    Choice Think(const Position& p, std::chrono::milliseconds budget, const Limit& limit, const Reach& reach = {}) {
        Choice choice;
        if (Finished(p, choice)) return choice;
        if (choice.kind == Choice::Kind::Pass) {
            // The only move there is: thinking cannot change it, and the
            // answer is wanted at once.  The score is the evaluation's.
            const Position other = B::Pass(p);
            choice.score = Points{-Evaluate<B>(other, B::Moves(other))};
            return choice;
        }
        const auto start = Limit::Clock::now();
        const int empties = B::Empties(p);
        const int reachable = std::min(ExactReach(budget, B::Cells), reach.exact);
        bool solvable = empties <= reachable;
        std::uint64_t nodes = 0;
        if (solvable && B::Cells <= WholeGameCells) {
            // A board this small is solved whole in a blink: solve first, on
            // this thread, before threads are started for a search that
            // would only spend the budget.  Should half the budget not do
            // (5 by 5 on a very short clock), the search has the rest.
            const Limit half(start + budget / 2, limit);
            const Choice solved = RootSolve<B>(table_).SolveHere(p, half);
            if (solved.complete) return solved;
            nodes = solved.nodes;
            solvable = false;
        }
        // Past the reach on 6 by 6, whose solve times are measured
        // (clock.h), the solve is tried too, in what the budget has left:
        // one empty past it after the same short search, where it finishes
        // a third of the time; two past it after the whole search, where it
        // seldom finishes but leaves what it proved in the table for the
        // moves after.  Cut short, it may still have proved a move that
        // does at least as well as the search's own.  Not for a level that
        // is meant to stop short of the end.
        const int past = B::Cells == SixBySixCells && reach.exact == Reach::Unbounded ? empties - reachable : 0;
        const bool searchShort = solvable || past == 1;
        const bool solveAfter = searchShort || past == 2;
        // Before trying to solve, a short search leaves a good move in case
        // the solve does not finish in time.
        const auto searchEnd = searchShort ? start + budget / 6 : start + budget;
        const Limit searchLimit(std::min(searchEnd, limit.Deadline()), nullptr);
        choice = OnEveryThread(table_.Threads(), searchLimit, [&](const Limit& l) {
            return Deepen<B>(table_, p, std::min(empties, reach.depth), start, l, limit);
        });
        choice.nodes += nodes;
        if (solveAfter && !limit.Reached()) {
            // The search's estimate is the solve's first guess.
            const int guess = choice.depth > 0 ? choice.score.InStones().value : RootSolve<B>::NoGuess;
            const Choice solved = RootSolve<B>(table_).Solve(p, limit, guess, true, choice.square);
            if (solved.complete) {
                choice.square = solved.square;
                choice.score = solved.score;
                choice.depth = solved.depth;
            } else if (solved.floored) {
                // Cut short, but with a move proven to reach at least the
                // first window, the search's estimate: a proof beats a
                // guess.
                choice.square = solved.square;
                choice.score = Points{std::max(solved.score.InPoints().value, choice.score.InPoints().value)};
            }
            choice.nodes += solved.nodes;
        }
        return choice;
    }

    // Every move of the side to move with a score of its own, each searched
    // with an open window: exact (in stones) where the solver finished
    // within `budget`, else the deepest estimate (in points).  In the order
    // of the squares' numbers; empty when the side to move has no move.
    struct Rated {
        int square;
        Score score;
        int depth;
    };
    struct Ratings {
        std::vector<Rated> moves;
        std::uint64_t nodes = 0;
    };
    //
    // Moves that a symmetry of the position maps onto each other lead to
    // images of one position and have one score: only one of each set is
    // searched, and the others take its score.
    Ratings RateMoves(const Position& p, std::chrono::milliseconds budget, const Limit& limit,
                      const Reach& reach = {}) {
        const auto moves = B::Moves(p);
        const Ratings searched = RateEach(p, B::Distinct(p, moves), budget, limit, reach);
        return {Shared(p, moves, searched.moves), searched.nodes};
    }

    // Every move of the side to move judged by one search that gives the
    // same answer every time (judgement.h): exact with at most
    // `exactEmpties` empty squares, else to the depth `nodes` allow.  The
    // table must be empty, and searched by this thread alone.  Moves that a
    // symmetry maps onto each other share one score, as in RateMoves.  A
    // side that must pass is judged by its opponent's moves: it has none
    // itself, and its line starts with the pass.
    Judged Judge(const Position& p, std::uint64_t nodes, int exactEmpties, const Limit& limit) {
        Choice end;
        if (Finished(p, end)) {
            Judged over;
            over.score = end.score;
            over.depth = B::Empties(p);
            return over;
        }
        if (end.kind == Choice::Kind::Pass) {
            Judged reply = Judge(B::Pass(p), nodes, exactEmpties, limit);
            reply.moves.clear();
            reply.score = -reply.score;
            reply.line.insert(reply.line.begin(), NoSquare);
            return reply;
        }
        const auto moves = B::Moves(p);
        Judgement<B> judgement(table_, limit);
        Judged judged =
            B::Empties(p) <= exactEmpties ? judgement.Solve(p) : judgement.Estimate(p, B::Distinct(p, moves), nodes);
        judged.moves = Shared(p, moves, judged.moves);
        return judged;
    }

private:
    // The scores of `searched`, one move of each set that a symmetry of
    // `p` maps onto each other, for every one of `moves`.
    template <class Rating>
    static std::vector<Rating> Shared(const Position& p, const typename B::Set& moves,
                                      const std::vector<Rating>& searched) {
        const unsigned symmetries = B::Symmetries(p);
        std::vector<Rating> all;
        B::ForEach(moves, [&](int s) {
            const int representative = B::Representative(symmetries, s);
            for (Rating rated : searched)
                if (rated.square == representative) {
                    rated.square = s;
                    all.push_back(rated);
                }
        });
        return all;
    }

    // Each of `moves` with a score of its own, as RateMoves gives them.
    Ratings RateEach(const Position& p, const typename B::Set& moves, std::chrono::milliseconds budget,
                     const Limit& limit, const Reach& reach) {
        std::vector<Position> children;
        Ratings ratings;
        B::ForEach(moves, [&](int s) {
            children.push_back(B::Play(p, s, B::Flips(p, s)));
            ratings.moves.push_back({s, Points{0}, 0});
        });
        if (children.empty()) return ratings;

        const auto start = Limit::Clock::now();
        const int empties = B::Empties(p);
        // Each move is solved on its own, so the reach is a little shorter.
        const bool solvable = empties <= std::min(ExactReach(budget, B::Cells) - 1, reach.exact);
        const Limit searchLimit(std::min(solvable ? start + budget / 6 : start + budget, limit.Deadline()), nullptr);
        ratings = OnEveryThread(table_.Threads(), searchLimit, [&](const Limit& l) {
            Ratings found{ratings.moves, 0};
            Midgame<B> search(table_, l);
            for (int depth = 1; depth < empties && depth <= reach.depth; ++depth) {
                std::vector<Rated> ply = found.moves;
                for (std::size_t i = 0; i < children.size(); ++i) {
                    ply[i].score = Points{-search.Search(children[i], -Infinity, Infinity, depth - 1)};
                    ply[i].depth = depth;
                    if (search.Aborted() || limit.Reached()) break;
                }
                if (search.Aborted() || limit.Reached()) break;
                found.moves = ply;
                if (!AnotherPlyFits(start, l.Deadline())) break;
            }
            found.nodes = search.Nodes();
            return found;
        });
        if (!solvable) return ratings;

        // The most promising first: they are the ones worth knowing.
        std::vector<std::size_t> order(children.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return ratings.moves[a].score.InPoints().value > ratings.moves[b].score.InPoints().value;
        });
        for (const std::size_t i : order) {
            if (limit.Reached()) break;
            // Windows of width one around the estimate, as at the root of
            // a solve: a fraction of a search with an open window.
            const Rated& estimate = ratings.moves[i];
            const int guess = estimate.depth > 0 ? (-estimate.score).InStones().value : 0;
            const Choice solved = RootSolve<B>(table_).Solve(children[i], limit, guess, false);
            ratings.nodes += solved.nodes;
            if (!solved.complete) break;
            ratings.moves[i] = {ratings.moves[i].square, -solved.score, empties};
        }
        return ratings;
    }

    // What a pass leads to: the opponent's answer, from our side.
    static Choice Passing(const Choice& reply) {
        Choice choice = reply;
        choice.kind = Choice::Kind::Pass;
        choice.square = NoSquare;
        choice.score = -reply.score;
        return choice;
    }

    // No move for the side to move: the game is over, or it must pass.
    static bool Finished(const Position& p, Choice& choice) {
        if (B::AnyOf(B::Moves(p))) return false;
        if (B::AnyOf(B::Moves(B::Pass(p)))) {
            choice.kind = Choice::Kind::Pass;
            return false;
        }
        choice.kind = Choice::Kind::GameOver;
        choice.score = Stones{Final(B::Mine(p), B::Theirs(p), B::Empties(p))};
        return true;
    }

    Table& table_;
};

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
