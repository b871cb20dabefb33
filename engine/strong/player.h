// The strong player's decisions at the root: the exact solve, and the
// search under a time budget that deepens one ply at a time and hands over
// to the solver as soon as the end is within reach.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "endgame.h"
#include "midgame.h"
#include "threads.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

// What the player decided for the side to move.
struct Choice {
    enum class Kind { Move, Pass, GameOver };
    Kind kind = Kind::GameOver;
    int square = -1;  // for a move: y * N + x
    // Exact: the final disc difference.  Otherwise an estimate in points
    // (ScorePerDisc to a stone).
    int score = 0;
    bool exact = false;
    int depth = 0;  // plies searched; the empties when exact
    std::uint64_t nodes = 0;
    bool complete = true;  // false when the limit came before any answer
};

template <int N>
class Player {
public:
    using G = Geometry<N>;
    using Set = typename G::Set;
    using Child = typename Endgame<N>::Child;

    explicit Player(Table& table) : table_(table) {}

    // The best move and the exact final difference, however long it takes,
    // unless `limit` stops it first (then `complete` is false).
    Choice Solve(const Set& mine, const Set& theirs, const Limit& limit) {
        Choice choice;
        if (Finished(mine, theirs, choice)) return choice;
        if (choice.kind == Choice::Kind::Pass) return Passing(Solve(theirs, mine, limit));
        return SolveOnEveryThread(mine, theirs, limit);
    }

    // The move to play within `budget`, or sooner when the position is
    // solved.  `limit` may stop it earlier still; the move is then the best
    // found so far (any legal move if nothing was searched).
    Choice Think(const Set& mine, const Set& theirs, std::chrono::milliseconds budget, const Limit& limit) {
        Choice choice;
        if (Finished(mine, theirs, choice)) return choice;
        if (choice.kind == Choice::Kind::Pass) {
            // The only move there is: thinking cannot change it, and the
            // answer is wanted at once.  The score is the evaluation's.
            choice.score = -Evaluate<N>(theirs, mine, LegalMoves<N>(theirs, mine));
            return choice;
        }
        const auto start = Limit::Clock::now();
        const int empties = Endgame<N>::Empties(mine, theirs);
        const bool solvable = empties <= ExactReach(budget);
        // Before trying to solve, a short search leaves a good move in case
        // the solve does not finish in time.
        const auto searchEnd = solvable ? start + budget / 6 : start + budget;
        const Limit searchLimit(std::min(searchEnd, limit.Deadline()), nullptr);
        choice =
            OnEveryThread(searchLimit, [&](const Limit& l) { return Deepen(mine, theirs, empties, start, l, limit); });
        if (solvable && !limit.Reached()) {
            const Choice solved = Solve(mine, theirs, limit);
            if (solved.complete) {
                choice.square = solved.square;
                choice.score = solved.score;
                choice.exact = true;
                choice.depth = solved.depth;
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
        int score;
        bool exact;
        int depth;
    };
    struct Ratings {
        std::vector<Rated> moves;
        std::uint64_t nodes = 0;
    };
    Ratings RateMoves(const Set& mine, const Set& theirs, std::chrono::milliseconds budget, const Limit& limit) {
        std::vector<Child> children;
        const Set moves = LegalMoves<N>(mine, theirs);
        ForEach(moves, [&](int s) {
            const Set flips = Flips<N>(mine, theirs, s);
            children.push_back({s, theirs ^ flips, mine | flips | G::One(s), 0, {}});
        });
        Ratings ratings;
        if (children.empty()) return ratings;
        for (const Child& c : children) ratings.moves.push_back({c.square, 0, false, 0});

        const auto start = Limit::Clock::now();
        const int empties = Endgame<N>::Empties(mine, theirs);
        // Each move is solved on its own, so the reach is a little shorter.
        const bool solvable = empties <= ExactReach(budget) - 1;
        const Limit searchLimit(std::min(solvable ? start + budget / 6 : start + budget, limit.Deadline()), nullptr);
        Ratings estimates = OnEveryThread(searchLimit, [&](const Limit& l) {
            Ratings found{ratings.moves, 0};
            Midgame<N> search(table_, l);
            for (int depth = 1; depth < empties; ++depth) {
                std::vector<Rated> ply = found.moves;
                for (std::size_t i = 0; i < children.size(); ++i) {
                    ply[i].score = -search.Search(children[i].mine, children[i].theirs, -PointsInfinity, PointsInfinity,
                                                  depth - 1);
                    ply[i].depth = depth;
                    if (search.Aborted() || limit.Reached()) break;
                }
                if (search.Aborted() || limit.Reached()) break;
                found.moves = ply;
                if (start + (Limit::Clock::now() - start) * 4 > l.Deadline()) break;
            }
            found.nodes = search.Nodes();
            return found;
        });
        ratings = estimates;
        if (!solvable) return ratings;

        // The most promising first: they are the ones worth knowing.
        std::vector<std::size_t> order(children.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return ratings.moves[a].score > ratings.moves[b].score; });
        for (const std::size_t i : order) {
            if (limit.Reached()) break;
            // Windows of width one around the estimate, as at the root of
            // a solve: a fraction of a search with an open window.
            const Rated& estimate = ratings.moves[i];
            const int guess = estimate.depth > 0 ? -estimate.score / ScorePerDisc : 0;
            const Choice solved = SolveOnEveryThread(children[i].mine, children[i].theirs, limit, guess, false);
            ratings.nodes += solved.nodes;
            if (!solved.complete) break;
            ratings.moves[i] = {children[i].square, -solved.score, true, empties};
        }
        return ratings;
    }

    // How many empties a solve of `budget` usually finishes: each empty
    // square makes it about three times longer.
    static int ExactReach(std::chrono::milliseconds budget) {
        const double ms = std::max<double>(1.0, static_cast<double>(budget.count()));
        const int reach = 18 + static_cast<int>(std::floor(std::log(ms / 50.0) / std::log(3.0)));
        return G::Words == 1 ? reach : reach - 4;
    }

private:
    // What a pass leads to: the opponent's answer, from our side.
    static Choice Passing(const Choice& reply) {
        Choice choice = reply;
        choice.kind = Choice::Kind::Pass;
        choice.square = -1;
        choice.score = -reply.score;
        return choice;
    }

    // Runs `work` on every thread of the table at once, sharing what they
    // learn through it; the calling thread's answer is the one returned, and
    // the others stop when it has it.
    template <class Work>
    auto OnEveryThread(const Limit& limit, Work&& work) {
        const int helpers = table_.Threads() - 1;
        if (helpers <= 0) return work(limit);
        std::atomic<bool> done{false};
        const Limit helperLimit(limit.Deadline(), &done);
        std::vector<std::uint64_t> nodes(static_cast<std::size_t>(helpers));
        Helpers<> threads([&] { done.store(true, std::memory_order_relaxed); });
        threads.Start(helpers, [&](int t) { nodes[static_cast<std::size_t>(t)] = work(helperLimit).nodes; });
        auto result = work(limit);
        threads.Finish();
        for (const auto n : nodes) result.nodes += n;
        return result;
    }

    // The windows the root of an exact solve asks about, one after the
    // other, for the helper threads to search beside the calling thread:
    // searching the same window, they fill the table with what it needs.
    struct Windows {
        static constexpr int Most = 64;  // later windows the caller asks alone
        std::atomic<int> count{0};       // published so far; -1 once solved
        std::array<int, Most> beta{};
        std::array<std::atomic<bool>, Most> over{};
    };

    // The exact solve on every thread of the table.  The calling thread
    // chooses each window at the root; the helpers search the window it
    // searches and drop it as soon as it has the answer.  The first window
    // is around `guess` (NoGuess: a shallow search's); without `findMove`
    // only the score is wanted, and the position may have no move.
    static constexpr int NoGuess = Infinity + 1;
    Choice SolveOnEveryThread(const Set& mine, const Set& theirs, const Limit& limit, int guess = NoGuess,
                              bool findMove = true) {
        const int helpers = table_.Threads() - 1;
        if (helpers <= 0) return SolveMoves(mine, theirs, limit, nullptr, guess, findMove);
        Windows windows;
        std::vector<std::uint64_t> nodes(static_cast<std::size_t>(helpers));
        Helpers<> threads([&] {
            for (auto& over : windows.over) over.store(true, std::memory_order_relaxed);
            windows.count.store(-1, std::memory_order_release);
            windows.count.notify_all();
        });
        threads.Start(helpers, [&](int t) {
            for (int seen = 0;;) {
                windows.count.wait(seen, std::memory_order_acquire);
                const int published = windows.count.load(std::memory_order_acquire);
                if (published < 0) break;
                seen = published;
                const int window = published - 1;
                const Limit l(limit.Deadline(), &windows.over[static_cast<std::size_t>(window)]);
                Endgame<N> solver(table_, l);
                const int beta = windows.beta[static_cast<std::size_t>(window)];
                solver.Solve(mine, theirs, beta - 1, beta);
                nodes[static_cast<std::size_t>(t)] += solver.Nodes();
            }
        });
        Choice choice = SolveMoves(mine, theirs, limit, &windows, guess, findMove);
        threads.Finish();
        for (const auto n : nodes) choice.nodes += n;
        return choice;
    }

    // The root of the exact solve; `windows`, if any, learns each window
    // it searches.
    Choice SolveMoves(const Set& mine, const Set& theirs, const Limit& limit, Windows* windows, int guess,
                      bool findMove) {
        Choice choice;
        choice.kind = Choice::Kind::Move;
        choice.depth = Endgame<N>::Empties(mine, theirs);
        Endgame<N> solver(table_, limit);
        if (guess == NoGuess) guess = choice.depth >= 14 ? Guess(mine, theirs) : 0;
        const int score = RootScore(solver, mine, theirs, guess, windows);
        const Word key = Hash(mine, theirs) ^ ExactSalt;
        if (findMove) {
            // The best move: the first child that reaches the score, which
            // the table now proves quickly.
            typename Endgame<N>::Child children[G::Cells];
            const auto known = table_.Probe(key);
            const int count =
                solver.OrderedChildren(mine, theirs, LegalMoves<N>(mine, theirs), known ? known->move : -1, children);
            choice.square = children[0].square;
            for (int i = 0; i < count && !solver.Aborted(); ++i)
                if (-solver.Solve(children[i].mine, children[i].theirs, -score, -score + 1) >= score) {
                    choice.square = children[i].square;
                    break;
                }
        }
        choice.complete = !solver.Aborted();
        choice.exact = choice.complete;
        choice.score = score;
        choice.nodes = solver.Nodes();
        if (findMove && choice.complete) table_.Store(key, Proven(score, choice.square, choice.depth));
        return choice;
    }

    // The exact score, by windows of width one that close in on it from a
    // guess: each answers only whether the score reaches a value, which
    // costs a fraction of a search with an open window.
    int RootScore(Endgame<N>& solver, const Set& mine, const Set& theirs, int guess, Windows* windows) {
        int lower = -Infinity, upper = Infinity;
        for (int asked = 0; lower < upper && !solver.Aborted(); ++asked) {
            const int beta = guess == lower ? guess + 1 : guess;
            const bool shared = windows != nullptr && asked < Windows::Most;
            if (shared) {
                windows->beta[static_cast<std::size_t>(asked)] = beta;
                windows->count.store(asked + 1, std::memory_order_release);
                windows->count.notify_all();
            }
            guess = solver.Solve(mine, theirs, beta - 1, beta);
            if (shared) windows->over[static_cast<std::size_t>(asked)].store(true, std::memory_order_relaxed);
            (guess >= beta ? lower : upper) = guess;
        }
        return lower;
    }

    // A quick estimate of the final difference, from a shallow search.
    int Guess(const Set& mine, const Set& theirs) {
        const Limit forever;
        Midgame<N> search(table_, forever);
        const int points = search.Search(mine, theirs, -PointsInfinity, PointsInfinity, 4);
        return points / ScorePerDisc;
    }

    // No move for the side to move: the game is over, or it must pass.
    static bool Finished(const Set& mine, const Set& theirs, Choice& choice) {
        if (Any(LegalMoves<N>(mine, theirs))) return false;
        if (Any(LegalMoves<N>(theirs, mine))) {
            choice.kind = Choice::Kind::Pass;
            return false;
        }
        choice.kind = Choice::Kind::GameOver;
        choice.exact = true;
        choice.score = Endgame<N>::Final(mine, theirs, Endgame<N>::Empties(mine, theirs));
        return true;
    }

    // Iterative deepening until `limit` or `outer` stops it, or the next
    // ply would likely not finish before `limit`.
    Choice Deepen(const Set& mine, const Set& theirs, int empties, Limit::Clock::time_point start, const Limit& limit,
                  const Limit& outer) {
        Choice choice;
        choice.kind = Choice::Kind::Move;
        Midgame<N> search(table_, limit);
        typename Midgame<N>::Child children[G::Cells];
        int guess = 0;
        for (int depth = 1; depth <= empties; ++depth) {
            const Word key = Hash(mine, theirs) ^ EstimateSalt;
            const auto known = table_.Probe(key);
            const int count =
                search.Ordered(mine, theirs, LegalMoves<N>(mine, theirs), known ? known->move : -1, depth, children);
            if (choice.square < 0) choice.square = children[0].square;
            int alpha = -PointsInfinity, bestSquare = -1;
            for (int i = 0; i < count; ++i) {
                const auto& c = children[i];
                int score;
                if (i == 0) {
                    // A window around the last ply's score, widened if it misses.
                    const int margin = 2 * ScorePerDisc;
                    score = depth == 1
                                ? -search.Search(c.mine, c.theirs, -PointsInfinity, PointsInfinity, 0)
                                : -search.Search(c.mine, c.theirs, -(guess + margin), -(guess - margin), depth - 1);
                    if (depth > 1 && (score <= guess - margin || score >= guess + margin))
                        score = -search.Search(c.mine, c.theirs, -PointsInfinity, PointsInfinity, depth - 1);
                } else {
                    score = -search.Search(c.mine, c.theirs, -alpha - 1, -alpha, depth - 1);
                    if (score > alpha) score = -search.Search(c.mine, c.theirs, -PointsInfinity, -score, depth - 1);
                }
                if (search.Aborted() || outer.Reached()) break;
                if (score > alpha) {
                    alpha = score;
                    bestSquare = c.square;
                }
            }
            if (bestSquare >= 0) {
                // A ply cut short still found a better move than the last
                // ply's, or at least searched that one first.
                choice.square = bestSquare;
                if (!search.Aborted() && !outer.Reached()) {
                    choice.score = alpha;
                    choice.depth = depth;
                    guess = alpha;
                    table_.Store(key, Proven(alpha, bestSquare, depth));
                }
            }
            if (search.Aborted() || outer.Reached()) break;
            // The next ply takes a few times as long as this one.
            const auto spent = Limit::Clock::now() - start;
            if (start + spent * 4 > limit.Deadline()) break;
        }
        choice.nodes = search.Nodes();
        return choice;
    }

    Table& table_;
};

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
