// The exact solver's last few empty squares (endgame.h hands them over):
// no table and no list of moves, the empty squares listed once and handed
// down, each node trying them in turn.
//
// With six or seven empties the moves go fastest first, those that leave
// the opponent the fewest replies: a node cut off at all is almost always
// cut off by its first move, and the move with the fewest replies has the
// smallest tree under it.  The opponent's stable stones bound the score
// there too.  From five empties down, where finding every child's replies
// costs more than it saves, the moves of regions with an odd number of
// empties go first (the side that moves last in a region tends to win it).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "score.h"
#include "search_board.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

template <SearchBoard B>
class LastEmpties {
public:
    using Position = typename B::Position;

    // The most empties it is handed, and from how many on it orders the
    // moves fastest first and bounds the score by stable stones.
    static constexpr int Most = 7;
    static constexpr int FastestFirstEmpties = 6;

    std::uint64_t Nodes() const { return nodes_; }

    // The exact score when it lies strictly inside (alpha, beta), else a
    // bound on the same side (fail-soft), of a position with at most Most
    // empty squares.
    int Solve(const Position& p, int alpha, int beta) {
        std::array<SquareIndex, Most> squares;
        int n = 0;
        unsigned odd = 0;
        B::ForEach(B::EmptySquares(p), [&](int s) {
            squares[n++] = static_cast<SquareIndex>(s);
            odd ^= 1u << Region[s];
        });
        return FastestFirst(p, alpha, beta, squares.data(), n, odd, false);
    }

    // The final score when neither side can move.
    static int FinalScore(const Position& p, int empties) { return Final(B::Mine(p), B::Theirs(p), empties); }

private:
    // A square's number, in as few bytes as the board allows.
    using SquareIndex = std::conditional_t<(B::Cells <= 256), std::uint8_t, std::uint16_t>;

    // `squares` are the n empty squares; `odd` has bit r set when region r
    // holds an odd number of them.
    int FastestFirst(const Position& p, int alpha, int beta, const SquareIndex* squares, int n, unsigned odd,
                     bool passed) {
        if (n < FastestFirstEmpties) return ByParity(p, alpha, beta, squares, n, odd, passed);
        ++nodes_;
        // The opponent's stable stones bound what we can reach.
        if (alpha >= B::Cells - 2 * B::Theirs(p)) {
            const int most = B::Cells - 2 * B::Stable(B::Pass(p));
            if (most <= alpha) return most;
            beta = std::min(beta, most);
        }
        // Each move as one number, its replies above its place in the list.
        std::array<unsigned, Most> keys;
        std::array<typename B::Flipped, Most> turned;
        int count = 0;
        for (int i = 0; i < n; ++i) {
            const int s = squares[i];
            if (!B::MayCapture(p, s)) continue;
            turned[i] = B::Flips(p, s);
            if (!B::Any(turned[i])) continue;
            const auto replies = B::Moves(B::Play(p, s, turned[i]));
            keys[count++] = static_cast<unsigned>(B::CountOf(replies)) << 8 | static_cast<unsigned>(i);
        }
        if (count == 0) {
            if (passed) return FinalScore(p, n);
            return -FastestFirst(B::Pass(p), -beta, -alpha, squares, n, odd, true);
        }
        std::array<SquareIndex, Most> rest;
        int best = -Infinity;
        for (int k = 0; k < count; ++k) {
            // The fewest replies of those left; most nodes need only one.
            int least = k;
            for (int j = k + 1; j < count; ++j) least = keys[j] < keys[least] ? j : least;
            std::swap(keys[k], keys[least]);
            const int i = static_cast<int>(keys[k] & 0xFF), s = squares[i];
            std::copy(squares, squares + i, rest.begin());
            std::copy(squares + i + 1, squares + n, rest.begin() + i);
            const int score = -FastestFirst(B::Play(p, s, turned[i]), -beta, -alpha, rest.data(), n - 1,
                                            odd ^ (1u << Region[s]), false);
            if (score > best) {
                best = score;
                if (score > alpha) {
                    alpha = score;
                    if (score >= beta) return best;
                }
            }
        }
        return best;
    }

    int ByParity(const Position& p, int alpha, int beta, const SquareIndex* squares, int n, unsigned odd, bool passed) {
        if (n == 2) return Two(p, alpha, beta, squares[0], squares[1], passed);
        ++nodes_;
        // Regions with an odd number of empties first.
        std::array<SquareIndex, Most> ordered;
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
                -ByParity(B::Play(p, s, flips), -beta, -alpha, ordered.data(), n - 1, odd ^ (1u << Region[s]), false);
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
        return -ByParity(B::Pass(p), -beta, -alpha, squares, n, odd, true);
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

    // The board's quarters, the regions of the parity order.
    static constexpr std::array<std::uint8_t, B::Cells> Region = [] {
        std::array<std::uint8_t, B::Cells> r{};
        for (int s = 0; s < B::Cells; ++s)
            r[s] = static_cast<std::uint8_t>((B::X(s) >= B::Size / 2) + 2 * (B::Y(s) >= B::Size / 2));
        return r;
    }();

    std::uint64_t nodes_ = 0;
};

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
