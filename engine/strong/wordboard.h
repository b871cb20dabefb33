// The strong player's board as words of bits (bitboard.h, moves.h): the
// board the search plays on where one word holds it, up to 8 by 8, and on
// any size for the tests and the benchmarks.  It answers the questions of
// every board of the search (search_board.h).
#pragma once

#include <array>
#include <cstdint>

#include "hash.h"
#include "lastflips.h"
#include "moves.h"
#include "stability.h"
#include "symmetry.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

template <int N>
struct WordBoard {
    static constexpr int Size = N;
    static constexpr int Cells = N * N;
    using G = Geometry<N>;
    using Set = typename G::Set;
    using Flipped = Set;

    // The side to move's stones and the other side's.
    struct Position {
        Set mine;
        Set theirs;
    };

    static constexpr int Square(int x, int y) { return G::Square(x, y); }
    static constexpr int X(int square) { return G::X(square); }
    static constexpr int Y(int square) { return G::Y(square); }

    static void Put(Position& p, int square, bool isMine) { (isMine ? p.mine : p.theirs) |= G::One(square); }

    static Set Moves(const Position& p) {
#if defined(REVERSI_STRONG_AVX2)
        // Inlined here, where the solver finds a child's replies.
        if constexpr (N == 8) return MovesOnWord8(p.mine, p.theirs);
#endif
        return LegalMoves<N>(p.mine, p.theirs);
    }
    static Flipped Flips(const Position& p, int square) { return strong::Flips<N>(p.mine, p.theirs, square); }
    static int Count(const Flipped& f) { return strong::Count(f); }
    // How many stones the side to move turns on `square`, the last empty
    // one (lastflips.h).
    static int LastFlips(const Position& p, int square) {
#if defined(REVERSI_STRONG_BMI2)
        if constexpr (Cells <= 64) return strong::LastFlips<N>::Count(p.mine, square);
#endif
        return strong::Count(Flips(p, square));
    }
    static bool Any(const Flipped& f) { return strong::Any(f); }
    // After the move: the other side to move.
    static Position Play(const Position& p, int square, const Flipped& flips) {
        return {p.theirs ^ flips, p.mine | flips | G::One(square)};
    }
    static void Play(const Position& p, int square, const Flipped& flips, Position& next) {
        next = Play(p, square, flips);
    }
    // The same, and the frontier of the position after it.
    static int PlayAndFrontier(const Position& p, int square, const Flipped& flips, Position& next, int = 0) {
        Play(p, square, flips, next);
        return Frontier(next);
    }
    // Nothing the frontiers of p's children start from: each is counted whole.
    static int FrontierBase(const Position&) { return 0; }
    static Position Pass(const Position& p) { return {p.theirs, p.mine}; }
    // The moves the other side would have.
    static Set OpponentMoves(const Position& p) { return Moves(Pass(p)); }

    static int Mine(const Position& p) { return strong::Count(p.mine); }
    static int Theirs(const Position& p) { return strong::Count(p.theirs); }
    static int Empties(const Position& p) { return Cells - strong::Count(p.mine | p.theirs); }
    static Set EmptySquares(const Position& p) { return G::Full & ~(p.mine | p.theirs); }
    static Word Hash(const Position& p) { return strong::Hash(p.mine, p.theirs); }

    template <class F>
    static void ForEach(const Set& s, F&& f) {
        strong::ForEach(s, f);
    }
    static int CountOf(const Set& s) { return strong::Count(s); }
    static bool AnyOf(const Set& s) { return strong::Any(s); }
    static bool Has(const Set& s, int square) { return strong::Has(s, square); }
    static int CornersIn(const Set& s) { return strong::Count(s & G::Corners); }
    static bool IsCorner(int square) { return Has(G::Corners, square); }

    // Whether a stone on `square` can turn anything: it touches the other
    // side.  A quick test before the captures are worked out.
    static bool MayCapture(const Position& p, int square) { return strong::Any(Neighbours[square] & p.theirs); }

    // The empty squares among the eight around `square`.
    static int EmptyAround(const Position& p, int square) {
        return strong::Count(Neighbours[square] & EmptySquares(p));
    }

    // Empty squares next to the other side's stones: where the side to move
    // may get moves later (its potential mobility).
    static int Frontier(const Position& p) { return strong::Count(Around<N>(p.theirs) & EmptySquares(p)); }
    // The frontier of each side: the side to move's, then the other's.
    static std::array<int, 2> Frontiers(const Position& p) { return {Frontier(p), Frontier(Pass(p))}; }
    // Stones of the side to move that can never be turned (a subset).
    static int Stable(const Position& p) { return strong::Count(StableStones<N>(p.mine, p.theirs)); }
    static bool AnyCornerTaken(const Position& p) { return strong::Any((p.mine | p.theirs) & G::Corners); }
    // Whose a square is: 1 the side to move's, -1 the other's, 0 empty.
    static int Owner(const Position& p, int square) { return Has(p.mine, square) ? 1 : Has(p.theirs, square) ? -1 : 0; }

    // One move of each set that a symmetry of the position maps onto each
    // other.
    static Set Distinct(const Position& p, const Set& moves) { return Symmetry<N>::Distinct(p.mine, p.theirs, moves); }
    // The symmetries that map the position onto itself, one bit each, and
    // the one move of each set they map onto each other that Distinct keeps.
    static unsigned Symmetries(const Position& p) { return Symmetry<N>::Of(p.mine, p.theirs); }
    static int Representative(unsigned symmetries, int square) {
        return Symmetry<N>::Representative(symmetries, square);
    }

    static constexpr std::array<Set, Cells> Neighbours = [] {
        // Square by square rather than by a test of every square, which on
        // the large boards would exceed what compilers evaluate at compile
        // time.
        std::array<Set, Cells> around{};
        for (int s = 0; s < Cells; ++s)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = G::X(s) + dx, y = G::Y(s) + dy;
                    if ((dx != 0 || dy != 0) && x >= 0 && x < N && y >= 0 && y < N)
                        around[s] |= G::One(G::Square(x, y));
                }
        return around;
    }();
};

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
