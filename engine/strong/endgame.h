// The exact solver: the final disc difference, for the side to move, of a
// position played out perfectly by both sides, empty squares going to the
// winner.
//
// A principal-variation alpha-beta search.  Far from the end it keeps what
// it learns in the transposition table and tries first the moves that leave
// the opponent fewest replies; in the last few empties it stops generating
// moves and tries each empty square, those of regions with an odd number of
// empties first (the side that moves last in a region tends to win it).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "limit.h"
#include "moves.h"
#include "stability.h"
#include "symmetry.h"
#include "table.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

// Scores are disc differences; no position scores beyond these.
inline constexpr int Infinity = 1000;

// Every search's hash of a position is salted by what it searched for, so
// that an exact solve never takes an estimate for a score.
inline constexpr Word ExactSalt = 0x5A17ull << 48;
inline constexpr Word EstimateSalt = 0x3E57ull << 48;

template <int N>
class Endgame {
public:
    using G = Geometry<N>;
    using Set = typename G::Set;

    // A square's number, in as few bytes as the board allows.
    using SquareIndex = std::conditional_t<(G::Cells <= 256), std::uint8_t, std::uint16_t>;

    // From how many empties on each technique pays for what it costs, as
    // measured on the published positions: with at most ShallowEmpties the
    // solver keeps nothing in the table and tries the empty squares in turn;
    // from StabilityEmpties it bounds the score by stable stones; from
    // EtcEmpties it looks for a child the table already proves good enough;
    // and from ShareEmpties threads leave each other's moves for later.
    static constexpr int ShallowEmpties = 7;
    static constexpr int StabilityEmpties = 8;
    static constexpr int EtcEmpties = 12;
    static constexpr int ShareEmpties = 12;
    // Positions this close to a full start (at most this many stones on
    // the board) are checked for symmetry; later ones seldom are symmetric.
    static constexpr int SymmetryStones = 12;
    // The weights of a move's order: per reply left to the opponent (a
    // corner counting twice), per empty square next to our stones (where the
    // opponent may move later), and for a corner taken.
    static constexpr int ReplyWeight = 64;
    static constexpr int OpeningWeight = 8;
    static constexpr int CornerWeight = 64;

    Endgame(Table& table, const Limit& limit) : table_(table), limit_(limit) {}

    std::uint64_t Nodes() const { return nodes_; }
    // Whether `stop` was seen; every score since then is meaningless.
    bool Aborted() const { return aborted_; }

    // The exact score when it lies strictly inside (alpha, beta); otherwise
    // a bound on the same side of the window (fail-soft).
    int Solve(const Set& mine, const Set& theirs, int alpha, int beta) {
        return Deep(mine, theirs, LegalMoves<N>(mine, theirs), alpha, beta, Empties(mine, theirs), false);
    }

    static int Empties(const Set& mine, const Set& theirs) { return G::Cells - Count(mine | theirs); }

    // The final score when neither side can move.
    static int Final(const Set& mine, const Set& theirs, int empties) {
        const int d = Count(mine) - Count(theirs);
        return d > 0 ? d + empties : d < 0 ? d - empties : 0;
    }

    // The child positions of a node, best guess first.
    struct Child {
        int square;
        Set mine;  // of the side to move there: the opponent's
        Set theirs;
        int order;
        Set replies;  // the legal moves there
    };

    // The moves of the side to move, in the order the solver tries them:
    // the table's move, then those that leave the opponent fewest replies
    // (corners counting double, as they are hard to take away) and fewest
    // empty squares beside our stones, corners first among equals.
    int OrderedChildren(const Set& mine, const Set& theirs, Set moves, int first, Child* out) const {
        int n = 0;
        ForEach(moves, [&](int square) {
            const Set flips = Flips<N>(mine, theirs, square);
            Child c{square, theirs ^ flips, mine | flips | G::One(square), 0, {}};
            c.replies = LegalMoves<N>(c.mine, c.theirs);
            const Set& replies = c.replies;
            const Set empty = G::Full & ~(c.mine | c.theirs);
            c.order = square == first ? -(1 << 20)
                                      : (Count(replies) + Count(replies & G::Corners)) * ReplyWeight +
                                            Count(Around<N>(c.theirs) & empty) * OpeningWeight -
                                            (Any(G::One(square) & G::Corners) ? CornerWeight : 0);
            out[n++] = c;
        });
        std::sort(out, out + n, [](const Child& a, const Child& b) { return a.order < b.order; });
        return n;
    }

private:
    // Positions with more empties than ShallowEmpties: the table, ordered
    // moves, a null window for all but the first.
    // `moves` are the legal moves of the side to move, which the caller has
    // found already.
    int Deep(const Set& mine, const Set& theirs, Set moves, int alpha, int beta, int empties, bool passed) {
        if (empties <= ShallowEmpties) return ShallowRoot(mine, theirs, alpha, beta, empties);
        ++nodes_;
        // The shallow search counts its nodes too, so the count jumps.
        if (nodes_ >= nextLook_) {
            nextLook_ = nodes_ + 4096;
            if (limit_.Reached()) aborted_ = true;
        }
        if (aborted_) return 0;

        if (!Any(moves)) {
            if (passed) return Final(mine, theirs, empties);
            return -Deep(theirs, mine, LegalMoves<N>(theirs, mine), -beta, -alpha, empties, true);
        }

        // The opponent's stable stones bound what we can reach.
        if (empties >= StabilityEmpties && alpha >= G::Cells - 2 * Count(theirs)) {
            const int most = G::Cells - 2 * Count(StableStones<N>(theirs, mine));
            if (most <= alpha) return most;
            beta = std::min(beta, most);
        }

        if (G::Cells - empties <= SymmetryStones) moves = Symmetry<N>::Distinct(mine, theirs, moves);

        const Word key = Hash(mine, theirs) ^ ExactSalt;
        int first = -1;
        if (const auto known = table_.Probe(key)) {
            if (known->depth == empties) {
                if (known->lower >= beta) return known->lower;
                if (known->upper <= alpha) return known->upper;
                if (known->lower == known->upper) return known->lower;
                alpha = std::max<int>(alpha, known->lower);
                beta = std::min<int>(beta, known->upper);
            }
            first = known->move;
        }

        std::array<Child, G::Cells> children;
        const int count = OrderedChildren(mine, theirs, moves, first, children.data());
        // A child the table already proves good enough cuts at once.
        if (empties >= EtcEmpties)
            for (int i = 0; i < count; ++i)
                if (const auto known = table_.Probe(Hash(children[i].mine, children[i].theirs) ^ ExactSalt))
                    if (known->depth == empties - 1 && -known->upper >= beta) return -known->upper;
        const int alpha0 = alpha;
        int best = -Infinity;
        int bestSquare = -1;
        // With several threads, a move another thread is searching waits
        // until the others are done.
        const bool share = table_.Threads() > 1 && empties >= ShareEmpties;
        std::array<std::uint16_t, G::Cells> deferred;
        int deferredCount = 0;
        for (int k = 0; k < count + deferredCount; ++k) {
            const bool later = k >= count;
            const Child& c = children[later ? deferred[k - count] : k];
            Word childKey = 0;
            if (share && k > 0 && !later) {
                childKey = Hash(c.mine, c.theirs) ^ ExactSalt;
                if (table_.InProgress().Has(childKey)) {
                    deferred[deferredCount++] = static_cast<std::uint16_t>(k);
                    continue;
                }
                table_.InProgress().Enter(childKey);
            }
            int score;
            if (k == 0) {
                score = -Deep(c.mine, c.theirs, c.replies, -beta, -alpha, empties - 1, false);
            } else {
                score = -Deep(c.mine, c.theirs, c.replies, -alpha - 1, -alpha, empties - 1, false);
                if (score > alpha && score < beta)
                    score = -Deep(c.mine, c.theirs, c.replies, -beta, -score, empties - 1, false);
            }
            if (childKey != 0) table_.InProgress().Leave(childKey);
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
        table_.Store(key, Learned(best, alpha0, beta, Infinity, bestSquare, empties));
        return best;
    }

    // The last empties, listed once and handed down.
    int ShallowRoot(const Set& mine, const Set& theirs, int alpha, int beta, int empties) {
        std::array<SquareIndex, ShallowEmpties> squares;
        int n = 0;
        unsigned odd = 0;
        ForEach(G::Full & ~(mine | theirs), [&](int s) {
            squares[n++] = static_cast<SquareIndex>(s);
            odd ^= 1u << Region[s];
        });
        (void)empties;
        return Shallow(mine, theirs, alpha, beta, squares.data(), n, odd, false);
    }

    // `odd` has bit r set when region r holds an odd number of the squares.
    int Shallow(const Set& mine, const Set& theirs, int alpha, int beta, const SquareIndex* squares, int n,
                unsigned odd, bool passed) {
        if (n == 2) return Two(mine, theirs, alpha, beta, squares[0], squares[1], passed);
        ++nodes_;
        // Regions with an odd number of empties first.
        std::array<SquareIndex, ShallowEmpties> ordered;
        int front = 0, back = n;
        for (int i = 0; i < n; ++i) ordered[((odd >> Region[squares[i]]) & 1) != 0 ? front++ : --back] = squares[i];

        int best = -Infinity;
        for (int i = 0; i < n; ++i) {
            const int s = ordered[i];
            if (!Any(Neighbours[s] & theirs)) continue;
            const Set flips = Flips<N>(mine, theirs, s);
            if (!Any(flips)) continue;
            // The child gets the other squares: this one swapped to the end.
            std::swap(ordered[i], ordered[n - 1]);
            const int score = -Shallow(theirs ^ flips, mine | flips | G::One(s), -beta, -alpha, ordered.data(), n - 1,
                                       odd ^ (1u << Region[s]), false);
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
        if (passed) return Final(mine, theirs, n);
        return -Shallow(theirs, mine, -beta, -alpha, squares, n, odd, true);
    }

    // Two empty squares left.
    int Two(const Set& mine, const Set& theirs, int alpha, int beta, int a, int b, bool passed) {
        ++nodes_;
        int best = -Infinity;
        if (Any(Neighbours[a] & theirs))
            if (const Set flips = Flips<N>(mine, theirs, a); Any(flips)) {
                best = -LastSquare(theirs ^ flips, mine | flips | G::One(a), b);
                if (best >= beta) return best;
            }
        if (Any(Neighbours[b] & theirs))
            if (const Set flips = Flips<N>(mine, theirs, b); Any(flips))
                best = std::max(best, -LastSquare(theirs ^ flips, mine | flips | G::One(b), a));
        if (best > -Infinity) return best;
        if (passed) return Final(mine, theirs, 2);
        return -Two(theirs, mine, -beta, -alpha, a, b, true);
    }

    // One empty square left: whoever can, plays it.
    int LastSquare(const Set& mine, const Set& theirs, int square) {
        ++nodes_;
        const int own = Count(mine);
        if (const int n = Count(Flips<N>(mine, theirs, square)); n > 0) return 2 * (own + n + 1) - G::Cells;
        if (const int n = Count(Flips<N>(theirs, mine, square)); n > 0) return 2 * (own - n) - G::Cells;
        const int d = 2 * own + 1 - G::Cells;
        return d > 0 ? d + 1 : d < 0 ? d - 1 : 0;
    }

    static constexpr std::array<std::uint8_t, G::Cells> Region = [] {
        std::array<std::uint8_t, G::Cells> r{};
        for (int s = 0; s < G::Cells; ++s)
            r[s] = static_cast<std::uint8_t>((G::X(s) >= N / 2) + 2 * (G::Y(s) >= N / 2));
        return r;
    }();
    static constexpr std::array<Set, G::Cells> Neighbours = [] {
        // Square by square rather than by a test of every square, which on
        // the large boards would exceed what compilers evaluate at compile
        // time.
        std::array<Set, G::Cells> around{};
        for (int s = 0; s < G::Cells; ++s)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = G::X(s) + dx, y = G::Y(s) + dy;
                    if ((dx != 0 || dy != 0) && x >= 0 && x < N && y >= 0 && y < N)
                        around[s] |= G::One(G::Square(x, y));
                }
        return around;
    }();

    Table& table_;
    const Limit& limit_;
    std::uint64_t nodes_ = 0;
    std::uint64_t nextLook_ = 0;
    bool aborted_ = false;
};

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
