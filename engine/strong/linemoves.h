// Move generation on the engine's lines (engine/rules/lines.h) for the
// strong player's board above 8 by 8 (lineboard.h): every legal square of
// either side at once, a block of words at a time (wordblocks.h), turned
// into a set of squares.
#pragma once

#include <algorithm>
#include <array>
#include <bit>

#include "../rules/lines.h"
#include "bitboard.h"
#include "wordblocks.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

template <int N>
struct LineMoves {
    using L = detail::Lines<N>;
    using Set = typename L::Set;
    using Position = detail::Position<N>;

    // Every square where the side to move may play.  Along each line, a
    // run of the other side's stones just above a stone of ours is
    // carried by one addition onto the square above its end (the engine's
    // Down); a run that ours closes from above is found by flooding our
    // stones down through the other side's, doubling the distance each
    // round, so that no run needs a loop of its own.  A guard bit holds no
    // stone, so no run passes from one line to the next.
    static Set Moves(const Position& p) { return MovesOf<true>(p); }
    // The moves the other side would have: those of Pass(p).
    static Set OpponentMoves(const Position& p) { return MovesOf<false>(p); }
    template <bool ToMove>
    static Set MovesOf(const Position& p) {
        std::array<Word, L::StoredWords> found;
        // The words a block at a time, with no branch; then their squares.
        for (int w = 0; w < L::StoredWords; w += BlockWords) {
            const Block occupied = Load(p.occupied, w), own = Load(p.mine, w);
            const Block mine = ToMove ? own : occupied ^ own, theirs = occupied ^ mine;
            const Block empty = Load(L::Full, w) & ~occupied;
            Block flood = mine, through = theirs;
            flood |= through & (flood >> 1);
            through &= through >> 1;
            flood |= through & (flood >> 2);
            through &= through >> 2;
            flood |= through & (flood >> 4);
            through &= through >> 4;
            flood |= through & (flood >> 8);
            if constexpr (N - 2 > 15) {
                through &= through >> 8;
                flood |= through & (flood >> 16);
            }
            // The engine's Down (movegen.h), on a block of words.
            const Block down = (((mine << 1) & theirs) + theirs) & empty;
            Store(found, w, down | (((flood & theirs) >> 1) & empty));
        }
        return SquaresOf(found);
    }
    // The columns hold every square once: counts and the hash read them
    // alone.  The last of their words may begin the rows.
    static constexpr int ColumnWords = (N + L::LanesPerWord - 1) / L::LanesPerWord;
    static constexpr std::array<Word, ColumnWords> Columns = [] {
        std::array<Word, ColumnWords> columns{};
        for (int x = 0; x < N; ++x)
            for (int y = 0; y < N; ++y) {
                const auto spot = L::Where[L::Square(x, y)][0];
                columns[spot.word] |= Word{1} << spot.bit;
            }
        return columns;
    }();

protected:
    // Adds the squares of the columns' lanes in words(w), w < ColumnWords.
    // A word's lanes are consecutive columns: with the guard bits squeezed
    // out (lane k shifted down by k) they are consecutive squares of the
    // set.  Unrolled, every shift and mask is a constant.
    template <class Words>
    [[gnu::always_inline]] static void AddColumns(Set& set, Words&& words) {
#pragma GCC unroll 8
        for (int w = 0; w < ColumnWords; ++w) {
            const int first = w * L::LanesPerWord, lanes = std::min(L::LanesPerWord, N - first), at = first * N;
            Word squeezed = 0;
#pragma GCC unroll 16
            for (int k = 0; k < lanes; ++k) squeezed |= (words(w) >> k) & (((Word{1} << N) - 1) << (k * N));
            set.w[at / 64] |= squeezed << (at % 64);
            if (at % 64 + lanes * N > 64) set.w[at / 64 + 1] |= squeezed >> (64 - at % 64);
        }
    }

private:
    static void AddSquares(Set& set, int w, Word bits) {
        for (; bits != 0; bits &= bits - 1) set.Add(L::SquareAt[w][std::countr_zero(bits)]);
    }
    // The squares of the bits on any line, each once: a column's lane holds
    // its squares in the set's order (x * N + y) and goes in whole, with no
    // branch; the other lines' bits one by one.
    static Set SquaresOf(const std::array<Word, L::StoredWords>& found) {
        Set squares;
        AddColumns(squares, [&](int w) { return found[w]; });
        AddSquares(squares, ColumnWords - 1, found[ColumnWords - 1] & ~Columns[ColumnWords - 1]);
        for (int w = ColumnWords; w < L::Words; ++w) AddSquares(squares, w, found[w]);
        return squares;
    }
};

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
