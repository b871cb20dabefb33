// The strong player's board as the engine's lines (engine/rules/lines.h): the
// board the search plays on above 8 by 8, where a set of squares takes
// several words and every shift of it a carry from word to word.  A line
// finds its moves with two additions, and a move turns stones on four
// lines, so moves and captures cost a fraction of what the words cost
// there (perft_bench measures both).
//
// The questions of every board of the search (search_board.h), in the
// engine's square numbering (x * N + y).
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "../rules/lines.h"
#include "bitboard.h"
#include "linefrontier.h"
#include "linemoves.h"
#include "stability.h"
#include "symmetry.h"
#include "hash.h"
#include "wordblocks.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

template <int N>
struct LineBoard : LineMoves<N>, LineFrontier<N> {
    using LineMoves<N>::Moves;
    using LineMoves<N>::OpponentMoves;
    using LineMoves<N>::ColumnWords;
    using LineMoves<N>::Columns;
    using LineFrontier<N>::FrontierBase;
    using L = detail::Lines<N>;
    static constexpr int Size = N;
    static constexpr int Cells = N * N;
    using Set = typename L::Set;
    using Position = detail::Position<N>;
    // The stones a move turns, as bits of the move's line in each family.
    using Flipped = std::array<Word, 4>;

    static constexpr int Square(int x, int y) { return L::Square(x, y); }
    static constexpr int X(int square) { return L::X(square); }
    static constexpr int Y(int square) { return L::Y(square); }

    static void Put(Position& p, int square, bool isMine) { p.Put(square, isMine); }

    static Flipped Flips(const Position& p, int square) {
        Flipped turned;
        const auto& where = L::Where[square];
        for (int f = 0; f < 4; ++f) {
            const auto [o, q] = detail::OwnAndOpp<detail::Me>(p, where[f].word);
            turned[f] = detail::Captured(o, q, where[f].bit);
        }
        return turned;
    }
    static int Count(const Flipped& f) {
        return strong::Count(f[0]) + strong::Count(f[1]) + strong::Count(f[2]) + strong::Count(f[3]);
    }
    // How many stones the side to move turns on `square`, the last empty one.
    static int LastFlips(const Position& p, int square) { return Count(Flips(p, square)); }
    static bool Any(const Flipped& f) { return (f[0] | f[1] | f[2] | f[3]) != 0; }
    // The position after the move, the other side to move: its stones are
    // the occupied squares that were not the mover's, less those turned.
    // Written word by word, then the bits the move changes.
    static void Play(const Position& p, int square, const Flipped& flips, Position& next) {
        Write(p, square, flips, next);
    }
    // The same, and the frontier of the position after it (Frontier),
    // from `base`, FrontierBase(p), the same for every move of p.
    static int PlayAndFrontier(const Position& p, int square, const Flipped& flips, Position& next, int base) {
        return LineFrontier<N>::After(p, next, Write(p, square, flips, next), base);
    }
    static int PlayAndFrontier(const Position& p, int square, const Flipped& flips, Position& next) {
        return PlayAndFrontier(p, square, flips, next, FrontierBase(p));
    }
    // Writes the position after the move into `next`, and returns which of
    // its words differ from p's but for the sides' swap, one bit each.
    static Word Write(const Position& p, int square, const Flipped& flips, Position& next) {
        static_assert(L::StoredWords <= 64);
        for (int w = 0; w < L::StoredWords; w += BlockWords) {
            const Block occupied = Load(p.occupied, w);
            Store(next.occupied, w, occupied);
            Store(next.mine, w, occupied & ~Load(p.mine, w));
        }
        // Then the few bits the move changes, straight into the words: a
        // turned stone changes sides on each of its four lines, and the
        // placed stone was no stone.  (Gathering them first in words of
        // their own costs more, in clearing those words, than it saves.)
        const auto& where = L::Where[square];
        Word changed = 0;
        for (int f = 0; f < 4; ++f)
            for (Word bits = flips[f]; bits != 0; bits &= bits - 1)
                for (const auto spot : L::Where[L::SquareAt[where[f].word][std::countr_zero(bits)]]) {
                    next.mine[spot.word] ^= Word{1} << spot.bit;
                    changed |= Word{1} << spot.word;
                }
        for (const auto spot : where) {
            next.occupied[spot.word] |= Word{1} << spot.bit;
            changed |= Word{1} << spot.word;
        }
        return changed;
    }
    static Position Play(const Position& p, int square, const Flipped& flips) {
        Position next;
        Play(p, square, flips, next);
        return next;
    }
    // The other side's stones are the occupied squares that are not mine.
    static Position Pass(const Position& p) {
        Position other = p;
        for (int w = 0; w < L::Words; ++w) other.mine[w] = p.occupied[w] ^ p.mine[w];
        return other;
    }

    static int Mine(const Position& p) { return CountColumns(p.mine); }
    static int Theirs(const Position& p) { return CountColumns(p.occupied) - CountColumns(p.mine); }
    static int Empties(const Position& p) { return Cells - CountColumns(p.occupied); }
    static Set EmptySquares(const Position& p) {
        Set empty;
        AddColumns(empty, [&](int w) { return Columns[w] & ~p.occupied[w]; });
        return empty;
    }
    static Word Hash(const Position& p) {
        return HashOfWords(ColumnWords, [&](int w) {
            return std::pair{p.mine[w] & Columns[w], (p.occupied[w] ^ p.mine[w]) & Columns[w]};
        });
    }

    template <class F>
    static void ForEach(const Set& s, F&& f) {
        s.ForEach(f);
    }
    static int CountOf(const Set& s) {
        int n = 0;
        for (const Word w : s.w) n += strong::Count(w);
        return n;
    }
    static bool AnyOf(const Set& s) { return s.Any(); }
    static bool Has(const Set& s, int square) { return ((s.w[square >> 6] >> (square & 63)) & 1) != 0; }
    static int CornersIn(const Set& s) {
        int n = 0;
        for (const int c : CornerSquares) n += static_cast<int>((s.w[c >> 6] >> (c & 63)) & 1);
        return n;
    }
    static bool IsCorner(int square) {
        for (const int c : CornerSquares)
            if (c == square) return true;
        return false;
    }

    // No quick test: the captures of four lines cost little.
    static bool MayCapture(const Position&, int) { return true; }

    // Stones of the side to move that can never be turned (a subset).
    static int Stable(const Position& p) { return StableOnLines<N>(p); }
    static bool AnyCornerTaken(const Position& p) {
        for (const int c : CornerSquares)
            if (Owner(p, c) != 0) return true;
        return false;
    }
    static int Owner(const Position& p, int square) {
        const auto spot = L::Where[square][0];
        const Word bit = Word{1} << spot.bit;
        return (p.occupied[spot.word] & bit) == 0 ? 0 : (p.mine[spot.word] & bit) != 0 ? 1 : -1;
    }

    // The symmetries of the position, found on words of bits (symmetry.h),
    // which number the squares as the lines do.  Only the root of a rating
    // and the solver's first stones ask.
    static unsigned Symmetries(const Position& p) {
        using G = Geometry<N>;
        typename G::Set mine{}, theirs{};
        for (int w = 0; w < ColumnWords; ++w)
            for (Word bits = p.occupied[w] & Columns[w]; bits != 0; bits &= bits - 1) {
                const int b = std::countr_zero(bits);
                ((p.mine[w] >> b) & 1 ? mine : theirs) |= G::One(L::SquareAt[w][b]);
            }
        return Symmetry<N>::Of(mine, theirs);
    }
    static int Representative(unsigned symmetries, int square) {
        return Symmetry<N>::Representative(symmetries, square);
    }
    static Set Distinct(const Position& p, const Set& moves) {
        const unsigned symmetries = Symmetries(p);
        if (symmetries == 1) return moves;
        Set kept;
        moves.ForEach([&](int s) {
            if (Representative(symmetries, s) == s) kept.Add(s);
        });
        return kept;
    }

private:
    using LineMoves<N>::AddColumns;

    static constexpr std::array<int, 4> CornerSquares{Square(0, 0), Square(0, N - 1), Square(N - 1, 0),
                                                      Square(N - 1, N - 1)};

    static int CountColumns(const std::array<Word, L::StoredWords>& words) {
        int n = 0;
        for (int w = 0; w < ColumnWords; ++w) n += strong::Count(words[w] & Columns[w]);
        return n;
    }
};

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
