// The eight turns and mirror images of a board of up to 8 by 8 in one
// word, as a few shifts and masks each rather than square by square: the
// pattern evaluation reads every pattern on the images of the board, so
// that one table of squares serves all its copies.  The board's square
// (x, y) is bit x * 8 + y here (Embed puts a smaller board's words so);
// BoardImage<N>(w, t) is then the set Symmetry<N>::Apply gives (symmetry.h).
#pragma once

#include "bitboard.h"

#if defined(REVERSI_STRONG_BMI2)
#include <immintrin.h>
#endif

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

// x to 7 - x: the bytes in reverse order.
constexpr Word MirrorX(Word w) { return __builtin_bswap64(w); }

// y to 7 - y: the bits of each byte in reverse order.
constexpr Word MirrorY(Word w) {
    w = ((w >> 1) & 0x5555555555555555ull) | ((w & 0x5555555555555555ull) << 1);
    w = ((w >> 2) & 0x3333333333333333ull) | ((w & 0x3333333333333333ull) << 2);
    return ((w >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((w & 0x0F0F0F0F0F0F0F0Full) << 4);
}

// x and y swapped: the 8 by 8 matrix of bits transposed, by swapping
// ever smaller blocks across the diagonal.
constexpr Word Transpose(Word w) {
    Word t = 0x0F0F0F0F00000000ull & (w ^ (w << 28));
    w ^= t ^ (t >> 28);
    t = 0x3333000033330000ull & (w ^ (w << 14));
    w ^= t ^ (t >> 14);
    t = 0x5500550055005500ull & (w ^ (w << 7));
    return w ^ t ^ (t >> 7);
}

// Bit 1 of `t` mirrors x, bit 2 y, then bit 4 swaps them.  On a board
// smaller than 8 by 8 a mirror of the 8 by 8 square is shifted back by
// the rows or columns it has more.
template <int N = 8>
constexpr Word BoardImage(Word w, int t) {
    if (t & 1) w = MirrorX(w) >> (8 * (8 - N));
    if (t & 2) w = MirrorY(w) >> (8 - N);
    if (t & 4) w = Transpose(w);
    return w;
}

// A board of side N < 8 in one word (square x * N + y) with its squares
// where an 8 by 8 board has them (x * 8 + y).
template <int N>
inline Word Embed(Word w) {
    if constexpr (N == 8) {
        return w;
    } else {
#if defined(REVERSI_STRONG_BMI2)
        constexpr Word rows = [] {
            Word r = 0;
            for (int x = 0; x < N; ++x) r |= ((Word{1} << N) - 1) << (8 * x);
            return r;
        }();
        return _pdep_u64(w, rows);
#else
        Word out = 0;
        for (int x = 0; x < N; ++x) out |= ((w >> (x * N)) & ((Word{1} << N) - 1)) << (8 * x);
        return out;
#endif
    }
}

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
