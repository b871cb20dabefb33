// The root of an exact solve, on every thread of the table: the calling
// thread closes in on the score by windows of width one, and the helpers
// take moves of the nodes it splits (split.h), and of those they split in
// turn, until it has the answer.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "choice.h"
#include "endgame.h"
#include "midgame.h"
#include "split.h"
#include "search_board.h"
#include "threads.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

template <SearchBoard B>
class RootSolve {
public:
    using Position = typename B::Position;

    // A first window around a shallow search's estimate.
    static constexpr int NoGuess = Infinity + 1;

    explicit RootSolve(Table& table) : table_(table) {}

    // The exact score and, with `findMove`, the best move.  The first
    // window is around `guess`, and `first`, a move a search chose, is
    // tried first; without `findMove` only the score is wanted, and the
    // position may have no move.
    Choice Solve(const Position& p, const Limit& limit, int guess = NoGuess, bool findMove = true,
                 int first = NoSquare) {
        if (first != NoSquare) TryFirst(p, first);
        const int helpers = table_.Threads() - 1;
        if (helpers <= 0) return SolveMoves(p, limit, nullptr, guess, findMove);
        Splits<B> splits(table_.Threads());
        std::atomic<bool> solved{false};
        std::vector<std::uint64_t> nodes(static_cast<std::size_t>(helpers));
        Helpers<> threads([&] { solved.store(true, std::memory_order_relaxed); });
        threads.Start(helpers, [&](int t) {
            Endgame<B> solver(table_, limit, &splits);
            for (int waits = 0; !solved.load(std::memory_order_relaxed);) {
                if (Split<B>* split = splits.Join()) {
                    waits = 0;
                    splits.Idle(-1);
                    solver.Help(*split);
                    splits.Idle(1);
                } else {
                    Splits<B>::Pause(waits);
                }
            }
            nodes[static_cast<std::size_t>(t)] = solver.Nodes();
        });
        // Threads the system refused are never idle.
        splits.Idle(threads.Started() - helpers);
        Choice choice = SolveMoves(p, limit, &splits, guess, findMove);
        threads.Finish();
        for (const auto n : nodes) choice.nodes += n;
        return choice;
    }

    // The same on the calling thread alone, for a position so small that
    // starting helpers would cost more than the solve.
    Choice SolveHere(const Position& p, const Limit& limit) { return SolveMoves(p, limit, nullptr, NoGuess, true); }

private:
    // Leaves `square` at the root's entry, unless the table knows the
    // root already: the root's first window tries it first, and a solve
    // cut short after that window played the search's own choice where
    // it proves as good as any.  The entry bounds nothing.
    void TryFirst(const Position& p, int square) {
        const Word key = B::Hash(p) ^ ExactSalt;
        if (table_.Probe(key)) return;
        table_.Store(key, Knowledge{static_cast<std::int16_t>(-Infinity), static_cast<std::int16_t>(Infinity),
                                    static_cast<std::int16_t>(square), 0, 0});
    }

    Choice SolveMoves(const Position& p, const Limit& limit, Splits<B>* splits, int guess, bool findMove) {
        Choice choice;
        choice.kind = Choice::Kind::Move;
        choice.depth = B::Empties(p);
        Endgame<B> solver(table_, limit, splits);
        if (guess == NoGuess) guess = choice.depth >= 14 ? Guess(p) : 0;
        const Word key = B::Hash(p) ^ ExactSalt;
        Floor floor;
        const int score = RootScore(solver, p, guess, key, floor);
        if (findMove) {
            // The best move: the first child that reaches the score, which
            // the table now proves quickly.
            Children<B> children;
            const auto known = table_.Probe(key);
            OrderedChildren<B>(p, B::Moves(p), known ? known->move : NoSquare, children);
            choice.square = children[0].square;
            for (int i = 0; i < children.Count() && !solver.Aborted(); ++i)
                if (-solver.Solve(children[i].position, -score, -score + 1) >= score) {
                    choice.square = children[i].square;
                    break;
                }
        }
        choice.complete = !solver.Aborted();
        if (!choice.complete && floor.square != NoSquare) {
            // Cut short, the solve still proved a move that reaches at
            // least the floor: the score, as far as it is known.
            choice.square = floor.square;
            choice.floored = true;
            choice.score = Points{floor.score * ScorePerDisc};
        } else {
            // A solve cut short with nothing proven is no better than an
            // estimate.
            choice.score = choice.complete ? Score(Stones{score}) : Score(Points{score * ScorePerDisc});
        }
        choice.nodes = solver.Nodes();
        if (findMove && choice.complete) table_.Store(key, Proven(score, choice.square, choice.depth));
        return choice;
    }

    // The best score a solve has proven a move of the root to reach so
    // far, and that move.
    struct Floor {
        int score = -Infinity;
        int square = NoSquare;
    };

    // The exact score, by windows of width one that close in on it from a
    // guess: each answers only whether the score reaches a value, which
    // costs a fraction of a search with an open window.  Each window that
    // the score reaches leaves the move that reached it at the root's
    // entry (`key`): `floor` keeps the best of them, for a solve the clock
    // stops before the last window.
    int RootScore(Endgame<B>& solver, const Position& p, int guess, Word key, Floor& floor) {
        int lower = -Infinity, upper = Infinity;
        while (lower < upper) {
            const int beta = guess == lower ? guess + 1 : guess;
            guess = solver.Solve(p, beta - 1, beta);
            if (solver.Aborted()) break;
            (guess >= beta ? lower : upper) = guess;
            if (guess >= beta)
                if (const auto known = table_.Probe(key);
                    known && known->lower >= beta && known->lower > floor.score && known->move != NoSquare &&
                    B::Has(B::Moves(p), known->move))
                    floor = {known->lower, known->move};
        }
        return lower;
    }

    // A quick estimate of the final difference, from a search that is
    // shallow next to the solve: the better the guess, the fewer windows
    // the root asks, and the deeper search leaves its moves in the table.
    int Guess(const Position& p) {
        const Limit forever;
        Midgame<B> search(table_, forever);
        const int depth = std::clamp(B::Empties(p) - 12, 2, 10);
        return search.Search(p, -Infinity, Infinity, depth) / ScorePerDisc;
    }

    Table& table_;
};

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
