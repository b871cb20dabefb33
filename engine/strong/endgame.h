// The exact solver: the final disc difference, for the side to move, of a
// position played out perfectly by both sides, empty squares going to the
// winner.
//
// A principal-variation alpha-beta search on the board `B` (search_board.h).
// Far from the end it keeps what it learns in the transposition table and
// tries first the moves that leave the opponent fewest replies
// (ordering.h), and, farther still, those a shallow search of the
// evaluation likes best (midgame.h); in the last few empties it stops generating moves and
// tries each empty square, those of regions with an odd number of empties
// first (the side that moves last in a region tends to win it).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>

#include "clock.h"
#include "midgame.h"
#include "node.h"
#include "ordering.h"
#include "score.h"
#include "search_board.h"
#include "table.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

template <SearchBoard B>
class Endgame {
public:
    using Position = typename B::Position;
    using Set = typename B::Set;

    // A square's number, in as few bytes as the board allows.
    using SquareIndex = std::conditional_t<(B::Cells <= 256), std::uint8_t, std::uint16_t>;

    // From how many empties on each technique pays for what it costs, as
    // measured on the published positions: with at most ShallowEmpties the
    // solver keeps nothing in the table and tries the empty squares in turn;
    // from StabilityEmpties it bounds the score by stable stones; from
    // EtcEmpties it looks for a child the table already proves good enough;
    // from ShareEmpties threads leave each other's moves for later; and
    // from GlanceEmpties it orders the moves by shallow searches of the
    // evaluation (two plies deep from GlanceTwoPlies), which, with the
    // learned evaluation of 8 by 8, leaves nearly half the nodes.
    static constexpr int ShallowEmpties = 7;
    static constexpr int StabilityEmpties = 8;
    static constexpr int EtcEmpties = 12;
    static constexpr int ShareEmpties = 12;
    static constexpr int GlanceEmpties = 14;
    static constexpr int GlanceTwoPlies = 18;
    // Positions this close to a full start (at most this many stones on
    // the board) are checked for symmetry; later ones seldom are symmetric.
    static constexpr int SymmetryStones = 12;

    Endgame(Table& table, const Limit& limit) : table_(table), limit_(limit), glance_(table, limit) {}

    std::uint64_t Nodes() const { return nodes_ + glance_.Nodes(); }
    // Whether `stop` was seen; every score since then is meaningless.
    bool Aborted() const { return aborted_; }

    // The exact score when it lies strictly inside (alpha, beta); otherwise
    // a bound on the same side of the window (fail-soft).
    int Solve(const Position& p, int alpha, int beta) {
        return Deep(p, B::Moves(p), alpha, beta, B::Empties(p), false);
    }

    // The final score when neither side can move.
    static int FinalScore(const Position& p, int empties) { return Final(B::Mine(p), B::Theirs(p), empties); }

private:
    // Positions with more empties than ShallowEmpties: the table, ordered
    // moves, a null window for all but the first.  `moves` are the legal
    // moves of the side to move, which the caller has found already.
    int Deep(const Position& p, Set moves, int alpha, int beta, int empties, bool passed) {
        if (empties <= ShallowEmpties) return ShallowRoot(p, alpha, beta);
        ++nodes_;
        // The shallow search counts its nodes too, so the count jumps.
        if (nodes_ >= nextLook_) {
            nextLook_ = nodes_ + 4096;
            if (limit_.Reached()) aborted_ = true;
        }
        if (aborted_) return 0;

        if (!B::AnyOf(moves)) {
            if (passed) return FinalScore(p, empties);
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
        OrderedChildren<B>(p, moves, node.First(), children);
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
        // With several threads, a move another thread is searching waits
        // until the others are done.
        const bool share = table_.Threads() > 1 && empties >= ShareEmpties;
        std::array<std::uint16_t, B::Cells> deferred;
        int deferredCount = 0;
        for (int k = 0; k < count + deferredCount; ++k) {
            const bool later = k >= count;
            Child<B>& c = children[later ? deferred[k - count] : k];
            Word childKey = 0;
            if (share && k > 0 && !later) {
                childKey = B::Hash(c.position) ^ ExactSalt;
                if (table_.InProgress().Has(childKey)) {
                    deferred[deferredCount++] = static_cast<std::uint16_t>(k);
                    continue;
                }
                table_.InProgress().Enter(childKey);
            }
            const int score = node.Search(
                k == 0, [&](int a, int b) { return -Deep(c.position, c.replies, -b, -a, empties - 1, false); });
            if (childKey != 0) table_.InProgress().Leave(childKey);
            if (aborted_) return 0;
            if (node.Learn(score, c.square)) break;
        }
        return node.Finish(empties);
    }

    // Far from the end, where a subtree is large enough to pay for it,
    // the moves are ordered by what the evaluation makes of each child
    // after a search of a ply or two, half the replies' order added: the
    // move likeliest to prove the node, its subtree small, first.
    void OrderByGlance(Children<B>& children, int empties) {
        const int depth = empties >= GlanceTwoPlies ? 2 : 1;
        for (int i = 0; i < children.Count(); ++i) {
            Child<B>& c = children[i];
            if (c.order != FirstOrder) c.order = c.order / 2 + glance_.Glance(c, depth);
        }
        children.Sort();
    }

    // The last empties, listed once and handed down.
    int ShallowRoot(const Position& p, int alpha, int beta) {
        std::array<SquareIndex, ShallowEmpties> squares;
        int n = 0;
        unsigned odd = 0;
        B::ForEach(B::EmptySquares(p), [&](int s) {
            squares[n++] = static_cast<SquareIndex>(s);
            odd ^= 1u << Region[s];
        });
        return Shallow(p, alpha, beta, squares.data(), n, odd, false);
    }

    // `odd` has bit r set when region r holds an odd number of the squares.
    int Shallow(const Position& p, int alpha, int beta, const SquareIndex* squares, int n, unsigned odd, bool passed) {
        if (n == 2) return Two(p, alpha, beta, squares[0], squares[1], passed);
        ++nodes_;
        // Regions with an odd number of empties first.
        std::array<SquareIndex, ShallowEmpties> ordered;
        int front = 0, back = n;
        for (int i = 0; i < n; ++i) ordered[((odd >> Region[squares[i]]) & 1) != 0 ? front++ : --back] = squares[i];

        int best = -Infinity;
        for (int i = 0; i < n; ++i) {
            const int s = ordered[i];
            if (!B::MayCapture(p, s)) continue;
            const auto flips = B::Flips(p, s);
            if (!B::Any(flips)) continue;
            // The child gets the other squares: this one swapped to the end.
            std::swap(ordered[i], ordered[n - 1]);
            const int score =
                -Shallow(B::Play(p, s, flips), -beta, -alpha, ordered.data(), n - 1, odd ^ (1u << Region[s]), false);
            std::swap(ordered[i], ordered[n - 1]);
            if (score > best) {
                best = score;
                if (score > alpha) {
                    alpha = score;
                    if (score >= beta) return best;
                }
            }
        }
        if (best > -Infinity) return best;
        if (passed) return FinalScore(p, n);
        return -Shallow(B::Pass(p), -beta, -alpha, squares, n, odd, true);
    }

    // Two empty squares left.
    int Two(const Position& p, int alpha, int beta, int a, int b, bool passed) {
        ++nodes_;
        int best = -Infinity;
        if (B::MayCapture(p, a))
            if (const auto flips = B::Flips(p, a); B::Any(flips)) {
                best = -LastSquare(B::Play(p, a, flips), b);
                if (best >= beta) return best;
            }
        if (B::MayCapture(p, b))
            if (const auto flips = B::Flips(p, b); B::Any(flips))
                best = std::max(best, -LastSquare(B::Play(p, b, flips), a));
        if (best > -Infinity) return best;
        if (passed) return FinalScore(p, 2);
        return -Two(B::Pass(p), -beta, -alpha, a, b, true);
    }

    // One empty square left: whoever can, plays it.
    int LastSquare(const Position& p, int square) {
        ++nodes_;
        const int own = B::Mine(p);
        if (const int n = B::LastFlips(p, square); n > 0) return 2 * (own + n + 1) - B::Cells;
        if (const int n = B::LastFlips(B::Pass(p), square); n > 0) return 2 * (own - n) - B::Cells;
        const int d = 2 * own + 1 - B::Cells;
        return d > 0 ? d + 1 : d < 0 ? d - 1 : 0;
    }

    static constexpr std::array<std::uint8_t, B::Cells> Region = [] {
        std::array<std::uint8_t, B::Cells> r{};
        for (int s = 0; s < B::Cells; ++s)
            r[s] = static_cast<std::uint8_t>((B::X(s) >= B::Size / 2) + 2 * (B::Y(s) >= B::Size / 2));
        return r;
    }();

    Table& table_;
    const Limit& limit_;
    std::uint64_t nodes_ = 0;
    std::uint64_t nextLook_ = 0;
    bool aborted_ = false;
    Midgame<B> glance_;
};

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
