// Every move of a position judged by one search that gives the same answer
// every time: on the calling thread alone, from a table that knows nothing
// yet, either to one depth for every move, the deepest that a count of
// nodes allows (not the clock, which a busy machine slows), or solved
// exactly.  The best line comes with it.  For judging a game's moves, where
// two verdicts may differ only where the moves do.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "clock.h"
#include "endgame.h"
#include "midgame.h"
#include "solve.h"
#include "strong_player.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

// What one search makes of a position's moves.
struct Judged {
    struct Rated {
        int square;
        Score score;  // from the view of the side that plays it
    };
    std::vector<Rated> moves;  // as asked for, in the order of their squares
    std::vector<int> line;     // the best move, then both sides' best replies; NoSquare a pass
    Score score;               // the position's for the side to move: its best move's
    int depth = 0;             // plies searched; the empties when exact
    std::uint64_t nodes = 0;
    bool complete = true;  // false when stopped before the first ply
};

template <class B>
class Judgement {
public:
    using Position = typename B::Position;
    using Set = typename B::Set;

    // The best line's length, its first move included: enough to see
    // what the best move is for.
    static constexpr int LinePlies = static_cast<int>(StrongJudgement::LineLength);

    // The table is this search's alone, and empty.
    Judgement(Table& table, const Limit& limit) : table_(table), limit_(limit) {}

    // Every one of `moves` scored to the same depth: one ply deeper each
    // round (each takes a few times as long as the one before), to the
    // deepest depth kept whose rounds likely fit in `nodes`.
    //
    // A depth is kept where it leaves an even number of squares empty at
    // its leaves, so that whichever side moves here, the leaves have the
    // same side to move.  A search sees a position differently by who
    // moves at its last ply: were consecutive positions of a game searched
    // to one depth, their scores would lean to either side in turn and the
    // game's graph would zigzag.  Kept depths come two plies apart, so they
    // may take twice `nodes`: on average that spends what one ply at a
    // time within `nodes` would.
    Judged Estimate(const Position& p, const Set& moves, std::uint64_t nodes) {
        Judged judged;
        std::vector<Position> children;
        B::ForEach(moves, [&](int s) {
            children.push_back(B::Play(p, s, B::Flips(p, s)));
            judged.moves.push_back({s, Points{0}});
        });
        Midgame<B> search(table_, limit_);
        const int empties = B::Empties(p);
        const auto evenAtLeaves = [&](int depth) { return (empties - depth) % 2 == 0; };
        std::vector<Judged::Rated> kept;
        int keptDepth = 0;
        std::uint64_t before = 0, lastRound = 0;
        for (int depth = 1; depth <= empties; ++depth) {
            std::vector<Judged::Rated> round = judged.moves;
            for (std::size_t i = 0; i < children.size() && !search.Aborted(); ++i)
                round[i].score = Points{-search.Search(children[i], -Infinity, Infinity, depth - 1)};
            if (search.Aborted()) break;
            judged.moves = round;
            judged.depth = depth;
            if (evenAtLeaves(depth) || depth == empties) {
                kept = round;
                keptDepth = depth;
            }
            const std::uint64_t spent = search.Nodes(), thisRound = spent - before;
            const std::uint64_t growth =
                lastRound == 0 ? MostGrowth
                               : std::clamp<std::uint64_t>(thisRound / lastRound + 1, LeastGrowth, MostGrowth);
            // A round that would not be kept is worth it only with the one
            // after it.
            const std::uint64_t next = thisRound * growth;
            if (spent + (evenAtLeaves(depth + 1) ? next : next + next * growth) > KeptOverRun * nodes) break;
            before = spent;
            lastRound = std::max<std::uint64_t>(thisRound, 1);
        }
        if (keptDepth > 0) {
            judged.moves = kept;
            judged.depth = keptDepth;
        }
        judged.complete = judged.depth > 0;
        judged.nodes = search.Nodes();
        if (judged.complete) {
            judged.score = Best(judged).score;
            judged.line = EstimatedLine(p, Best(judged));
        }
        return judged;
    }

    // The position solved: its best move, the one of its symmetric set
    // that Distinct keeps, with its proven score.  Every other move is known only to score no more: proving
    // each of them costs several times the solve, on 20 empties and more.
    Judged Solve(const Position& p) {
        Judged judged;
        const Choice solved = RootSolve<B>(table_).Solve(p, limit_);
        judged.nodes = solved.nodes;
        judged.complete = solved.complete;
        if (!solved.complete) return judged;
        // The one move of its set that `moves` holds (Distinct).
        judged.moves.push_back({B::Representative(B::Symmetries(p), solved.square), solved.score});
        judged.score = solved.score;
        judged.depth = B::Empties(p);
        judged.line = ProvenLine(p, judged.moves.front(), judged.nodes);
        return judged;
    }

private:
    static constexpr std::uint64_t LeastGrowth = 2, MostGrowth = 8, KeptOverRun = 2;

    // The move of the highest score; the first in order among equals.
    static const Judged::Rated& Best(const Judged& judged) {
        return *std::max_element(judged.moves.begin(), judged.moves.end(), [](const auto& a, const auto& b) {
            return a.score.InPoints().value < b.score.InPoints().value;
        });
    }

    // From `p` after `move`, each next position's move as the table keeps
    // it, a pass where the side to move has none; ends where the table
    // knows nothing (or what it knows is not a move there) or the game does.
    std::vector<int> EstimatedLine(const Position& p, const Judged::Rated& move) {
        return Line(p, move.square, [&](const Position& at, const Set& moves, bool) {
            const auto known = table_.Probe(B::Hash(at) ^ EstimateSalt);
            return known && known->move != NoSquare && B::Has(moves, known->move) ? int{known->move} : NoSquare;
        });
    }

    // The same, each next move one that keeps the proven score, found by
    // windows of width one, which the table the solve filled answers fast.
    std::vector<int> ProvenLine(const Position& p, const Judged::Rated& move, std::uint64_t& nodes) {
        Endgame<B> solver(table_, limit_);
        int score = -move.score.InStones().value;  // for the side to move in the line's position
        std::vector<int> line = Line(p, move.square, [&](const Position& at, const Set& moves, bool passed) {
            if (passed) score = -score;
            Children<B> children;
            const auto known = table_.Probe(B::Hash(at) ^ ExactSalt);
            OrderedChildren<B>(at, moves, known ? known->move : NoSquare, children);
            for (int i = 0; i < children.Count() && !solver.Aborted(); ++i)
                if (-solver.Solve(children[i].position, -score, -score + 1) >= score) {
                    score = -score;
                    return children[i].square;
                }
            return NoSquare;
        });
        nodes += solver.Nodes();
        return line;
    }

    // The line that starts with `first` from `p`, each next move from
    // next(position, its moves, whether the side before passed), NoSquare
    // for none.
    template <class Next>
    static std::vector<int> Line(const Position& p, int first, Next&& next) {
        std::vector<int> line{first};
        Position at = B::Play(p, first, B::Flips(p, first));
        while (static_cast<int>(line.size()) < LinePlies) {
            Set moves = B::Moves(at);
            const bool passed = !B::AnyOf(moves);
            if (passed) {
                at = B::Pass(at);
                moves = B::Moves(at);
                if (!B::AnyOf(moves)) break;
                line.push_back(NoSquare);
            }
            const int square = next(at, moves, passed);
            if (square == NoSquare) break;
            line.push_back(square);
            at = B::Play(at, square, B::Flips(at, square));
        }
        while (!line.empty() && line.back() == NoSquare) line.pop_back();
        return line;
    }

    Table& table_;
    const Limit& limit_;
};

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
