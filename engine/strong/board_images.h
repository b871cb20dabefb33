// The eight turns and mirror images of an 8 by 8 board of one word, as a
// few shifts and masks each rather than square by square: the pattern
// evaluation reads every pattern on the images of the board, so that one
// table of squares serves all its copies.  BoardImage(w, t) is the set
// Symmetry<8>::Apply(w, t) gives (symmetry.h), square x * 8 + y.
#pragma once

#include "bitboard.h"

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

// Bit 1 of `t` mirrors x, bit 2 y, then bit 4 swaps them.
constexpr Word BoardImage(Word w, int t) {
    if (t & 1) w = MirrorX(w);
    if (t & 2) w = MirrorY(w);
    if (t & 4) w = Transpose(w);
    return w;
}

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
